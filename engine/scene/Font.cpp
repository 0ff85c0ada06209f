/*
 * Measures text for layout, using SDL_ttf when a face opens and fixed metrics when none does.
 * `fontFor` is the way in: it clamps the size, looks in a process-wide cache and, on a miss, has
 * `openFace` find the file and start SDL_ttf. Measuring runs from `measure` through `layoutLines`
 * to `wrapLine` and `breakWord`, with `lineWidth` deciding every fit, so wrapping and measured
 * sizes agree. `purgeCache` closes the faces before it stops SDL_ttf, and the next face to be
 * opened starts the library again.
 */
#include "engine/scene/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

// Sizes outside this range are clamped: no real label is smaller, and larger
// faces only cost memory.
constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 1000.0f;
// Metrics of the stand-in face: every character this fraction of the size wide.
constexpr float kFallbackAdvance = 0.6f;

using FontKey = std::tuple<std::string, std::string, float>;

std::map<FontKey, RefPtr<Font>>& cachedFonts() {
    static std::map<FontKey, RefPtr<Font>> fonts;
    return fonts;
}

bool& ttfStarted() {
    static bool started = false;
    return started;
}

// Starts SDL_ttf on first need. A failed start is not remembered, so the next font tries again,
// while the log line appears once.
bool startTtf() {
    if (ttfStarted()) {
        return true;
    }
    if (TTF_Init() != 0) {
        logOnce("font:ttf-init", "text measuring falls back to fixed metrics: TTF_Init failed (%s)",
                TTF_GetError());
        return false;
    }
    ttfStarted() = true;
    return true;
}

// NaN and infinities become the smallest size before clamping; a NaN in the cache key would break
// the ordering the map relies on.
float saneFontSize(float fontSize) {
    if (!std::isfinite(fontSize)) {
        return kMinFontSize;
    }
    return std::clamp(fontSize, kMinFontSize, kMaxFontSize);
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. The two
// bytes C3 A9 count as one character, since A9 & C0 is 80.
std::size_t codePointCount(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u;
    }));
}

// The byte length of the UTF-8 sequence starting at `start`.
std::size_t codePointLength(const std::string& text, std::size_t start) {
    std::size_t end = start + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        ++end;
    }
    return end - start;
}

// Gives one part more than there are separators, empty parts included. "a\n" gives "a" and "", so
// a trailing line break adds an empty line to the height.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

Font* Font::fontFor(const std::string& fontFile, float fontSize) {
    float size = saneFontSize(fontSize);
    FileUtils& files = FileUtils::getInstance();
    // The resource root is part of the key, so the same file name under another root gets its own
    // face.
    FontKey key{files.getResourceRoot(), fontFile, size};
    auto found = cachedFonts().find(key);
    if (found != cachedFonts().end()) {
        return found->second.get();
    }
    // A font whose face failed to open is cached too, so its file is not searched for again until
    // the cache is purged.
    auto* font = new Font(openFace(fontFile, size), size);
    cachedFonts().emplace(std::move(key), font);
    // The cache's RefPtr holds its own reference by now, so this drops the one from `new`.
    // Releasing before the emplace would leave the font with no owner.
    font->release();
    return font;
}

TTF_Font* Font::openFace(const std::string& fontFile, float fontSize) {
    std::string root = FileUtils::getInstance().getResourceRoot();
    std::string path = FileUtils::getInstance().findFilename(fontFile);
    if (path.empty()) {
        // Both failures below share a key of root and file name, so a font asked for at many sizes
        // is reported once.
        logOnce("font:" + root + "/" + fontFile, "font '%s' not found; measuring with fallback metrics",
                fontFile.c_str());
        return nullptr;
    }
    if (!startTtf()) {
        return nullptr;
    }
    // SDL_ttf takes whole sizes, so 12.4 opens at 12, although the cache keeps 12.4 and 12 as
    // separate fonts.
    TTF_Font* face = TTF_OpenFont(path.c_str(), static_cast<int>(std::lround(fontSize)));
    if (face == nullptr) {
        logOnce("font:" + root + "/" + fontFile,
                "font '%s' could not be opened (%s); measuring with fallback metrics", fontFile.c_str(),
                TTF_GetError());
    }
    return face;
}

void Font::purgeCache() {
    for (auto& entry : cachedFonts()) {
        Font* font = entry.second.get();
        TTF_CloseFont(font->face_);
        // A font still referenced elsewhere outlives the cache. With no face it goes on measuring
        // with fallback metrics, and its destructor does not close the face a second time.
        font->face_ = nullptr;
    }
    cachedFonts().clear();
    if (ttfStarted()) {
        TTF_Quit();
        ttfStarted() = false;
    }
}

Font::~Font() {
    if (face_ != nullptr) {
        TTF_CloseFont(face_);
    }
}

float Font::getLineHeight() const {
    if (face_ == nullptr) {
        return fontSize_;
    }
    return static_cast<float>(TTF_FontLineSkip(face_));
}

float Font::lineWidth(const std::string& line) const {
    if (line.empty()) {
        return 0.0f;
    }
    if (face_ != nullptr) {
        int width = 0;
        int height = 0;
        // SDL_ttf returns 0 on success. If it cannot measure the line, the fixed metrics below
        // stand in for this line only.
        if (TTF_SizeUTF8(face_, line.c_str(), &width, &height) == 0) {
            return static_cast<float>(width);
        }
    }
    return kFallbackAdvance * fontSize_ * static_cast<float>(codePointCount(line));
}

std::vector<std::string> Font::layoutLines(const std::string& text, float maxWidth) const {
    std::vector<std::string> lines;
    if (text.empty()) {
        return lines;
    }
    for (const std::string& line : split(text, '\n')) {
        wrapLine(line, maxWidth, lines);
    }
    return lines;
}

// Empty text has no lines and measures 0 x 0, whereas a lone line break gives two empty lines and
// so two line heights.
Size Font::measure(const std::string& text, float maxWidth) const {
    std::vector<std::string> lines = layoutLines(text, maxWidth);
    float width = 0.0f;
    for (const std::string& line : lines) {
        width = std::max(width, lineWidth(line));
    }
    return Size(width, getLineHeight() * static_cast<float>(lines.size()));
}

// Fills each line with as many words as fit. With fallback metrics at size 10 a character is 6
// wide, so at `maxWidth` 32 a line holds five: "ab cdefghi" becomes "ab", "cdefg" and "hi". A line
// that fits is kept untouched, but one that must wrap loses its leading spaces, because an empty
// `current` takes the next word without a space.
void Font::wrapLine(const std::string& line, float maxWidth, std::vector<std::string>& lines) const {
    if (maxWidth <= 0.0f || lineWidth(line) <= maxWidth) {
        lines.push_back(line);
        return;
    }
    std::string current;
    for (const std::string& word : split(line, ' ')) {
        std::string candidate = current.empty() ? word : current + " " + word;
        if (lineWidth(candidate) <= maxWidth) {
            current = std::move(candidate);
            continue;
        }
        if (!current.empty()) {
            lines.push_back(current);
            current.clear();
        }
        if (lineWidth(word) <= maxWidth) {
            current = word;
        } else {
            // The tail of the broken word comes back in `current`, so the next word can still join
            // it on the same line.
            breakWord(word, maxWidth, lines, current);
        }
    }
    lines.push_back(current);
}

// Cuts a word into the longest pieces that fit, moving by whole UTF-8 sequences so that no
// character is split. Full pieces go to `lines` and the last one replaces `current`, which the
// caller must have flushed first.
void Font::breakWord(const std::string& word, float maxWidth, std::vector<std::string>& lines,
                     std::string& current) const {
    std::string chunk;
    for (std::size_t start = 0; start < word.size();) {
        std::size_t length = codePointLength(word, start);
        std::string longer = chunk + word.substr(start, length);
        // A single character wider than the box still gets a line of its own.
        if (!chunk.empty() && lineWidth(longer) > maxWidth) {
            lines.push_back(chunk);
            chunk = word.substr(start, length);
        } else {
            chunk = std::move(longer);
        }
        start += length;
    }
    current = std::move(chunk);
}

}  // namespace engine

/*
 * Finds or makes the texture for a piece of text. rasterFor resolves the font to a path and an
 * open face, builds a key from everything that changes the pixels, and rasterises only when no
 * entry has that key. Missing fonts, faces that do not open and failed rasters are remembered too,
 * so they are not tried again on each draw. endFrame advances the frame counter by which idle
 * entries are dropped, so it has to run once per frame.
 */
#include "engine/sdl/SdlTextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Font.h"

namespace engine {
namespace {

constexpr float kMinFontSize = 1.0f;
constexpr float kMaxFontSize = 1000.0f;

// Rounds to whole points, as the result is part of the face and raster keys: 12.4 becomes 12 and
// 12.5 becomes 13. Sizes below 1 become 1, and so do infinity and not-a-number, which lround could
// not convert.
int pointSizeFor(float fontSize) {
    if (!std::isfinite(fontSize)) {
        return static_cast<int>(kMinFontSize);
    }
    return static_cast<int>(std::lround(std::clamp(fontSize, kMinFontSize, kMaxFontSize)));
}

int wrappedAlignFor(TextHAlignment alignment) {
    switch (alignment) {
        case TextHAlignment::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextHAlignment::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextHAlignment::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// The width that lines wrap at; 0 for none. Never not-a-number, so that it can be part of a key.
float wrapWidthFor(const Size& box) {
    return std::isfinite(box.width) && box.width > 0.0f ? box.width : 0.0f;
}

// Puts a line break between lines but not after the last: "ab", "" and "c" give "ab\n\nc", so
// empty lines survive.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            joined += '\n';
        }
        joined += lines[i];
    }
    return joined;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // The result is kept because TTF_Quit may only balance a successful TTF_Init.
    ttfStarted_ = TTF_Init() == 0;
    if (!ttfStarted_) {
        log("text is not drawn: TTF_Init failed (%s)", TTF_GetError());
    }
}

SdlTextCache::~SdlTextCache() {
    // Faces must be closed before TTF_Quit shuts the library down.
    clear();
    closeFaces();
    if (ttfStarted_) {
        TTF_Quit();
    }
}

void SdlTextCache::setDefaultFontFile(const std::string& fontFile) {
    defaultFontFile_ = fontFile;
}

// The pointer refers into the cache and holds until the entry is dropped by endFrame or clear;
// adding other entries does not move it.
const SdlTextCache::Raster* SdlTextCache::rasterFor(const TextDraw& draw) {
    if (!ttfStarted_ || draw.text.empty()) {
        return nullptr;
    }
    const std::string& fontFile = draw.fontFile.empty() ? defaultFontFile_ : draw.fontFile;
    int pointSize = pointSizeFor(draw.fontSize);
    std::string path;
    TTF_Font* face = faceFor(fontFile, pointSize, path);
    if (face == nullptr) {
        return nullptr;
    }
    // The resolved path is used instead of the font's name, so the same name found under another
    // resource root gets its own raster. Opacity and vertical alignment are left out, as they do
    // not change the pixels.
    Key key{draw.text,
            path,
            pointSize,
            draw.color.r,
            draw.color.g,
            draw.color.b,
            wrapWidthFor(draw.box),
            static_cast<int>(draw.hAlignment)};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        // A failed raster is stored as well, with a null texture. It is retried only after the
        // entry has gone idle and been dropped.
        found = entries_.emplace(std::move(key), Entry{rasterise(draw, face), 0}).first;
    }
    found->second.lastUsed = frame_;
    return found->second.raster.texture != nullptr ? &found->second.raster : nullptr;
}

void SdlTextCache::endFrame() {
    ++frame_;
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // An entry last used in frame 10 survives while the counter is at most 130 and goes at
        // 131. Unsigned subtraction keeps the distance right when the counter wraps.
        if (frame_ - entry->second.lastUsed > kIdleFrames) {
            if (entry->second.raster.texture != nullptr) {
                SDL_DestroyTexture(entry->second.raster.texture);
            }
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void SdlTextCache::clear() {
    for (auto& entry : entries_) {
        if (entry.second.raster.texture != nullptr) {
            SDL_DestroyTexture(entry.second.raster.texture);
        }
    }
    entries_.clear();
}

TTF_Font* SdlTextCache::faceFor(const std::string& fontFile, int pointSize, std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    // The resource root is part of the key, so changing it leads to a new search instead of an old
    // path.
    auto pathKey = std::make_pair(files.getResourceRoot(), fontFile);
    auto knownPath = fontPaths_.find(pathKey);
    if (knownPath == fontPaths_.end()) {
        std::string found = files.findFilename(fontFile);
        if (found.empty()) {
            log("font '%s' not found; its text is not drawn", fontFile.c_str());
        }
        // A missing font is stored as an empty path, which limits the search and the log line to
        // one per root and name.
        knownPath = fontPaths_.emplace(std::move(pathKey), std::move(found)).first;
    }
    path = knownPath->second;
    if (path.empty()) {
        return nullptr;
    }
    auto faceKey = std::make_pair(path, pointSize);
    auto knownFace = faces_.find(faceKey);
    if (knownFace == faces_.end()) {
        TTF_Font* face = TTF_OpenFont(path.c_str(), pointSize);
        if (face == nullptr) {
            log("font '%s' could not be opened (%s); its text is not drawn", fontFile.c_str(),
                TTF_GetError());
        }
        // A null face is stored too, so a file that cannot be opened is not opened again for this
        // size.
        knownFace = faces_.emplace(std::move(faceKey), face).first;
    }
    return knownFace->second;
}

SdlTextCache::Raster SdlTextCache::rasterise(const TextDraw& draw, TTF_Font* face) {
    ++rasterisations_;
    // The label measured its box with these lines; breaking them again here could disagree.
    const std::string& fontFile = draw.fontFile.empty() ? defaultFontFile_ : draw.fontFile;
    std::string text =
        joinLines(Font::fontFor(fontFile, draw.fontSize)->layoutLines(draw.text, wrapWidthFor(draw.box)));
    // The face is shared by texts of different alignment, so this has to be set before each
    // render.
    TTF_SetFontWrappedAlign(face, wrappedAlignFor(draw.hAlignment));
    SDL_Color color{draw.color.r, draw.color.g, draw.color.b, 255};
    // A wrap width of 0 makes SDL_ttf break only at the line breaks joined in above. The colour is
    // opaque because the opacity is applied when drawing.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(face, text.c_str(), color, 0);
    if (surface == nullptr) {
        return {};
    }
    Raster raster;
    raster.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    raster.width = surface->w;
    raster.height = surface->h;
    SDL_FreeSurface(surface);
    if (raster.texture == nullptr) {
        log("text '%s' not uploaded: %s", draw.text.c_str(), SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(raster.texture, SDL_BLENDMODE_BLEND);
    return raster;
}

// Faces that failed to open are stored as null and have nothing to close.
void SdlTextCache::closeFaces() {
    for (auto& face : faces_) {
        if (face.second != nullptr) {
            TTF_CloseFont(face.second);
        }
    }
    faces_.clear();
}

}  // namespace engine

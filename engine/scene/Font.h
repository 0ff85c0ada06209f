#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One TrueType face at one size, used to measure text. Faces are opened by
// bare file name through the resource root and cached per root, name and size.
// A face that cannot be opened still measures, with fixed metrics derived from
// the size, so that text lays out the same way whether or not the file is there.
class Font : public Ref {
public:
    // Never none. The cache owns the font; it lives until `purgeCache`.
    static Font* fontFor(const std::string& fontFile, float fontSize);
    // Closes every cached face (before shutting SDL_ttf down).
    static void purgeCache();

    ~Font() override;

    bool isFallback() const { return face_ == nullptr; }
    float getLineHeight() const;
    // The width of one line (no line breaks) in points.
    float lineWidth(const std::string& line) const;
    // Splits the text at '\n' and, when `maxWidth` is positive, wraps each line
    // at spaces to fit it; a word wider than `maxWidth` is broken between characters.
    std::vector<std::string> layoutLines(const std::string& text, float maxWidth) const;
    // The size of the laid-out text: the widest line by the number of lines.
    Size measure(const std::string& text, float maxWidth) const;

private:
    Font(TTF_Font* face, float fontSize) : face_(face), fontSize_(fontSize) {}
    static TTF_Font* openFace(const std::string& fontFile, float fontSize);
    void wrapLine(const std::string& line, float maxWidth, std::vector<std::string>& lines) const;
    void breakWord(const std::string& word, float maxWidth, std::vector<std::string>& lines,
                   std::string& current) const;

    TTF_Font* face_;
    float fontSize_;
};

}  // namespace engine

#pragma once

#include <map>
#include <string>

#include "tools/assets/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace assets {

// Sets text in the game's font for pictures that carry words (title,
// cutscenes, score screens). Without a font it falls back to the pixel
// alphabet, so a picture is always made.
class TextRenderer {
public:
    explicit TextRenderer(const std::string& fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool hasFont() const { return !fontPath_.empty() && ready_; }
    // One line of text in `colour`, its picture tight around it.
    Image render(const std::string& text, int pointSize, Rgba colour);

private:
    TTF_Font* fontOfSize(int pointSize);

    std::string fontPath_;
    bool ready_ = false;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace assets

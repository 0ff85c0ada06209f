#pragma once

#include <string>

#include "tools/assets/Image.h"

namespace assets {

// A small 5x7 pixel alphabet (digits, capitals and a few signs) for the
// number fonts, button glyphs and labels that the pictures carry.
class PixelGlyphs {
public:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 7;

    static bool has(char character);
    // Draws the text from (x, y), each glyph pixel a `scale` square, one blank column between glyphs.
    // Lower-case letters draw as capitals; characters without a glyph leave a gap.
    static void drawText(Image& image, const std::string& text, int x, int y, int scale, Rgba colour);
    // Width in pixels of the text drawn at `scale`.
    static int textWidth(const std::string& text, int scale);
    // Centred on (cx, cy) with a dark one-pixel shadow, for legibility on any ground.
    static void drawCentred(Image& image, const std::string& text, int cx, int cy, int scale, Rgba colour);
};

}  // namespace assets

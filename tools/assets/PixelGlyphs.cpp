/*
 * Stamps short strings onto an Image as blocks of filled rectangles, taken from a constant table
 * of bitmaps. Lookup is one linear search that folds case first, and both the coverage test and
 * the drawing go through it, so they agree on which characters have a shape. Centred drawing
 * measures the text, works out the top left corner and runs the plain drawing twice, shadow first.
 * No state is kept between calls; the Image passed in is the only thing changed.
 */
#include "tools/assets/PixelGlyphs.h"

#include <array>
#include <cctype>
#include <cstring>

namespace assets {
namespace {

// Rows run from top to bottom, and each string must hold kWidth characters, because drawText
// indexes the columns without looking at the string's length. The character has to be stored as a
// capital, since the lookup folds its input to upper case before comparing.
struct Glyph {
    char character;
    std::array<const char*, PixelGlyphs::kHeight> rows;
};

// '#' marks a lit pixel.
constexpr Glyph kGlyphs[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#### ", "    #", "    #", " ### ", "    #", "    #", "#### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {" ### ", "#    ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "    #", " ### "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'-', {"     ", "     ", "     ", " ### ", "     ", "     ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'/', {"    #", "    #", "   # ", "  #  ", " #   ", "#    ", "#    "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {':', {"     ", " ##  ", " ##  ", "     ", " ##  ", " ##  ", "     "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
    {',', {"     ", "     ", "     ", "     ", " ##  ", "  #  ", " #   "}},
    {'<', {"   # ", "  #  ", " #   ", "#    ", " #   ", "  #  ", "   # "}},
    {'>', {" #   ", "  #  ", "   # ", "    #", "   # ", "  #  ", " #   "}},
};

// The result points into the constant table, so it stays valid and must not be freed. Null means
// there is no shape; a space takes this path too, as the table has no entry for it.
const Glyph* glyphFor(char character) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold for bytes above 127.
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const Glyph& glyph : kGlyphs) {
        if (glyph.character == upper) {
            return &glyph;
        }
    }
    return nullptr;
}

}  // namespace

bool PixelGlyphs::has(char character) {
    return glyphFor(character) != nullptr;
}

// Here (x, y) is the top left corner of the first cell. Unlit pixels are skipped, so whatever is
// already in the image shows through between the strokes.
void PixelGlyphs::drawText(Image& image, const std::string& text, int x, int y, int scale, Rgba colour) {
    int penX = x;
    for (char character : text) {
        if (const Glyph* glyph = glyphFor(character)) {
            for (int row = 0; row < kHeight; ++row) {
                for (int column = 0; column < kWidth; ++column) {
                    if (glyph->rows[static_cast<std::size_t>(row)][column] == '#') {
                        // At scale 3 with the text at (10, 20), the pixel in column 2 of row 1
                        // becomes a 3x3 square at (16, 23).
                        image.fillRect(penX + column * scale, y + row * scale, scale, scale, colour);
                    }
                }
            }
        }
        // The pen moves whether or not a shape was found. textWidth counts characters in the same
        // way, so the two must change together.
        penX += (kWidth + 1) * scale;
    }
}

int PixelGlyphs::textWidth(const std::string& text, int scale) {
    // Without this case the formula below would give minus `scale` for an empty text.
    if (text.empty()) {
        return 0;
    }
    // Each character takes its width plus one blank column, and the last blank is taken off again:
    // three characters at scale 2 give 3 * 6 * 2 - 2 = 34.
    return static_cast<int>(text.size()) * (kWidth + 1) * scale - scale;
}

// Two characters at scale 2 are 22 wide and 14 high, so centring on (50, 50) starts the text at
// (39, 43). The shadow is left out of the centring.
void PixelGlyphs::drawCentred(Image& image, const std::string& text, int cx, int cy, int scale, Rgba colour) {
    int x = cx - textWidth(text, scale) / 2;
    int y = cy - kHeight * scale / 2;
    // The shadow moves by one glyph pixel, that is `scale` image pixels, and has to come first so
    // that the coloured text covers it.
    drawText(image, text, x + scale, y + scale, scale, Rgba{0, 0, 0, 200});
    drawText(image, text, x, y, scale, colour);
}

}  // namespace assets

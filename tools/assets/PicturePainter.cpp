/*
 * Draws a picture from a style name and a list of text arguments. PicturePainter::paint compares
 * the style with each known name and either draws in place or calls a helper, reading arguments by
 * position through number, colour and argument, which supply a default for missing ones. Sprites
 * come from the figure lookup and captions from the text renderer, while short labels use
 * PixelGlyphs. A figure the lookup can't supply becomes a magenta placeholder in figures, tiles
 * and atlases and is left out of scenes; an unknown style gives the placeholder too.
 */
#include "tools/assets/PicturePainter.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>

#include "tools/assets/PixelGlyphs.h"
#include "tools/assets/TextRenderer.h"

namespace assets {
namespace {

// Lives as long as the program, so argument() can return a reference to it for a missing index.
const std::string kEmpty;

const std::string& argument(const std::vector<std::string>& arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : kEmpty;
}

// Takes whole numbers from 1 to 4096 and falls back for anything else, such as "0", "-5", "64px"
// or a missing argument. Callers use the result as a size and divisor, so it must not be zero.
int number(const std::vector<std::string>& arguments, std::size_t index, int fallback) {
    const std::string& text = argument(arguments, index);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 4096) {
        return fallback;
    }
    return value;
}

Rgba colour(const std::vector<std::string>& arguments, std::size_t index, Rgba fallback) {
    const std::string& text = argument(arguments, index);
    // The fallback covers a missing or empty argument only; malformed text still goes to fromHex
    // and gets that function's answer.
    return text.empty() ? fallback : Rgba::fromHex(text.c_str());
}

// Trims spaces around each item and drops blank ones, so "a, , b" gives two items and a doubled
// comma does not shift an atlas cell.
std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        std::size_t first = item.find_first_not_of(' ');
        if (first != std::string::npos) {
            items.push_back(item.substr(first, item.find_last_not_of(' ') - first + 1));
        }
    }
    return items;
}

Image bevelPanel(int w, int h, Rgba fill) {
    Image image(w, h);
    // White and black carry the fill's own alpha here, so the mix changes brightness while a
    // see-through panel stays equally see-through from top to bottom.
    image.fillGradient(0, 0, w, h, fill.mixedWith(Rgba{255, 255, 255, fill.a}, 40),
                       fill.mixedWith(Rgba{0, 0, 0, fill.a}, 60));
    image.strokeRect(0, 0, w, h, Rgba{20, 14, 10, 255}, 2);
    // The inner line starts at 2 and is 4 smaller each way, which puts it directly inside the
    // two-pixel border.
    image.strokeRect(2, 2, w - 4, h - 4, fill.mixedWith(Rgba{255, 230, 180, 255}, 120), 1);
    return image;
}

Image placeholder(int size) {
    Image image(size, size, Rgba{255, 0, 255, 255});
    image.drawLine(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size), 2.0f, Rgba{0, 0, 0, 255});
    return image;
}

Image padGlyph(const std::string& letter, Rgba ring) {
    Image image(40, 40);
    image.fillCircle(20.0f, 20.0f, 18.0f, Rgba{30, 30, 36, 255});
    image.strokeCircle(20.0f, 20.0f, 17.0f, 3.0f, ring);
    PixelGlyphs::drawCentred(image, letter, 20, 20, 3, ring.mixedWith(Rgba{255, 255, 255, 255}, 90));
    return image;
}

// The gradient leaves a one-pixel margin, and the two-pixel border then covers that margin and the
// gradient's outermost pixel.
Image iconTile(const std::string& label, Rgba fill, int size) {
    Image image(size, size);
    image.fillGradient(1, 1, size - 2, size - 2, fill.mixedWith(Rgba{255, 255, 255, 255}, 70),
                       fill.mixedWith(Rgba{0, 0, 0, 255}, 90));
    image.strokeRect(0, 0, size, size, Rgba{16, 12, 10, 255}, 2);
    // Small tiles show fewer letters: "Potion" becomes "Po" at size 32 and "Pot" at 48. The glyph
    // scale follows as size / 16, so 2 and 3, and stays at least 1 for tiles under 16.
    std::string shown = label.substr(0, size >= 48 ? 3 : 2);
    PixelGlyphs::drawCentred(image, shown, size / 2, size / 2, std::max(1, size / 16),
                             Rgba{255, 250, 230, 255});
    return image;
}

Image fog(int size) {
    // The top-left quarter of a vignette: dark at the outer corner, clear toward the window's centre.
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = static_cast<float>(size - x) / static_cast<float>(size);
            float dy = static_cast<float>(size - y) / static_cast<float>(size);
            // Dividing by the square root of 2 makes the distance exactly 1 at the top-left pixel,
            // where dx and dy are both 1.
            float distance = std::sqrt(dx * dx + dy * dy) / std::numbers::sqrt2_v<float>;
            // Everything nearer than 0.45 is clear, and squaring the rest makes the edge soft.
            // Halfway along both axes the distance is 0.5, so dark is about 0.09 and the alpha 2;
            // at the top-left pixel it is 255.
            float dark = std::clamp((distance - 0.45f) / 0.55f, 0.0f, 1.0f);
            image.set(x, y, Rgba{0, 0, 0, static_cast<std::uint8_t>(dark * dark * 255.0f)});
        }
    }
    return image;
}

Image numberFont(Rgba ink) {
    // Cells of 12x15 from '-' (45): "-./0123456789".
    const std::string characters = "-./0123456789";
    // The 13 characters have consecutive ASCII codes, so a cell's index is the code minus 45: '7'
    // is 55, cell 10, starting at x = 120. Reordering or leaving out a character would break that.
    Image image(12 * static_cast<int>(characters.size()), 15);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        std::string glyph(1, characters[i]);
        int x = static_cast<int>(i) * 12 + 1;
        // The shadow goes first, one pixel right and down, so the ink lies on top of it.
        PixelGlyphs::drawText(image, glyph, x + 1, 1, 2, Rgba{0, 0, 0, 220});
        PixelGlyphs::drawText(image, glyph, x, 0, 2, ink);
    }
    return image;
}

// Two circles make the lobes and a stack of one-pixel rows makes the body, starting at 40% of the
// height, where the circles still overlap it.
Image heart(int size, Rgba ink) {
    Image image(size, size);
    float s = static_cast<float>(size);
    image.fillCircle(s * 0.32f, s * 0.36f, s * 0.2f, ink);
    image.fillCircle(s * 0.68f, s * 0.36f, s * 0.2f, ink);
    for (int y = 0; y < size; ++y) {
        float fy = static_cast<float>(y) / s;
        if (fy < 0.4f || fy > 0.88f) {
            continue;
        }
        // The half width falls from 40% of the size at fy = 0.4 to zero at 0.88. At size 32, row
        // 13 is about 26 pixels wide and row 28 is down to the single pixel that the + 1
        // guarantees.
        float half = (0.88f - fy) / 0.48f * s * 0.4f;
        image.fillRect(static_cast<int>(s * 0.5f - half), y, static_cast<int>(half * 2.0f) + 1, 1, ink);
    }
    // Outlining comes last so that the ring follows the joined shape and not each part.
    return image.outlined(Rgba{40, 0, 10, 255});
}

Image peace(int size, Rgba ink) {
    Image image(size, size);
    float c = static_cast<float>(size) / 2.0f;
    // The ring is pulled in by 3 pixels to leave room for its thickness.
    float r = c - 3.0f;
    image.strokeCircle(c, c, r, 3.0f, ink);
    image.drawLine(c, c - r, c, c + r, 3.0f, ink);
    // Offsets of 0.7 on both axes give a length of about 0.99 r, so the slanted arms end on the
    // ring.
    image.drawLine(c, c, c - r * 0.7f, c + r * 0.7f, 3.0f, ink);
    image.drawLine(c, c, c + r * 0.7f, c + r * 0.7f, 3.0f, ink);
    return image;
}

Image crosshair(Rgba ink) {
    Image image(40, 40);
    image.strokeCircle(20.0f, 20.0f, 14.0f, 2.0f, ink);
    // Each arm runs from the picture's edge to 8 pixels from the centre, crossing the ring at
    // radius 14 and leaving the middle open.
    image.drawLine(20.0f, 0.0f, 20.0f, 12.0f, 2.0f, ink);
    image.drawLine(20.0f, 28.0f, 20.0f, 40.0f, 2.0f, ink);
    image.drawLine(0.0f, 20.0f, 12.0f, 20.0f, 2.0f, ink);
    image.drawLine(28.0f, 20.0f, 40.0f, 20.0f, 2.0f, ink);
    return image;
}

// The text up to the first space is the style's name, which knowsStyle matches; the rest describes
// its arguments for readers. An entry without a space, such as "shadow", is taken whole.
const std::vector<std::string> kStyles = {
    "panel | w | h | colour",
    "bar | w | h | colour",
    "corner | size | colour",
    "button | w | h | label | colour",
    "pad | letter | colour",
    "icon | label | colour [| size]",
    "figure | name [| size]",
    "tile | name",
    "fog | size",
    "solid | w | h | colour",
    "shadow",
    "crosshair [| colour]",
    "heart | size | colour",
    "peace | size | colour",
    "font | colour",
    "atlas | figure, floor+figure, ...",
    "scene | w | h | colour | caption [| figures]",
    "light | colour",
    "slot | label",
    "arrow | up or down",
    "ellipse | w | h | colour",
};

}  // namespace

PicturePainter::PicturePainter(FigureLookup figures, TextRenderer& text)
    : figures_(std::move(figures)), text_(text) {}

const std::vector<std::string>& PicturePainter::styles() {
    return kStyles;
}

bool PicturePainter::knowsStyle(const std::string& style) {
    for (const std::string& entry : kStyles) {
        if (entry.substr(0, entry.find(' ')) == style) {
            return true;
        }
    }
    return false;
}

// Arguments are counted from 0 after the style, so for "button | w | h | label | colour" the label
// is a[2] and the colour a[3].
Image PicturePainter::paint(const std::string& style, const std::vector<std::string>& a) {
    if (style == "panel") {
        return bevelPanel(number(a, 0, 64), number(a, 1, 64), colour(a, 2, Rgba{70, 50, 40, 235}));
    }
    if (style == "bar") {
        Image image(number(a, 0, 100), number(a, 1, 12));
        Rgba fill = colour(a, 2, Rgba{200, 40, 40, 255});
        image.fillGradient(0, 0, image.width(), image.height(), fill.mixedWith(Rgba{255, 255, 255, 255}, 80),
                           fill.mixedWith(Rgba{0, 0, 0, 255}, 80));
        return image;
    }
    if (style == "corner") {
        int size = number(a, 0, 24);
        Image image(size, size);
        Rgba ink = colour(a, 1, Rgba{200, 160, 80, 255});
        image.fillRect(0, 0, size, 4, ink);
        image.fillRect(0, 0, 4, size, ink);
        // The stud is drawn after the two bars and covers the place where they meet.
        image.fillCircle(6.0f, 6.0f, 4.0f, ink.mixedWith(Rgba{255, 255, 255, 255}, 100));
        return image;
    }
    if (style == "button") {
        Image image = bevelPanel(number(a, 0, 160), number(a, 1, 40), colour(a, 3, Rgba{90, 60, 40, 255}));
        PixelGlyphs::drawCentred(image, argument(a, 2), image.width() / 2, image.height() / 2, 2,
                                 Rgba{255, 240, 200, 255});
        return image;
    }
    if (style == "pad") {
        return padGlyph(argument(a, 0), colour(a, 1, Rgba{200, 200, 200, 255}));
    }
    if (style == "shoulder") {
        Image image(48, 24);
        // Two discs of radius 11 and a 22-pixel-high rectangle between their centres join into one
        // pill shape.
        image.fillCircle(12.0f, 12.0f, 11.0f, Rgba{50, 50, 60, 255});
        image.fillCircle(36.0f, 12.0f, 11.0f, Rgba{50, 50, 60, 255});
        image.fillRect(12, 1, 24, 22, Rgba{50, 50, 60, 255});
        PixelGlyphs::drawCentred(image, argument(a, 0), 24, 12, 2, Rgba{230, 230, 240, 255});
        return image;
    }
    if (style == "icon") {
        return iconTile(argument(a, 0), colour(a, 1, Rgba{60, 90, 160, 255}), number(a, 2, 32));
    }
    if (style == "figure" || style == "tile") {
        Image figure = figures_(argument(a, 0));
        if (figure.empty()) {
            // The placeholder keeps its own 40 pixels here, whatever size was asked for.
            return placeholder(40);
        }
        int size = number(a, 1, 40);
        // A tile is stretched to fill the square. A figure is scaled only when wider than the
        // square and is otherwise centred at its own size: 32x32 in a size of 40 lands at (4, 4)
        // with its pixels untouched.
        if (style == "tile") {
            return figure.scaled(size, size);
        }
        Image image(size, size);
        Image fitted = figure.width() > size ? figure.scaled(size, size) : figure;
        image.draw(fitted, (size - fitted.width()) / 2, (size - fitted.height()) / 2);
        return image;
    }
    if (style == "fog") {
        return fog(number(a, 0, 256));
    }
    if (style == "solid") {
        return Image(number(a, 0, 4), number(a, 1, 4), colour(a, 2, Rgba{255, 255, 255, 255}));
    }
    if (style == "shadow" || style == "ellipse") {
        Image image(number(a, 0, 28), number(a, 1, 10));
        Rgba ink = colour(a, 2, Rgba{0, 0, 0, 110});
        float rx = static_cast<float>(image.width()) / 2.0f;
        float ry = static_cast<float>(image.height()) / 2.0f;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The added 0.5 tests the pixel's centre, which keeps the ellipse symmetrical. At
                // 28x10, pixel (0, 4) gives about 0.94 and is filled, while (0, 0) gives about
                // 1.74 and stays clear.
                float dx = (static_cast<float>(x) + 0.5f - rx) / rx;
                float dy = (static_cast<float>(y) + 0.5f - ry) / ry;
                if (dx * dx + dy * dy <= 1.0f) {
                    image.set(x, y, ink);
                }
            }
        }
        return image;
    }
    if (style == "crosshair") {
        return crosshair(colour(a, 0, Rgba{255, 60, 40, 255}));
    }
    if (style == "heart") {
        return heart(number(a, 0, 32), colour(a, 1, Rgba{230, 30, 70, 255}));
    }
    if (style == "peace") {
        return peace(number(a, 0, 32), colour(a, 1, Rgba{120, 220, 255, 255}));
    }
    if (style == "font") {
        return numberFont(colour(a, 0, Rgba{255, 60, 40, 255}));
    }
    if (style == "atlas") {
        return atlas(a);
    }
    if (style == "scene") {
        return scene(a);
    }
    if (style == "light") {
        Image image(16, 16);
        Rgba ink = colour(a, 0, Rgba{80, 80, 80, 255});
        // The larger dark disc goes first and shows as a rim around the coloured one; the small
        // highlight sits up and to the left.
        image.fillCircle(8.0f, 8.0f, 7.0f, Rgba{20, 20, 20, 255});
        image.fillCircle(8.0f, 8.0f, 5.5f, ink);
        image.fillCircle(6.0f, 6.0f, 2.0f, ink.mixedWith(Rgba{255, 255, 255, 255}, 140));
        return image;
    }
    if (style == "slot") {
        Image image = bevelPanel(48, 48, Rgba{40, 36, 44, 230});
        PixelGlyphs::drawCentred(image, argument(a, 0), 24, 24, 2, Rgba{150, 140, 130, 255});
        return image;
    }
    if (style == "arrow") {
        Image image(24, 16);
        bool up = argument(a, 0) == "up";
        for (int row = 0; row < 12; ++row) {
            // Row 0 is the 24-pixel base and row 11 the 2-pixel tip. Pointing up, the base is at y
            // = 14 and the tip at 3; any argument other than "up" points down, from 1 to 12.
            int y = up ? 14 - row : 1 + row;
            image.fillRect(row, y, 24 - 2 * row, 1, Rgba{240, 220, 170, 255});
        }
        return image;
    }
    return placeholder(40);
}

Image PicturePainter::atlas(const std::vector<std::string>& a) const {
    // Cells of 40x40 in one row, the order of the list: the tile templates count their ids from it.
    // A cell "floor+figure" draws the figure over the floor, so that nothing of it is see-through.
    std::vector<std::string> names = commaList(argument(a, 0));
    // An empty list still gives one blank cell, so the picture has a width.
    Image image(40 * static_cast<int>(std::max<std::size_t>(names.size(), 1)), 40);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::size_t start = 0;
        // Layers are drawn left to right, each over the last: "grass+tree" draws "grass", then
        // restarts after the '+' for "tree". An unknown layer draws the placeholder in its cell,
        // so later cells keep their positions.
        while (start <= names[i].size()) {
            std::size_t plus = names[i].find('+', start);
            std::string layer =
                names[i].substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            Image figure = figures_(layer);
            image.draw(figure.empty() ? placeholder(40) : figure.scaled(40, 40), static_cast<int>(i) * 40, 0);
            if (plus == std::string::npos) {
                break;
            }
            start = plus + 1;
        }
    }
    return image;
}

Image PicturePainter::scene(const std::vector<std::string>& a) {
    int w = number(a, 0, 640);
    int h = number(a, 1, 360);
    Rgba ground = colour(a, 2, Rgba{20, 16, 30, 255});
    Image image(w, h);
    image.fillGradient(0, 0, w, h, ground.mixedWith(Rgba{255, 255, 255, 255}, 30),
                       ground.mixedWith(Rgba{0, 0, 0, 255}, 120));
    std::vector<std::string> figures = commaList(argument(a, 4));
    // Whole-number scales keep the sprites' pixels even. A height of 360 gives 360 / 3 / 32 = 3,
    // so figures are 96 pixels square; the scale stays between 2 and 8.
    int scale = std::max(2, std::min(h / 3 / 32, 8));
    int size = 32 * scale;
    int count = static_cast<int>(figures.size());
    for (int i = 0; i < count; ++i) {
        Image figure = figures_(figures[static_cast<std::size_t>(i)]);
        if (figure.empty()) {
            continue;
        }
        // Centres divide the width into count + 1 equal gaps: two figures at width 640 centre on
        // 213 and 426. A figure that was skipped still counts, leaving its place empty. The feet
        // stand a tenth of the height above the bottom.
        int x = w * (i + 1) / (count + 1) - size / 2;
        image.draw(figure.scaled(size, size), x, h - size - h / 10);
    }
    const std::string& caption = argument(a, 3);
    if (!caption.empty()) {
        Image words = text_.render(caption, std::max(14, h / 12), Rgba{250, 236, 200, 255});
        // A caption that is too wide shrinks to leave 8 pixels on each side, with its height in
        // proportion: 1248x40 in a 640-wide scene becomes 624x20.
        if (words.width() > w - 16) {
            words = words.scaled(w - 16, words.height() * (w - 16) / std::max(words.width(), 1));
        }
        // The dark silhouette, shifted by 2 pixels, is drawn before the words to act as their
        // shadow. Both come after the figures, so the caption stays on top.
        image.draw(words.silhouette(Rgba{0, 0, 0, 200}), (w - words.width()) / 2 + 2, h / 10 + 2);
        image.draw(words, (w - words.width()) / 2, h / 10);
    }
    return image;
}

}  // namespace assets

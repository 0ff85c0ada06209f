/*
 * Turns a style name, a colour and a step number into one picture by sending each style to its own
 * small drawing function. The step becomes a progress t from 0 to 1 that drives sizes, positions
 * and alpha, while a few functions use the step itself to flicker or jitter. No state is kept
 * between calls, and scattered positions come from a hash of fixed numbers. Shapes are laid down
 * in call order, so later ones end up on top. kStyles and the tests in frame hold the same names
 * and have to change together.
 */
#include "tools/assets/EffectFrames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/assets/PixelGlyphs.h"

namespace assets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The centre is written as 20 throughout the drawing functions, so changing this size alone would
// put the shapes off centre.
constexpr int kSize = 40;

// Clamping lets callers pass values outside 0 to 1, as swipe does with 1.2 - t; a plain cast would
// not keep such values in a byte's range. 0.5 gives 127.
std::uint8_t alphaOf(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// A fixed scatter for particles, so that every run draws the same sparks.
float scatter(int index, int salt) {
    // The final product is unsigned, so it wraps instead of overflowing. The result runs from 0 to
    // 0.999 in thousandths and never reaches 1. Different salts give separate series, for instance
    // one for angles and one for distances.
    unsigned value = static_cast<unsigned>(index * 7919 + salt * 104729) * 2654435761u;
    return static_cast<float>(value % 1000u) / 1000.0f;
}

// The radius grows from 4 to 18. The core and the rim have faded out entirely at t = 1, while the
// main disc still keeps about a fifth of its opacity.
Image burst(Rgba colour, float t) {
    Image image(kSize, kSize);
    float radius = 4.0f + 14.0f * t;
    image.fillCircle(20.0f, 20.0f, radius, colour.withAlpha(alphaOf(1.0f - t * 0.8f)));
    image.fillCircle(20.0f, 20.0f, radius * 0.55f, Rgba{255, 250, 200, alphaOf(1.0f - t)});
    image.strokeCircle(20.0f, 20.0f, radius + 2.0f, 2.0f,
                       colour.mixedWith(Rgba{60, 20, 0, 255}, 120).withAlpha(alphaOf(1.0f - t)));
    // Angle and offset depend only on i, so each spark flies straight outward as the radius grows.
    // At t = 1 they sit 20 to 24 pixels from the centre, where the picture clips whatever passes
    // its edge.
    for (int i = 0; i < 8; ++i) {
        float angle = scatter(i, 1) * 2.0f * kPi;
        float distance = radius + 2.0f + 4.0f * scatter(i, 2);
        image.fillCircle(20.0f + std::cos(angle) * distance, 20.0f + std::sin(angle) * distance, 1.5f,
                         colour);
    }
    return image;
}

// The arms stand a quarter turn apart and turn by a quarter over the run, so the last frame
// matches the first and the effect can loop. Their length goes from 6 up to 16 halfway and back to
// 6.
Image sparkle(Rgba colour, float t) {
    Image image(kSize, kSize);
    for (int i = 0; i < 4; ++i) {
        float angle = (static_cast<float>(i) / 4.0f + t * 0.25f) * 2.0f * kPi;
        float length = 6.0f + 10.0f * std::sin(t * kPi);
        image.drawLine(20.0f, 20.0f, 20.0f + std::cos(angle) * length, 20.0f + std::sin(angle) * length, 2.0f,
                       colour);
    }
    image.fillCircle(20.0f, 20.0f, 3.0f, Rgba{255, 255, 255, 255});
    return image;
}

// The radius follows one full sine wave: 8 at the start, 11 at a quarter, 5 at three quarters and
// 8 again at the end, so the run can loop. The wider, fainter halo goes down first to stay behind
// the disc.
Image orb(Rgba colour, float t) {
    Image image(kSize, kSize);
    float pulse = 8.0f + 3.0f * std::sin(t * 2.0f * kPi);
    image.fillCircle(20.0f, 20.0f, pulse + 3.0f, colour.withAlpha(90));
    image.fillCircle(20.0f, 20.0f, pulse, colour);
    image.fillCircle(17.0f, 17.0f, pulse * 0.35f, Rgba{255, 255, 255, 200});
    return image;
}

// The outer circle widens from 6 to 18 and the inner from 3 to 11. Neither fades out completely:
// their alpha ends near 0.3 and 0.1 of full.
Image ring(Rgba colour, float t) {
    Image image(kSize, kSize);
    image.strokeCircle(20.0f, 20.0f, 6.0f + 12.0f * t, 3.0f, colour.withAlpha(alphaOf(1.0f - t * 0.7f)));
    image.strokeCircle(20.0f, 20.0f, 3.0f + 8.0f * t, 1.5f, colour.withAlpha(alphaOf(0.6f - t * 0.5f)));
    return image;
}

// There is no t here: each step picks its own sway, up to 1.5 pixels either way, and a height from
// 12 to 16, so the flame flickers instead of progressing.
Image flame(Rgba colour, int step) {
    Image image(kSize, kSize);
    float sway = (scatter(step, 3) - 0.5f) * 3.0f;
    float height = 12.0f + 4.0f * scatter(step, 4);
    // Each layer is 2.5 pixels shorter and its base radius 2 smaller than the one before (6, 4,
    // 2). Drawing the widest first keeps the bright core visible.
    for (int layer = 0; layer < 3; ++layer) {
        float shrink = static_cast<float>(layer) * 2.5f;
        Rgba tone = layer == 0 ? colour : layer == 1 ? Rgba{255, 200, 60, 255} : Rgba{255, 250, 210, 255};
        for (int i = 0; i < 8; ++i) {
            // f is 0 at the base and 1 at the tip. Sway is multiplied by it, so the base stays in
            // place while the tip moves, and the radius tapers to a fifth.
            float f = static_cast<float>(i) / 7.0f;
            image.fillCircle(20.0f + sway * f, 30.0f - f * (height - shrink),
                             (6.0f - shrink * 0.8f) * (1.0f - f * 0.8f), tone);
        }
    }
    return image;
}

// Starts from a canvas filled with the darkened colour and lights six spots on it at fixed places.
Image lava(Rgba colour, float t, int step) {
    Image image(kSize, kSize, colour.mixedWith(Rgba{60, 0, 0, 255}, 120));
    for (int i = 0; i < 6; ++i) {
        float x = 4.0f + 32.0f * scatter(i, 5);
        float y = 4.0f + 32.0f * scatter(i, 6);
        // Each spot has its own phase, so they do not brighten together. A whole sine period
        // passes over the run, which brings every spot back to its starting glow.
        float glow = 0.5f + 0.5f * std::sin((t + scatter(i, 7)) * 2.0f * kPi);
        image.fillCircle(x, y, 3.0f + 3.0f * glow,
                         colour.mixedWith(Rgba{255, 230, 90, 255}, static_cast<int>(200 * glow)));
    }
    // The border's alpha alternates between 120 on even steps and 160 on odd ones.
    image.strokeRect(0, 0, kSize, kSize, Rgba{90, 10, 0, static_cast<std::uint8_t>(120 + (step % 2) * 40)},
                     2);
    return image;
}

// Smoke and dust share this drawing and differ only in salt. Both salt and salt + 1 are used, so a
// new caller should leave a gap of at least 2. The puffs spread, grow from 3 to 8 and rise 6
// pixels as they fade.
Image puffs(Rgba colour, float t, int salt) {
    Image image(kSize, kSize);
    for (int i = 0; i < 5; ++i) {
        float angle = scatter(i, salt) * 2.0f * kPi;
        float distance = 3.0f + 12.0f * t * scatter(i, salt + 1);
        image.fillCircle(20.0f + std::cos(angle) * distance, 24.0f + std::sin(angle) * distance - 6.0f * t,
                         3.0f + 5.0f * t, colour.withAlpha(alphaOf(0.9f - t * 0.8f)));
    }
    return image;
}

Image spurt(Rgba colour, float t, bool critical) {
    Image image(kSize, kSize);
    int drops = critical ? 12 : 6;
    for (int i = 0; i < drops; ++i) {
        // Rows grow downward, so a negative angle points up: the drops leave in a fan from about
        // 18 to 162 degrees above the horizontal.
        float angle = -kPi * (0.1f + 0.8f * scatter(i, 8));
        float speed = 6.0f + (critical ? 14.0f : 9.0f) * scatter(i, 9);
        float x = 20.0f + std::cos(angle) * speed * t;
        // The squared term acts as gravity. A drop going straight up at speed 10 is at 19.5 when t
        // = 0.5 and back at its starting 22 when t = 1.
        float y = 22.0f + std::sin(angle) * speed * t + 10.0f * t * t;
        image.fillCircle(x, y, critical ? 2.0f : 1.5f, colour.withAlpha(alphaOf(1.0f - t * 0.6f)));
    }
    return image;
}

Image crack(Rgba colour, float t) {
    Image image(kSize, kSize);
    for (int i = 0; i < 7; ++i) {
        float angle = scatter(i, 10) * 2.0f * kPi;
        // Growth ends at two thirds of the run, where t * 1.5 reaches 1; the cracks are then 9 to
        // 18 pixels long.
        float length = 18.0f * std::min(1.0f, t * 1.5f) * (0.5f + 0.5f * scatter(i, 11));
        image.drawLine(20.0f, 20.0f, 20.0f + std::cos(angle) * length, 20.0f + std::sin(angle) * length, 1.0f,
                       colour);
    }
    if (t > 0.6f) {
        for (int i = 0; i < 6; ++i) {
            // Multiplying by 2.5 stretches the last 0.4 of the run to a full 0 to 1, so the pieces
            // start at row 20 and fall up to 18 rows by the end.
            image.fillRect(static_cast<int>(6.0f + 28.0f * scatter(i, 12)),
                           static_cast<int>(20.0f + 18.0f * (t - 0.6f) * 2.5f * scatter(i, 13)), 3, 2,
                           colour);
        }
    }
    return image;
}

// Four discs trail to the left of the head, at x 26, 22, 18 and 14, with alpha 255, 200, 145 and
// 90. The phase shift of 0.2 per disc makes the tail ripple by a pixel.
Image bolt(Rgba colour, float t) {
    Image image(kSize, kSize);
    for (int i = 0; i < 4; ++i) {
        float back = static_cast<float>(i) * 4.0f;
        image.fillCircle(26.0f - back, 20.0f + std::sin((t + static_cast<float>(i) * 0.2f) * 2.0f * kPi),
                         6.0f - static_cast<float>(i) * 1.2f,
                         colour.withAlpha(static_cast<std::uint8_t>(255 - i * 55)));
    }
    image.fillCircle(27.0f, 19.0f, 2.5f, Rgba{255, 255, 230, 255});
    return image;
}

// Takes neither t nor a step, so all frames of an animation in this style are the same. The tip is
// at the right.
Image arrow(Rgba colour) {
    Image image(kSize, kSize);
    image.drawLine(6.0f, 20.0f, 32.0f, 20.0f, 2.0f, colour);
    image.drawLine(32.0f, 20.0f, 27.0f, 16.0f, 2.0f, Rgba{200, 200, 210, 255});
    image.drawLine(32.0f, 20.0f, 27.0f, 24.0f, 2.0f, Rgba{200, 200, 210, 255});
    image.drawLine(6.0f, 20.0f, 3.0f, 16.0f, 1.0f, Rgba{230, 230, 230, 255});
    image.drawLine(6.0f, 20.0f, 3.0f, 24.0f, 1.0f, Rgba{230, 230, 230, 255});
    return image;
}

// Only the exhaust changes, between radius 4 on even steps and 3 on odd ones.
Image rocket(Rgba colour, int step) {
    Image image(kSize, kSize);
    image.fillRect(12, 17, 18, 6, colour);
    image.fillCircle(30.0f, 20.0f, 3.0f, Rgba{220, 220, 230, 255});
    image.fillRect(10, 14, 4, 12, Rgba{90, 90, 100, 255});
    image.fillCircle(8.0f, 20.0f, step % 2 == 0 ? 4.0f : 3.0f, Rgba{255, 170, 40, 255});
    return image;
}

// Serves blob, bomb and the fallback for unknown styles, which differ in radius. The highlight
// swings 2 pixels to each side and returns to its start.
Image blob(Rgba colour, float t, float radius) {
    Image image(kSize, kSize);
    image.fillCircle(20.0f, 20.0f, radius, colour);
    image.fillCircle(20.0f + std::cos(t * 2.0f * kPi) * 2.0f, 18.0f, radius * 0.4f,
                     colour.mixedWith(Rgba{255, 255, 255, 255}, 110));
    return image;
}

// Uses a canvas of its own, 80 by 16. width is half the band's height: the band covers 6 rows at
// the ends of the run and 12 halfway, always centred on row 8.
Image beam(Rgba colour, float t) {
    Image image(80, 16);
    float width = 3.0f + 3.0f * std::sin(t * kPi);
    image.fillRect(0, static_cast<int>(8.0f - width), 80, static_cast<int>(width * 2.0f),
                   colour.withAlpha(180));
    image.fillRect(0, 7, 80, 2, Rgba{255, 255, 255, 255});
    return image;
}

Image lightning(Rgba colour, int step) {
    Image image(kSize, kSize);
    float x = 20.0f;
    float y = 2.0f;
    for (int i = 0; i < 6; ++i) {
        // The step is part of the salt, so each frame gets another zigzag, within 9 pixels of the
        // centre line. Six segments of 6 rows lead from row 2 to row 38.
        float nx = 20.0f + (scatter(i, 14 + step) - 0.5f) * 18.0f;
        float ny = y + 6.0f;
        image.drawLine(x, y, nx, ny, 2.0f, colour);
        x = nx;
        y = ny;
    }
    image.fillCircle(20.0f, 20.0f, 5.0f + static_cast<float>(step % 3), colour.withAlpha(120));
    return image;
}

// Three parallel strokes, 6 pixels apart, lengthen down and to the right. Starting from 1.2 keeps
// them opaque until t = 0.2 and leaves a faint trace at the end.
Image swipe(Rgba colour, float t) {
    Image image(kSize, kSize);
    for (int i = 0; i < 3; ++i) {
        float offset = static_cast<float>(i) * 6.0f - 6.0f;
        float reach = 6.0f + 26.0f * t;
        image.drawLine(8.0f + offset, 6.0f, 8.0f + offset + reach * 0.6f, 6.0f + reach, 2.0f,
                       colour.withAlpha(alphaOf(1.2f - t)));
    }
    return image;
}

Image coin(Rgba colour, float t) {
    Image image(kSize, kSize);
    // The cosine narrows the coin from a half width of 13 to 1 at t = 0.5 and widens it again,
    // which looks like half a turn. The added 1 keeps the edge-on coin visible.
    float width = std::fabs(std::cos(t * kPi)) * 12.0f + 1.0f;
    for (int y = 8; y < 32; ++y) {
        float dy = (static_cast<float>(y) - 20.0f) / 12.0f;
        // Half the width of an ellipse 12 rows in half height at this row; max keeps rounding from
        // passing a negative number to sqrt.
        float half = width * std::sqrt(std::max(0.0f, 1.0f - dy * dy));
        image.fillRect(static_cast<int>(20.0f - half), y, static_cast<int>(half * 2.0f) + 1, 1, colour);
    }
    image.strokeCircle(20.0f, 20.0f, 0.5f, 1.0f, Rgba{120, 90, 20, 255});
    return image;
}

// The cone's half width grows from 4 at the top to about 17.6 at the bottom row, and its alpha
// rises from 0.25 to 0.6 of full.
Image spotlight(Rgba colour, float t) {
    Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        float half = 4.0f + static_cast<float>(y) * 0.35f;
        image.fillRect(static_cast<int>(20.0f - half), y, static_cast<int>(half * 2.0f), 1,
                       colour.withAlpha(alphaOf(0.25f + 0.35f * t)));
    }
    return image;
}

Image crumble(Rgba colour, float t) {
    Image image(kSize, kSize);
    for (int i = 0; i < 10; ++i) {
        float x = 4.0f + 32.0f * scatter(i, 15);
        // Each piece has its own speed and falls between 10 and 30 rows over the run, so some
        // leave the canvas at the bottom and are clipped.
        float y = 8.0f + 12.0f * scatter(i, 16) + 20.0f * t * (0.5f + scatter(i, 17));
        image.fillRect(static_cast<int>(x), static_cast<int>(y), 5, 4,
                       colour.withAlpha(alphaOf(1.0f - t * 0.5f)));
    }
    return image;
}

Image stairs(Rgba colour, bool down) {
    // Stairs as seen from above: bands that darken toward the way they lead.
    Image image(kSize, kSize);
    for (int band = 0; band < 5; ++band) {
        // Going down, the shade runs 0, 40, 80, 120, 160 from the top band; going up, the same
        // values run the other way.
        int shade = down ? band * 40 : (4 - band) * 40;
        image.fillRect(4, 4 + band * 7, 32, 6, colour.mixedWith(Rgba{10, 8, 6, 255}, shade));
        image.fillRect(4, 4 + band * 7, 32, 1, colour.mixedWith(Rgba{255, 255, 255, 255}, 80));
    }
    image.strokeRect(2, 2, 36, 36, Rgba{30, 24, 20, 255}, 2);
    float tipY = down ? 30.0f : 10.0f;
    float baseY = down ? 18.0f : 22.0f;
    image.drawLine(20.0f, baseY, 20.0f, tipY, 3.0f, Rgba{255, 240, 160, 255});
    // The arrowhead strokes run back from the tip toward the tail, so their vertical offset
    // changes sign with the direction.
    image.drawLine(20.0f, tipY, 15.0f, tipY + (down ? -5.0f : 5.0f), 2.0f, Rgba{255, 240, 160, 255});
    image.drawLine(20.0f, tipY, 25.0f, tipY + (down ? -5.0f : 5.0f), 2.0f, Rgba{255, 240, 160, 255});
    return image;
}

Image glyph(Rgba colour, const std::string& text) {
    Image image(24, 24);
    image.fillCircle(12.0f, 12.0f, 11.0f, Rgba{20, 20, 30, 230});
    image.fillCircle(12.0f, 12.0f, 9.5f, colour);
    PixelGlyphs::drawCentred(image, text, 12, 12, text.size() > 2 ? 1 : 2, Rgba{255, 255, 255, 255});
    return image;
}

Image figureStep(const Image& figure, bool spin, float t) {
    Image image(kSize, kSize);
    // A missing figure gives a blank frame of the usual size, so the number of frames does not
    // change.
    if (figure.empty()) {
        return image;
    }
    // rotated keeps its input's size and turns about the centre, so the figure is centred on the
    // full canvas first. A 32 pixel figure gains a margin of 4 on each side; one larger than the
    // canvas is clipped.
    Image square(kSize, kSize);
    square.draw(figure, (kSize - figure.width()) / 2, (kSize - figure.height()) / 2);
    // A spin makes a full turn and ends where it began. A swing goes from 60 to -60 degrees and is
    // upright halfway.
    float degrees = spin ? 360.0f * t : 60.0f - 120.0f * t;
    image.draw(square.rotated(degrees), 0, 0);
    return image;
}

constexpr std::array<const char*, 28> kStyles = {
    "steps-down", "steps-up", "glyph", "burst",     "sparkle", "orb",    "ring",   "flame", "lava", "smoke",
    "dust",       "spurt",    "gush",  "crack",     "bolt",    "arrow",  "rocket", "blob",  "bomb", "beam",
    "lightning",  "swipe",    "coin",  "spotlight", "crumble", "bubble", "swing",  "spin"};

}  // namespace

// Only the part before the colon is checked, so "spin:" with a figure that does not exist still
// counts as known.
bool EffectFrames::knowsStyle(const std::string& style) {
    std::string base = style.substr(0, style.find(':'));
    for (const char* known : kStyles) {
        if (base == known) {
            return true;
        }
    }
    return false;
}

Image EffectFrames::frame(const std::string& style, Rgba colour, int step, int steps,
                          const FigureLookup& figures) {
    // Dividing by steps - 1 makes the last frame land exactly on 1: five steps give 0, 0.25, 0.5,
    // 0.75 and 1. A single step gets 1, which also avoids dividing by zero.
    float t = steps > 1 ? static_cast<float>(step) / static_cast<float>(steps - 1) : 1.0f;
    std::size_t colon = style.find(':');
    std::string base = style.substr(0, colon);
    if (base == "swing" || base == "spin") {
        // The npos test matters because npos + 1 wraps to 0, and substr would then pass the whole
        // style name as the figure.
        return figureStep(colon == std::string::npos ? Image() : figures(style.substr(colon + 1)),
                          base == "spin", t);
    }
    if (base == "glyph") {
        return glyph(colour, colon == std::string::npos ? "" : style.substr(colon + 1));
    }
    if (base == "steps-down" || base == "steps-up") {
        return stairs(colour, base == "steps-down");
    }
    if (base == "burst")
        return burst(colour, t);
    if (base == "sparkle")
        return sparkle(colour, t);
    if (base == "orb")
        return orb(colour, t);
    if (base == "ring")
        return ring(colour, t);
    if (base == "flame")
        return flame(colour, step);
    if (base == "lava")
        return lava(colour, t, step);
    if (base == "smoke")
        return puffs(colour, t, 20);
    if (base == "dust")
        return puffs(colour, t, 30);
    if (base == "spurt")
        return spurt(colour, t, false);
    if (base == "gush")
        return spurt(colour, t, true);
    if (base == "crack")
        return crack(colour, t);
    if (base == "bolt")
        return bolt(colour, t);
    if (base == "arrow")
        return arrow(colour);
    if (base == "rocket")
        return rocket(colour, step);
    if (base == "blob")
        return blob(colour, t, 6.0f);
    if (base == "bomb")
        return blob(colour, t, 7.0f);
    if (base == "beam")
        return beam(colour, t);
    if (base == "lightning")
        return lightning(colour, step);
    if (base == "swipe")
        return swipe(colour, t);
    if (base == "coin")
        return coin(colour, t);
    if (base == "spotlight")
        return spotlight(colour, t);
    if (base == "crumble")
        return crumble(colour, t);
    // Reuses the ring with a t that goes from 0.5 to 1 and back, so it swells and shrinks instead
    // of only spreading.
    if (base == "bubble")
        return ring(colour, 0.5f + 0.5f * std::sin(t * kPi));
    return blob(colour, t, 8.0f);
}

}  // namespace assets

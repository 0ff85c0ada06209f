/*
 * Keeps a picture as one array of RGBA pixels, row after row, with drawing calls that change it in
 * place and transforms that return a new picture. Reads outside the picture give a default colour
 * and writes there are dropped, so shapes may hang over an edge without any checks by the caller.
 * Rectangles, circles, gradients and whole pictures end in blend and mix with what is already
 * there, whereas lines, crops, flips, scaling and turns go through set and replace it.
 */
#include "tools/assets/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace assets {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A bare cast would wrap, turning 300 into 44, so values are limited first.
std::uint8_t clampChannel(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

// Takes six or eight digits; with six, alpha stays 255, so "ff8000" gives 255, 128, 0, 255. Any
// other length or character gives opaque white, which leaves colours unchanged when used as a
// tint. The text must not be null.
Rgba Rgba::fromHex(const char* text) {
    std::size_t length = std::strlen(text);
    if (length != 6 && length != 8) {
        return {255, 255, 255, 255};
    }
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < length / 2; ++i) {
        int high = hexDigit(text[2 * i]);
        int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return {255, 255, 255, 255};
        }
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// An amount of 0 keeps this colour and 255 gives the other: 100 mixed toward 200 by 120 becomes
// 147. Alpha is mixed as well, and amounts outside the range are caught by the clamp.
Rgba Rgba::mixedWith(Rgba other, int amount) const {
    auto mix = [amount](int from, int to) { return clampChannel(from + (to - from) * amount / 255); };
    return {mix(r, other.r), mix(g, other.g), mix(b, other.b), mix(a, other.a)};
}

// Negative sizes become 0. The pixel count reads the clamped members, so width_ and height_ have
// to be declared before pixels_.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Rgba Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Image::set(int x, int y, Rgba colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void Image::blend(int x, int y, Rgba colour) {
    if (colour.a == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    Rgba& under = pixels_[static_cast<std::size_t>(y) * width_ + x];
    // With an opaque source or an empty pixel below there is nothing to mix. Past this point the
    // source alpha is at least 1, so the division by outAlpha cannot be by zero.
    if (colour.a == 255 || under.a == 0) {
        under = colour;
        return;
    }
    // Source-over in integers: out alpha = a + b(1 - a), colours weighted by their share.
    int sourceAlpha = colour.a;
    // Alpha 128 over an opaque pixel leaves 127 for the one below and 255 in total; red 200 over
    // 100 then gives 38300 / 255, which is 150.
    int underAlpha = under.a * (255 - sourceAlpha) / 255;
    int outAlpha = sourceAlpha + underAlpha;
    auto channel = [&](int source, int below) {
        return clampChannel((source * sourceAlpha + below * underAlpha) / outAlpha);
    };
    under = {channel(colour.r, under.r), channel(colour.g, under.g), channel(colour.b, under.b),
             clampChannel(outAlpha)};
}

// Limits are cut to the picture before looping, so a rectangle far outside costs nothing, and a
// zero or negative size draws nothing.
void Image::fillRect(int x, int y, int w, int h, Rgba colour) {
    for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row) {
        for (int column = std::max(x, 0); column < std::min(x + w, width_); ++column) {
            blend(column, row, colour);
        }
    }
}

// The border lies inside the rectangle. The side strips leave out the top and bottom rows, since a
// translucent colour would otherwise be blended twice in the corners. For 40 by 40 and thickness 2
// they are 36 rows high.
void Image::strokeRect(int x, int y, int w, int h, Rgba colour, int thickness) {
    fillRect(x, y, w, thickness, colour);
    fillRect(x, y + h - thickness, w, thickness, colour);
    fillRect(x, y + thickness, thickness, h - 2 * thickness, colour);
    fillRect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, colour);
}

void Image::fillCircle(float cx, float cy, float radius, Rgba colour) {
    if (radius <= 0.0f) {
        return;
    }
    int top = static_cast<int>(std::floor(cy - radius));
    int bottom = static_cast<int>(std::ceil(cy + radius));
    int left = static_cast<int>(std::floor(cx - radius));
    int right = static_cast<int>(std::ceil(cx + radius));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Distance is measured from the pixel's centre, hence the half. Around 20, pixels 19
            // and 20 are then equally far away and the disc comes out symmetric.
            float dx = static_cast<float>(x) + 0.5f - cx;
            float dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= radius * radius) {
                blend(x, y, colour);
            }
        }
    }
}

void Image::strokeCircle(float cx, float cy, float radius, float thickness, Rgba colour) {
    float outer = radius + thickness / 2.0f;
    // Without the limit a negative inner radius would turn positive when squared and punch a hole
    // in small, thick circles.
    float inner = std::max(radius - thickness / 2.0f, 0.0f);
    int top = static_cast<int>(std::floor(cy - outer));
    int bottom = static_cast<int>(std::ceil(cy + outer));
    int left = static_cast<int>(std::floor(cx - outer));
    int right = static_cast<int>(std::ceil(cx + outer));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx;
            float dy = static_cast<float>(y) + 0.5f - cy;
            float distance = dx * dx + dy * dy;
            if (distance <= outer * outer && distance >= inner * inner) {
                blend(x, y, colour);
            }
        }
    }
}

// Stamps small squares along the line. They overlap, so they are written with set: blending would
// make a translucent line darker wherever two stamps meet. The price is that a line replaces what
// lies under it.
void Image::drawLine(float x0, float y0, float x1, float y1, float thickness, Rgba colour) {
    float length = std::hypot(x1 - x0, y1 - y0);
    // Rounding up keeps stamps at most one pixel apart, so no gaps appear. The minimum of 1 avoids
    // dividing by zero and makes a line of no length a single dot.
    int steps = std::max(1, static_cast<int>(std::ceil(length)));
    float radius = std::max(thickness / 2.0f, 0.5f);
    for (int step = 0; step <= steps; ++step) {
        float t = static_cast<float>(step) / static_cast<float>(steps);
        float x = x0 + (x1 - x0) * t;
        float y = y0 + (y1 - y0) * t;
        // Centres the stamp on the point: at x = 20, thickness 2 covers columns 19 and 20, and
        // thickness 1 covers column 20.
        int left = static_cast<int>(std::floor(x - radius + 0.5f));
        int top = static_cast<int>(std::floor(y - radius + 0.5f));
        int size = std::max(1, static_cast<int>(std::lround(thickness)));
        for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) {
                set(left + dx, top + dy, colour);
            }
        }
    }
}

void Image::fillGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
    for (int row = 0; row < h; ++row) {
        // The first row is exactly top and the last exactly bottom: five rows use 0, 63, 127, 191
        // and 255. A single row takes top and avoids a division by zero.
        int amount = h > 1 ? row * 255 / (h - 1) : 0;
        fillRect(x, y + row, w, 1, top.mixedWith(bottom, amount));
    }
}

void Image::draw(const Image& source, int x, int y) {
    for (int row = 0; row < source.height(); ++row) {
        for (int column = 0; column < source.width(); ++column) {
            blend(x + column, y + row, source.at(column, row));
        }
    }
}

// The result is w by h even where the area reaches past the source; at supplies its default colour
// there.
Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            out.set(column, row, at(x + column, y + row));
        }
    }
    return out;
}

Image Image::flippedHorizontally() const {
    Image out(width_, height_);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            out.set(width_ - 1 - column, row, at(column, row));
        }
    }
    return out;
}

Image Image::scaled(int newWidth, int newHeight) const {
    Image out(newWidth, newHeight);
    if (empty()) {
        return out;
    }
    for (int row = 0; row < newHeight; ++row) {
        for (int column = 0; column < newWidth; ++column) {
            // Takes the nearest source pixel, rounding down, so edges stay hard and no new colours
            // appear. From 32 to 48 wide, column 1 reads 0 and column 47 reads 31, never past the
            // end.
            out.set(column, row, at(column * width_ / newWidth, row * height_ / newHeight));
        }
    }
    return out;
}

// Walks the pixels of the result and looks up where each came from, which leaves no holes. The
// size does not change, so corners that turn past the edge are lost.
Image Image::rotated(float degrees) const {
    Image out(width_, height_);
    float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    float cx = static_cast<float>(width_) / 2.0f;
    float cy = static_cast<float>(height_) / 2.0f;
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // Rows grow downward, so a counter-clockwise turn on screen takes the source from a clockwise
            // one.
            float dx = static_cast<float>(column) + 0.5f - cx;
            float dy = static_cast<float>(row) + 0.5f - cy;
            float sourceX = cosine * dx - sine * dy + cx;
            float sourceY = sine * dx + cosine * dy + cy;
            // floor rather than a plain cast, because a cast takes -0.5 to 0 and would repeat the
            // edge pixels just outside the picture.
            out.set(column, row,
                    at(static_cast<int>(std::floor(sourceX)), static_cast<int>(std::floor(sourceY))));
        }
    }
    return out;
}

// White keeps a channel, black clears it, and 128 takes 200 to 100. Alpha is multiplied too, so an
// opaque tint leaves it as it was.
Image Image::tinted(Rgba tint) const {
    Image out = *this;
    for (Rgba& pixel : out.pixels_) {
        pixel = {static_cast<std::uint8_t>(pixel.r * tint.r / 255),
                 static_cast<std::uint8_t>(pixel.g * tint.g / 255),
                 static_cast<std::uint8_t>(pixel.b * tint.b / 255),
                 static_cast<std::uint8_t>(pixel.a * tint.a / 255)};
    }
    return out;
}

Image Image::washed(Rgba colour, int amount) const {
    Image out = *this;
    for (Rgba& pixel : out.pixels_) {
        if (pixel.a != 0) {
            // The colour borrows the pixel's own alpha, so the mix moves only red, green and blue
            // and the shape keeps its soft edges.
            pixel = pixel.mixedWith(colour.withAlpha(pixel.a), amount);
        }
    }
    return out;
}

Image Image::withOpacity(int opacity) const {
    Image out = *this;
    for (Rgba& pixel : out.pixels_) {
        // Scales the alpha instead of setting it: opacity 128 takes a pixel of 200 to 100, and
        // transparent pixels stay transparent.
        pixel.a = static_cast<std::uint8_t>(pixel.a * std::clamp(opacity, 0, 255) / 255);
    }
    return out;
}

Image Image::silhouette(Rgba colour) const {
    Image out(width_, height_);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            if (at(column, row).a > 0) {
                // The two alphas are multiplied, so half-transparent edges of the shape stay half
                // transparent in the flat colour.
                out.set(column, row,
                        colour.withAlpha(static_cast<std::uint8_t>(colour.a * at(column, row).a / 255)));
            }
        }
    }
    return out;
}

Image Image::outlined(Rgba colour) const {
    Image out(width_, height_);
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            if (at(column, row).a != 0) {
                continue;
            }
            // Looks at the source and writes to out, so new outline pixels do not count as
            // neighbours and the line stays one pixel wide. Diagonal contact is not enough. The
            // canvas does not grow, so a shape touching its edge gets no outline on that side.
            bool touches = at(column - 1, row).a != 0 || at(column + 1, row).a != 0 ||
                           at(column, row - 1).a != 0 || at(column, row + 1).a != 0;
            if (touches) {
                out.set(column, row, colour);
            }
        }
    }
    out.draw(*this, 0, 0);
    return out;
}

}  // namespace assets

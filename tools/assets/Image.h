#pragma once

#include <cstdint>
#include <vector>

namespace assets {

// One RGBA colour, 8 bits a channel, straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    bool operator==(const Rgba&) const = default;
    // "rrggbb" or "rrggbbaa"; opaque white for anything else.
    static Rgba fromHex(const char* text);
    Rgba withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    // Channel-wise mix: 0 keeps this colour, 255 gives `other`.
    Rgba mixedWith(Rgba other, int amount) const;
};

// A picture in memory: rows top to bottom, pixels left to right. Every
// drawing call clips to the picture, so callers never check bounds.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    const std::vector<Rgba>& pixels() const { return pixels_; }

    Rgba at(int x, int y) const;
    void set(int x, int y, Rgba colour);
    // Draws `colour` over the pixel with source-over blending.
    void blend(int x, int y, Rgba colour);

    void fillRect(int x, int y, int w, int h, Rgba colour);
    void strokeRect(int x, int y, int w, int h, Rgba colour, int thickness = 1);
    void fillCircle(float cx, float cy, float radius, Rgba colour);
    void strokeCircle(float cx, float cy, float radius, float thickness, Rgba colour);
    void drawLine(float x0, float y0, float x1, float y1, float thickness, Rgba colour);
    // A top-to-bottom blend of two colours over a rectangle.
    void fillGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);

    // Draws `source` with its top-left corner at (x, y), blended over this picture.
    void draw(const Image& source, int x, int y);
    // Copies a rectangle out of this picture.
    Image crop(int x, int y, int w, int h) const;

    Image flippedHorizontally() const;
    // Nearest-neighbour scaling, which keeps pixel art crisp.
    Image scaled(int newWidth, int newHeight) const;
    // Turned about its centre by `degrees` (counter-clockwise), nearest-neighbour, same size.
    Image rotated(float degrees) const;
    // Each channel multiplied by the tint's channel / 255.
    Image tinted(Rgba tint) const;
    // Mixes every visible pixel towards `colour` by amount / 255, keeping alpha.
    Image washed(Rgba colour, int amount) const;
    Image withOpacity(int opacity) const;
    // A solid silhouette of the visible pixels in `colour`.
    Image silhouette(Rgba colour) const;
    // The visible pixels ringed by a one-pixel outline.
    Image outlined(Rgba colour) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace assets

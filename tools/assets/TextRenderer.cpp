/*
 * Turns a line of text into an Image, through SDL_ttf when the font works and through PixelGlyphs
 * when it does not. render asks fontOfSize for a font, which fonts_ keeps by point size for the
 * renderer's life. A failure in opening, drawing or converting ends in a null surface, and one
 * test on it leads to the fallback.
 */
#include "tools/assets/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "tools/assets/PixelGlyphs.h"

namespace assets {

TextRenderer::TextRenderer(const std::string& fontPath) : fontPath_(fontPath) {
    ready_ = !fontPath_.empty() && (TTF_WasInit() != 0 || TTF_Init() == 0);
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit, so the renderer has to be destroyed first.
    for (auto& [size, font] : fonts_) {
        if (font != nullptr) {
            TTF_CloseFont(font);
        }
    }
}

TTF_Font* TextRenderer::fontOfSize(int pointSize) {
    auto found = fonts_.find(pointSize);
    if (found != fonts_.end()) {
        return found->second;
    }
    TTF_Font* font = ready_ ? TTF_OpenFont(fontPath_.c_str(), pointSize) : nullptr;
    // A failed open is stored as null too, so it is not tried again.
    fonts_[pointSize] = font;
    return font;
}

Image TextRenderer::render(const std::string& text, int pointSize, Rgba colour) {
    TTF_Font* font = text.empty() ? nullptr : fontOfSize(pointSize);
    SDL_Surface* drawn =
        font != nullptr
            ? TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255})
            : nullptr;
    SDL_Surface* rgba =
        drawn != nullptr ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (drawn != nullptr) {
        SDL_FreeSurface(drawn);
    }
    if (rgba == nullptr) {
        // 24 points give scale 2; anything below 18 gives 1.
        int scale = std::max(1, pointSize / 9);
        Image fallback(PixelGlyphs::textWidth(text, scale) + 1, PixelGlyphs::kHeight * scale + 1);
        PixelGlyphs::drawText(fallback, text, 0, 0, scale, colour);
        return fallback;
    }
    Image image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows lie `pitch` bytes apart, which can be more than 4 * w.
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* pixel = row + 4 * x;
            // The text was drawn opaque, so the colour's alpha is applied here: 128 * 128 / 255
            // gives 64.
            image.set(x, y,
                      {pixel[0], pixel[1], pixel[2], static_cast<std::uint8_t>(pixel[3] * colour.a / 255)});
        }
    }
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace assets

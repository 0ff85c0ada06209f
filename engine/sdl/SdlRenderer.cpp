/*
 * Turns the engine's triangle and text draws into SDL_RenderGeometry calls. Both kinds fill the
 * shared vertex buffer, flip y through toSdl and end in submit; pictures come from the texture
 * cache and text from the text cache. A frame runs from beginFrame, which refreshes the height the
 * flip depends on, through the draws to endFrame, which saves a requested screenshot, presents,
 * and lets both caches drop what they no longer need.
 */
#include "engine/sdl/SdlRenderer.h"

#include <SDL_image.h>

#include <array>

#include "engine/base/Log.h"

namespace engine {

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), textureCache_(renderer), textCache_(renderer) {
    // SDL applies the renderer's own blend mode to geometry without a texture, so flat colours
    // need this for their opacity to count.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    updateOutputHeight();
}

void SdlRenderer::beginFrame() {
    // Read again each frame because the output may have been resized; an old height would shift
    // everything vertically.
    updateOutputHeight();
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    // Must come before the present, after which SDL no longer guarantees the drawn pixels. The
    // request is cleared even when saving fails, so it is tried once.
    if (!pendingScreenshot_.empty()) {
        saveScreenshot(pendingScreenshot_);
        pendingScreenshot_.clear();
    }
    SDL_RenderPresent(renderer_);
    textCache_.endFrame();
    textureCache_.endFrame();
}

void SdlRenderer::drawTriangles(const TriangleDraw& draw) {
    if (draw.vertices.empty()) {
        return;
    }
    SDL_Texture* texture = draw.texture != nullptr ? textureCache_.textureFor(*draw.texture) : nullptr;
    vertices_.clear();
    for (const Vertex& vertex : draw.vertices) {
        vertices_.push_back(SDL_Vertex{
            toSdl(vertex.position), SDL_Color{vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
            SDL_FPoint{vertex.texCoord.x, vertex.texCoord.y}});
    }
    // Without indices SDL takes the vertices in order, three to a triangle.
    submit(texture, draw.indices.empty() ? nullptr : draw.indices.data(),
           static_cast<int>(draw.indices.size()));
}

void SdlRenderer::drawText(const TextDraw& draw) {
    const SdlTextCache::Raster* raster = textCache_.rasterFor(draw);
    if (raster == nullptr) {
        return;
    }
    // Place the picture in the box (node space, y up), then map its corners to the window.
    float width = static_cast<float>(raster->width);
    float height = static_cast<float>(raster->height);
    // With a box 200 wide and a picture 120 wide, left is 0, 40 when centred and 80 when
    // right-aligned. A picture wider than the box gives negative offsets and sticks out.
    float left = 0.0f;
    if (draw.hAlignment == TextHAlignment::Center) {
        left = (draw.box.width - width) * 0.5f;
    } else if (draw.hAlignment == TextHAlignment::Right) {
        left = draw.box.width - width;
    }
    // Since y points up, top alignment has the largest offset: a box 50 high and a picture 20 high
    // give 30, centred 15, bottom 0.
    float bottom = draw.box.height - height;
    if (draw.vAlignment == TextVAlignment::Center) {
        bottom = (draw.box.height - height) * 0.5f;
    } else if (draw.vAlignment == TextVAlignment::Bottom) {
        bottom = 0.0f;
    }
    const std::array<Vec2, 4> corners{Vec2(left, bottom + height), Vec2(left + width, bottom + height),
                                      Vec2(left + width, bottom), Vec2(left, bottom)};
    const std::array<SDL_FPoint, 4> texCoords{SDL_FPoint{0.0f, 0.0f}, SDL_FPoint{1.0f, 0.0f},
                                              SDL_FPoint{1.0f, 1.0f}, SDL_FPoint{0.0f, 1.0f}};
    // The raster already carries the text colour, so the tint is white and adds only the opacity.
    SDL_Color tint{255, 255, 255, draw.color.a};
    vertices_.clear();
    for (std::size_t i = 0; i < corners.size(); ++i) {
        vertices_.push_back(SDL_Vertex{toSdl(draw.nodeToWindow.apply(corners[i])), tint, texCoords[i]});
    }
    static constexpr std::array<int, 6> kQuad{0, 1, 2, 0, 2, 3};
    submit(raster->texture, kQuad.data(), static_cast<int>(kQuad.size()));
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) {
        log("no screenshot: the renderer has no size (%s)", SDL_GetError());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log("no screenshot: %s", SDL_GetError());
        return false;
    }
    // The file is written only if the pixels were read; the surface is freed below in either case.
    bool saved = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                      surface->pitch) == 0 &&
                 IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) {
        log("screenshot %s not written: %s", path.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return saved;
}

void SdlRenderer::updateOutputHeight() {
    int width = 0;
    int height = 0;
    // On failure the last known height stays in use.
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) == 0) {
        outputHeight_ = static_cast<float>(height);
    }
}

SDL_FPoint SdlRenderer::toSdl(const Vec2& windowPoint) const {
    // With an output 720 high, a point at y 700 lands at 20 from the top.
    return SDL_FPoint{windowPoint.x, outputHeight_ - windowPoint.y};
}

void SdlRenderer::submit(SDL_Texture* texture, const int* indices, int indexCount) {
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices,
                           indexCount) != 0) {
        // The key contains the error text, so a different error is logged separately.
        logOnce(std::string("sdl-geometry:") + SDL_GetError(), "a draw was refused: %s", SDL_GetError());
    }
}

}  // namespace engine

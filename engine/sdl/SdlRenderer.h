#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/sdl/SdlTextureCache.h"

namespace engine {

// Draws frames through an SDL renderer. Triangles arrive in window pixels
// counted from the lower-left corner (the view's transform) and are flipped
// to SDL's top-down rows; their colours tint the picture and carry the
// opacity, and a draw without a texture is flat colour. Text is rasterised
// once per string, font, size and colour and drawn as a textured quad
// through its node's transform.
class SdlRenderer : public Renderer {
public:
    // Not owned; it must outlive this renderer.
    explicit SdlRenderer(SDL_Renderer* renderer);

    void beginFrame() override;
    void endFrame() override;
    void drawTriangles(const TriangleDraw& draw) override;
    void drawText(const TextDraw& draw) override;

    // Writes what has been drawn so far to a PNG file; false with a log line when it cannot.
    bool saveScreenshot(const std::string& path);
    // Writes the next frame to a PNG file just before it is shown.
    void requestScreenshot(const std::string& path) { pendingScreenshot_ = path; }

    void setClearColor(const Color4B& color) { clearColor_ = color; }
    SdlTextCache& getTextCache() { return textCache_; }
    SdlTextureCache& getTextureCache() { return textureCache_; }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }

private:
    void updateOutputHeight();
    SDL_FPoint toSdl(const Vec2& windowPoint) const;
    void submit(SDL_Texture* texture, const int* indices, int indexCount);

    SDL_Renderer* renderer_;
    SdlTextureCache textureCache_;
    SdlTextCache textCache_;
    std::vector<SDL_Vertex> vertices_;
    float outputHeight_ = 0.0f;
    Color4B clearColor_{0, 0, 0, 255};
    std::string pendingScreenshot_;
};

}  // namespace engine

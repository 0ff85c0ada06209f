#pragma once

#include "engine/backend/Renderer.h"

namespace engine {

// Draws nothing: for running the game without a window.
class NullRenderer : public Renderer {
public:
    void drawTriangles(const TriangleDraw& draw) override;
    void drawText(const TextDraw& draw) override;
    void drawShape(const ShapeDraw& draw) override;
};

}  // namespace engine

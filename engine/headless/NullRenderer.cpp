/*
 * Accepts triangles, text and shapes and draws none of them.
 */
#include "engine/headless/NullRenderer.h"

namespace engine {

void NullRenderer::drawTriangles(const TriangleDraw&) {}

void NullRenderer::drawText(const TextDraw&) {}

void NullRenderer::drawShape(const ShapeDraw&) {}

}  // namespace engine

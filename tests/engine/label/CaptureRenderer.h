/*
 * Gives the tests a renderer that draws nothing and stores a copy of each draw call in order.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/backend/Renderer.h"

namespace engine {

// Keeps whole draw calls, vertices included, so tests can check geometry.
class CaptureRenderer : public Renderer {
public:
    void drawTriangles(const TriangleDraw& draw) override { triangles.push_back(draw); }
    void drawText(const TextDraw& draw) override { texts.push_back(draw); }

    // Returns the first match, or null. The pointer is good until the next triangle draw, which
    // may move the stored elements.
    const TriangleDraw* findTriangles(const std::string& kind) const {
        for (const TriangleDraw& draw : triangles) {
            if (draw.info.kind == kind) {
                return &draw;
            }
        }
        return nullptr;
    }

    std::vector<TriangleDraw> triangles;
    std::vector<TextDraw> texts;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;

// A node's own drawing inside its draw call: filled rectangles, outlines and lines in node points,
// handed to the renderer one at a time as they are asked for. Each shape says which node it comes
// from, with `kind` as its kind and the shape's type ("SolidRect", "Rect", "Line") as its name.
// Outlines and lines are as wide as the renderer's line width, in window points, which stays as it
// is set until it is set again.
class CustomDrawing {
public:
    CustomDrawing(Renderer& renderer, const Node& node, const std::string& kind,
                  const AffineTransform& nodeToWindow);

    void setLineWidth(float width) { renderer_.setLineWidth(width); }
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);

    static const char* nameOf(ShapeType type);

private:
    void send(ShapeType type, const Vec2& from, const Vec2& to, const Color4F& color);

    Renderer& renderer_;
    ShapeDraw shape_;
};

}  // namespace engine

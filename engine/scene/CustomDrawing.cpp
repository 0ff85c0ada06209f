/*
 * Sends shapes to the renderer through one reused `ShapeDraw`. The constructor fills in the node's
 * info and transform once; `send` then replaces the type, name, points and colour and draws at
 * once. The points are passed on in node points, with the transform beside them.
 */
#include "engine/scene/CustomDrawing.h"

#include "engine/scene/Node.h"

namespace engine {

CustomDrawing::CustomDrawing(Renderer& renderer, const Node& node, const std::string& kind,
                             const AffineTransform& nodeToWindow)
    : renderer_(renderer) {
    shape_.info = node.drawInfo(kind, "", nodeToWindow);
    shape_.nodeToWindow = nodeToWindow;
}

void CustomDrawing::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    send(ShapeType::SolidRect, origin, destination, color);
}

void CustomDrawing::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    send(ShapeType::Rect, origin, destination, color);
}

void CustomDrawing::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    send(ShapeType::Line, from, to, color);
}

const char* CustomDrawing::nameOf(ShapeType type) {
    switch (type) {
        case ShapeType::SolidRect:
            return "SolidRect";
        case ShapeType::Rect:
            return "Rect";
        case ShapeType::Line:
            return "Line";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

void CustomDrawing::send(ShapeType type, const Vec2& from, const Vec2& to, const Color4F& color) {
    shape_.type = type;
    // Set anew each time, as the info is shared by all shapes of this object.
    shape_.info.name = nameOf(type);
    shape_.from = from;
    shape_.to = to;
    shape_.color = color;
    renderer_.drawShape(shape_);
}

}  // namespace engine

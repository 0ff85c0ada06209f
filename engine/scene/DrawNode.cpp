/*
 * Collects coloured triangles in node points and submits them on each draw. Shapes are reduced to
 * quads or a triangle fan, whose vertices and indices are appended to two arrays in the order of
 * the calls; the arrays stay until `clear`. Transform and opacity are applied to a copy in `draw`,
 * so changing them needs no rebuilding of the shapes.
 */
#include "engine/scene/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t toByte(float channel) {
    // Written this way round so that NaN gives 0 as well. Further on, 0.5 becomes 127.5 and rounds
    // to 128, and values over 1 become 255.
    if (!(channel > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

Color4B toColor4B(const Color4F& color) {
    return Color4B{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

void DrawNode::setLineWidth(float width) {
    lineWidth_ = (width > 0.0f && std::isfinite(width)) ? width : 1.0f;
}

// Makes a set width good for one shape: the next `drawRect` or `drawLine` uses it and later ones
// are back at 1. Solid rectangles and polygons leave it untouched.
float DrawNode::takeLineWidth() {
    float width = lineWidth_;
    lineWidth_ = 1.0f;
    return width;
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addBox(std::min(origin.x, destination.x), std::min(origin.y, destination.y),
           std::max(origin.x, destination.x), std::max(origin.y, destination.y), toColor4B(color));
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    float half = takeLineWidth() / 2.0f;
    Color4B fill = toColor4B(color);
    // The outline straddles the rectangle's edges; four bars that do not
    // overlap, so that a translucent outline is even at the corners.
    float minX = std::min(origin.x, destination.x);
    float minY = std::min(origin.y, destination.y);
    float maxX = std::max(origin.x, destination.x);
    float maxY = std::max(origin.y, destination.y);
    float outerMinX = minX - half;
    float outerMinY = minY - half;
    float outerMaxX = maxX + half;
    float outerMaxY = maxY + half;
    float innerMinX = minX + half;
    float innerMinY = minY + half;
    float innerMaxX = maxX - half;
    float innerMaxY = maxY - half;
    // When the bars would meet or cross there is no hole, and one box covers the area without
    // drawing any part twice.
    if (innerMinX >= innerMaxX || innerMinY >= innerMaxY) {
        addBox(outerMinX, outerMinY, outerMaxX, outerMaxY, fill);
        return;
    }
    // For (0, 0) to (10, 6) at width 2, the first two bars span x -1 to 11, at y -1 to 1 and 5 to
    // 7; the side bars fill y 1 to 5 between them.
    addBox(outerMinX, outerMinY, outerMaxX, innerMinY, fill);
    addBox(outerMinX, innerMaxY, outerMaxX, outerMaxY, fill);
    addBox(outerMinX, innerMinY, innerMinX, innerMaxY, fill);
    addBox(innerMaxX, innerMinY, outerMaxX, innerMaxY, fill);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    addSegment(from, to, takeLineWidth(), toColor4B(color));
}

void DrawNode::drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (points.size() < 3) {
        return;
    }
    Color4B fill = toColor4B(fillColor);
    int first = addVertex(points[0], fill);
    int previous = addVertex(points[1], fill);
    // A fan from the first point: four points give the triangles 0-1-2 and 0-2-3. This suits
    // convex outlines; with others a triangle can reach outside the shape.
    for (std::size_t i = 2; i < points.size(); ++i) {
        int current = addVertex(points[i], fill);
        indices_.insert(indices_.end(), {first, previous, current});
        previous = current;
    }
    if (!(borderWidth > 0.0f)) {
        return;
    }
    Color4B border = toColor4B(borderColor);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The remainder joins the last point back to the first.
        addSegment(points[i], points[(i + 1) % points.size()], borderWidth, border);
    }
}

void DrawNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void DrawNode::addSegment(const Vec2& from, const Vec2& to, float width, const Color4B& color) {
    Vec2 along = to - from;
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Points that coincide give no direction, and the division by the length below would yield
    // unusable vertices.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    // Half the width across the segment, on its left.
    Vec2 across(-along.y / length * width / 2.0f, along.x / length * width / 2.0f);
    // From (0, 0) to (10, 0) at width 2, `across` is (0, 1) and the quad reaches from y 1 to y -1.
    addQuad(from + across, to + across, to - across, from - across, color);
}

// The corners must follow one another around the edge, since the two triangles share the diagonal
// from the first corner to the third.
void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color) {
    int first = addVertex(a, color);
    addVertex(b, color);
    addVertex(c, color);
    addVertex(d, color);
    indices_.insert(indices_.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void DrawNode::addBox(float minX, float minY, float maxX, float maxY, const Color4B& color) {
    addQuad(Vec2(minX, minY), Vec2(maxX, minY), Vec2(maxX, maxY), Vec2(minX, maxY), color);
}

int DrawNode::addVertex(const Vec2& position, const Color4B& color) {
    vertices_.push_back(Vertex{position, Vec2(), color});
    return static_cast<int>(vertices_.size()) - 1;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWindow) {
    if (indices_.empty()) {
        return;
    }
    TriangleDraw triangles;
    triangles.info = drawInfo("DrawNode", "", nodeToWindow);
    triangles.vertices.reserve(vertices_.size());
    for (const Vertex& vertex : vertices_) {
        Color4B color = vertex.color;
        // Adding 127 rounds to the nearest step instead of down: alpha 199 at opacity 128 gives
        // 100, not 99.
        color.a = static_cast<std::uint8_t>((color.a * getOpacity() + 127) / 255);
        triangles.vertices.push_back(Vertex{nodeToWindow.apply(vertex.position), Vec2(), color});
    }
    triangles.indices = indices_;
    renderer.drawTriangles(triangles);
}

}  // namespace engine

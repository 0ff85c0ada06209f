#pragma once

#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

// Flat-coloured shapes drawn in node space and kept until `clear`. Calls
// without a colour use the current drawing colour. Lines and outlines are
// quads as wide as the line width, which applies to the next line or outline
// only and then returns to 1.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void setDrawColor(const Color4F& color) { drawColor_ = color; }
    const Color4F& getDrawColor() const { return drawColor_; }
    // In points; anything not positive counts as 1.
    void setLineWidth(float width);
    float getLineWidth() const { return lineWidth_; }

    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination) {
        drawSolidRect(origin, destination, drawColor_);
    }
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination) { drawRect(origin, destination, drawColor_); }
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawLine(const Vec2& from, const Vec2& to) { drawLine(from, to, drawColor_); }
    // A convex polygon, filled, with a border of the given width (none when not positive).
    void drawPolygon(const std::vector<Vec2>& points, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void clear();

    // What has been drawn, in node space: corners and three indices per triangle.
    const std::vector<Vertex>& getVertices() const { return vertices_; }
    const std::vector<int>& getIndices() const { return indices_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override;

protected:
    DrawNode() = default;

private:
    float takeLineWidth();
    void addSegment(const Vec2& from, const Vec2& to, float width, const Color4B& color);
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4B& color);
    void addBox(float minX, float minY, float maxX, float maxY, const Color4B& color);
    int addVertex(const Vec2& position, const Color4B& color);

    Color4F drawColor_;
    float lineWidth_ = 1.0f;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;
class Texture;

// What every draw call says about the node it comes from, so that a recording
// renderer can list a frame's layout.
struct DrawInfo {
    const Node* node = nullptr;
    // "Sprite", "Label", "LabelAtlas", "DrawNode", "TileMap", "Placeholder", ...
    std::string kind;
    // Frame name, picture file or text.
    std::string name;
    // The node's anchor point in window points.
    Vec2 position;
    int z = 0;
    std::uint8_t opacity = 255;
    Color3B color;
};

// One corner of a triangle: window points, normalised texture coordinates, colour.
// Texture coordinates run from (0,0) at the picture's top-left corner to (1,1) at its bottom-right.
struct Vertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

struct TriangleDraw {
    DrawInfo info;
    // None draws flat colour.
    Texture* texture = nullptr;
    std::vector<Vertex> vertices;
    // Three per triangle, into `vertices`.
    std::vector<int> indices;
};

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextDraw {
    DrawInfo info;
    std::string text;
    std::string fontFile;
    float fontSize = 0.0f;
    // The text box in node points; the text is laid out inside it.
    Size box;
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    Color4B color;
    // Node space (box origin at 0,0) to window points.
    AffineTransform nodeToWindow;
};

enum class ShapeType { SolidRect, Rect, Line };

// One shape of a node's own drawing: a filled rectangle, a rectangle's outline or a line. Outlines and
// lines are as wide as the renderer's line width at the time of the call.
struct ShapeDraw {
    DrawInfo info;
    ShapeType type = ShapeType::SolidRect;
    // Two opposite corners of a rectangle, or the ends of a line, in node points.
    Vec2 from;
    Vec2 to;
    Color4F color;
    // Node space to window points.
    AffineTransform nodeToWindow;
};

// Where frames are drawn. The director hands the running scene to it once per frame.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() {}
    virtual void endFrame() {}
    virtual void drawTriangles(const TriangleDraw& draw) = 0;
    virtual void drawText(const TextDraw& draw) = 0;
    // Draws the shape as flat-coloured triangles through `drawTriangles`. An outline's sides do not
    // overlap, so a translucent outline is even at its corners; a line has no caps.
    virtual void drawShape(const ShapeDraw& draw);
    // The width of the outlines and lines drawn after it, in window points; it stays until it is set
    // again. Anything not positive or not finite counts as 1.
    virtual void setLineWidth(float width);
    float getLineWidth() const { return lineWidth_; }

private:
    float lineWidth_ = 1.0f;
    // Reused from shape to shape so that drawing does not allocate.
    TriangleDraw shapeTriangles_;
};

}  // namespace engine

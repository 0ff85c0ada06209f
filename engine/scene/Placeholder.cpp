/*
 * Builds the missing-picture mark as one triangle mesh plus a label, and hands both to the
 * renderer. The shorter draw passes the node's content box to the longer one, which lays out
 * corners in node space and maps each to the window as it is added. The mesh therefore reaches the
 * renderer in window points, while the label carries its own transform.
 */
#include "engine/scene/Placeholder.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kLargestFontSize = 16.0f;

// Adding 127 rounds to the nearest step. Alpha 96 at opacity 128 gives 12415 / 255 = 48, and
// opacity 255 leaves alpha unchanged.
std::uint8_t scaledAlpha(std::uint8_t alpha, std::uint8_t opacity) {
    return static_cast<std::uint8_t>((alpha * opacity + 127) / 255);
}

Color4B withOpacity(Color4B color, std::uint8_t opacity) {
    color.a = scaledAlpha(color.a, opacity);
    return color;
}

// How far to pull the outline in, in node units, so that it is kOutlineWidth window points thick.
float insetFor(float axisScale, float extent) {
    if (axisScale <= 0.0f) {
        return 0.0f;
    }
    // Half the extent is the cap, so a tiny box's inner rectangle shrinks to nothing instead of
    // turning inside out. At scale 0.5 the inset is 4 units, but a box 6 wide gets 3.
    return std::min(Placeholder::kOutlineWidth / axisScale, extent / 2.0f);
}

void addCorners(TriangleDraw& draw, const AffineTransform& toWindow, const Rect& rect, const Color4B& color) {
    const Vec2 corners[] = {{rect.getMinX(), rect.getMinY()},
                            {rect.getMaxX(), rect.getMinY()},
                            {rect.getMaxX(), rect.getMaxY()},
                            {rect.getMinX(), rect.getMaxY()}};
    for (const Vec2& corner : corners) {
        draw.vertices.push_back(Vertex{toWindow.apply(corner), {}, color});
    }
}

void addTriangle(TriangleDraw& draw, int first, int second, int third) {
    draw.indices.insert(draw.indices.end(), {first, second, third});
}

}  // namespace

void Placeholder::draw(Renderer& renderer, const Node& node, const AffineTransform& nodeToWindow,
                       const std::string& name) {
    const Size& size = node.getContentSize();
    draw(renderer, node, nodeToWindow, name, Rect(0.0f, 0.0f, size.width, size.height));
}

void Placeholder::draw(Renderer& renderer, const Node& node, const AffineTransform& nodeToWindow,
                       const std::string& name, const Rect& box) {
    std::uint8_t opacity = node.getOpacity();
    float insetX = insetFor(std::hypot(nodeToWindow.a, nodeToWindow.b), box.size.width);
    float insetY = insetFor(std::hypot(nodeToWindow.c, nodeToWindow.d), box.size.height);
    Rect inner(box.origin.x + insetX, box.origin.y + insetY, box.size.width - 2.0f * insetX,
               box.size.height - 2.0f * insetY);

    TriangleDraw shape;
    shape.info = node.drawInfo("Placeholder", name, nodeToWindow);
    shape.vertices.reserve(12);
    shape.indices.reserve(30);
    addCorners(shape, nodeToWindow, box, withOpacity(kOutlineColor, opacity));
    addCorners(shape, nodeToWindow, inner, withOpacity(kOutlineColor, opacity));
    // Vertices 0 to 3 are the outer corners and 4 to 7 the inner ones, in the same order round the
    // box. Each edge is two triangles; edge 3 wraps to corner 0 and gives 3, 0, 4 and 3, 4, 7.
    for (int edge = 0; edge < 4; ++edge) {
        int next = (edge + 1) % 4;
        addTriangle(shape, edge, next, 4 + next);
        addTriangle(shape, edge, 4 + next, 4 + edge);
    }
    // The inner corners go in again as 8 to 11 because colour is stored per vertex and the fill
    // has its own alpha.
    addCorners(shape, nodeToWindow, inner, withOpacity(kFillColor, opacity));
    addTriangle(shape, 8, 9, 10);
    addTriangle(shape, 8, 10, 11);
    renderer.drawTriangles(shape);

    std::string label = shortName(name);
    if (label.empty()) {
        return;
    }
    TextDraw text;
    text.info = shape.info;
    text.text = std::move(label);
    text.fontSize = std::clamp(box.size.height * 0.4f, 1.0f, kLargestFontSize);
    text.box = box.size;
    text.hAlignment = TextHAlignment::Center;
    text.vAlignment = TextVAlignment::Center;
    text.color = withOpacity(kOutlineColor, opacity);
    AffineTransform toBox;
    // The text box carries only a size, so its origin is moved to the box's corner here.
    toBox.tx = box.origin.x;
    toBox.ty = box.origin.y;
    text.nodeToWindow = nodeToWindow.concat(toBox);
    renderer.drawText(text);
}

void Placeholder::reportMissing(const std::string& what, const std::string& name) {
    logOnce("missing " + what + ":" + name, "missing %s '%s', drawing a placeholder", what.c_str(),
            name.c_str());
}

std::string Placeholder::shortName(const std::string& name) {
    std::size_t end = 0;
    for (std::size_t taken = 0; end < name.size() && taken < kLabelLength; ++taken) {
        ++end;
        // Continuation bytes (10xxxxxx) belong to the code point before them.
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return name.substr(0, end);
}

}  // namespace engine

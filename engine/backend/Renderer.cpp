/*
 * Turns a rectangle, an outline or a line given in node points into flat-coloured triangles and
 * passes them to `drawTriangles`. `drawShape` maps the corners to window points first and only
 * then lets `addQuad` and `addBar` build the geometry, so the node's scale does not change the
 * line width. The triangles gather in one member that is emptied at the start of each shape but
 * keeps its capacity.
 */
#include "engine/backend/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Maps 0..1 to 0..255 with rounding: 0.5 gives 127.5, which becomes 128. The negated test also
// sends NaN to 0.
std::uint8_t toByte(float channel) {
    if (!(channel > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

Color4B toColor4B(const Color4F& color) {
    return Color4B{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
}

void addQuad(TriangleDraw& triangles, const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d,
             const Color4B& color) {
    // Indices count from the vertices already present, so several quads can share one list: the
    // second quad starts at 4 and adds 4, 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(triangles.vertices.size());
    for (const Vec2& corner : {a, b, c, d}) {
        triangles.vertices.push_back(Vertex{corner, Vec2(), color});
    }
    triangles.indices.insert(triangles.indices.end(),
                             {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A bar `width` wide centred on the segment, lengthened by `extension` at both ends (shortened when
// negative). Nothing for a segment without length.
void addBar(TriangleDraw& triangles, const Vec2& from, const Vec2& to, float width, float extension,
            const Color4B& color) {
    const Vec2 along = to - from;
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    // Also drops a bar that a negative extension uses up: length 2 with extension -1.5 leaves -1.
    if (!(length > 0.0f) || !std::isfinite(length) || length + 2.0f * extension <= 0.0f) {
        return;
    }
    const Vec2 unit = along * (1.0f / length);
    // The direction turned by 90 degrees, half the width long. A segment along x with width 4 gets
    // (0, 2), so the bar reaches 2 points to either side.
    const Vec2 across = Vec2(-unit.y, unit.x) * (width / 2.0f);
    const Vec2 start = from - unit * extension;
    const Vec2 end = to + unit * extension;
    addQuad(triangles, start + across, end + across, end - across, start - across, color);
}

}  // namespace

void Renderer::setLineWidth(float width) {
    lineWidth_ = (width > 0.0f && std::isfinite(width)) ? width : 1.0f;
}

void Renderer::drawShape(const ShapeDraw& draw) {
    TriangleDraw& triangles = shapeTriangles_;
    triangles.info = draw.info;
    triangles.texture = nullptr;
    triangles.vertices.clear();
    triangles.indices.clear();
    const Color4B color = toColor4B(draw.color);
    const AffineTransform& toWindow = draw.nodeToWindow;
    const Vec2 lowerLeft = toWindow.apply(draw.from);
    // The other two corners are mapped as well, since under a rotation they cannot be worked out
    // from the mapped `from` and `to`.
    const Vec2 lowerRight = toWindow.apply(Vec2(draw.to.x, draw.from.y));
    const Vec2 upperRight = toWindow.apply(draw.to);
    const Vec2 upperLeft = toWindow.apply(Vec2(draw.from.x, draw.to.y));
    const float half = lineWidth_ / 2.0f;
    switch (draw.type) {
        case ShapeType::SolidRect:
            addQuad(triangles, lowerLeft, lowerRight, upperRight, upperLeft, color);
            break;
        case ShapeType::Rect:
            // Bottom and top run over the corners; the sides fit between them.
            addBar(triangles, lowerLeft, lowerRight, lineWidth_, half, color);
            addBar(triangles, upperRight, upperLeft, lineWidth_, half, color);
            // With width 2, an upright side from 0 to 10 covers only 1 to 9, because the bottom
            // bar already fills -1 to 1 and the top bar 9 to 11.
            addBar(triangles, lowerRight, upperRight, lineWidth_, -half, color);
            addBar(triangles, upperLeft, lowerLeft, lineWidth_, -half, color);
            break;
        case ShapeType::Line:
            addBar(triangles, lowerLeft, upperRight, lineWidth_, 0.0f, color);
            break;
    }
    // A line without length adds no indices, so the back end gets no empty draw.
    if (!triangles.indices.empty()) {
        drawTriangles(triangles);
    }
}

}  // namespace engine

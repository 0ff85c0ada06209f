#pragma once

#include <string>

#include "engine/backend/Renderer.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class Node;

// The mark drawn where a picture or frame is missing, so that the gap shows on
// screen instead of silently drawing nothing: a magenta outline with a
// translucent fill over the node's box, and the first letters of its name.
class Placeholder {
public:
    // The box of a sprite whose frame could not be found.
    static constexpr Size kMissingFrameSize{40.0f, 40.0f};
    static constexpr Color4B kOutlineColor{255, 0, 255, 255};
    static constexpr Color4B kFillColor{255, 0, 255, 96};
    // Outline thickness in window points.
    static constexpr float kOutlineWidth = 2.0f;
    static constexpr std::size_t kLabelLength = 3;

    // Draws the mark over the node's content box: one TriangleDraw (outline and fill) and one
    // TextDraw with the name's first letters, both with DrawInfo kind "Placeholder".
    static void draw(Renderer& renderer, const Node& node, const AffineTransform& nodeToWindow,
                     const std::string& name);
    // The same over any box in node space.
    static void draw(Renderer& renderer, const Node& node, const AffineTransform& nodeToWindow,
                     const std::string& name, const Rect& box);
    // Logs "missing <what> '<name>'" once per what and name for the life of the process.
    static void reportMissing(const std::string& what, const std::string& name);
    // The first kLabelLength characters (UTF-8 code points, never a split one).
    static std::string shortName(const std::string& name);
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "tools/assets/Image.h"

namespace assets {

// Draws the frames of effects that no tile set holds: explosions, sparks,
// projectiles, blood, dust, flames, beams and the like, each a style that
// grows, turns or fades over its steps. A style "swing:figure" or
// "spin:figure" moves a figure of the tile set.
class EffectFrames {
public:
    using FigureLookup = std::function<Image(const std::string&)>;

    static bool knowsStyle(const std::string& style);
    // Frame `step` of `steps`; an unknown style draws a plain disc so that nothing is ever missing.
    static Image frame(const std::string& style, Rgba colour, int step, int steps,
                       const FigureLookup& figures);
};

}  // namespace assets

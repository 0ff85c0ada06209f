#pragma once

#include "tools/assets/ActorLayout.h"
#include "tools/assets/Image.h"

namespace assets {

// Draws an actor's frames from its figure: the figure on a 40x40 canvas, feet
// near the bottom, moved, tinted and overlaid by pose. A figure faces right;
// the up facing shows it shaded, as from behind.
class ActorFrames {
public:
    static constexpr int kSize = 40;

    // Frame `step` of `steps` of the pose for the facing.
    static Image frame(const Image& figure, Pose pose, Facing facing, int step, int steps);
};

}  // namespace assets

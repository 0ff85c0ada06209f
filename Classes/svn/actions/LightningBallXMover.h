#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

// A node that carries the Dark Pope's lightning ball sideways: once started it moves itself by a whole
// number of points in one second, frame by frame, and stops at the first frame past the second, which
// may carry it one frame's share beyond.
class LightningBallXMover : public engine::Node {
public:
    static LightningBallXMover* create();

    // Starts from where the node stands.
    void runWithXDist(int distance);
    // One frame of the move.
    void updateX(float dt);

    float getElapsed() const { return elapsed_; }

private:
    LightningBallXMover() = default;

    engine::Vec2 start_;
    int distance_ = 0;
    float elapsed_ = 0.0f;
};

#include "svn/actions/LightningBallXMover.h"

namespace {

constexpr float kMoveSeconds = 1.0f;

}  // namespace

LightningBallXMover* LightningBallXMover::create() {
    auto* mover = new LightningBallXMover();
    mover->init();
    mover->autorelease();
    return mover;
}

void LightningBallXMover::runWithXDist(int distance) {
    elapsed_ = 0.0f;
    distance_ = distance;
    start_ = getPosition();
    schedule(engine::scheduleSelector(&LightningBallXMover::updateX));
}

void LightningBallXMover::updateX(float dt) {
    elapsed_ += dt;
    setPosition(start_.x + elapsed_ * static_cast<float>(distance_), start_.y);
    if (elapsed_ > kMoveSeconds) {
        unschedule(engine::scheduleSelector(&LightningBallXMover::updateX));
    }
}

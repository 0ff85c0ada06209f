/*
 * Fixes both end angles when the action starts and interpolates between them on each update.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* rotate = new RotateBy();
    rotate->initWithDuration(duration);
    rotate->degrees_ = degrees;
    rotate->autorelease();
    return rotate;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The sum is not wrapped: 350 plus 20 ends at 370, and a turn of 720 runs through two full
    // circles.
    end_ = start_ + degrees_;
}

void RotateBy::update(float time) {
    target_->setRotation(lerp(start_, end_, time));
}

FiniteTimeAction* RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

}  // namespace engine

#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* rotate = new RotateTo();
    rotate->initWithDuration(duration);
    rotate->destination_ = degrees;
    rotate->autorelease();
    return rotate;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    turn_ = std::remainder(destination_ - start_, 360.0f);
}

void RotateTo::update(float time) {
    // On the way the angle may run past 360 or below 0; the last update lands on the asked value.
    target_->setRotation(time >= 1.0f ? destination_ : start_ + turn_ * time);
}

}  // namespace engine

#include "engine/actions/JumpBy.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    auto* jump = new JumpBy();
    jump->initWithDuration(duration);
    jump->delta_ = delta;
    jump->height_ = height;
    jump->jumps_ = jumps;
    jump->autorelease();
    return jump;
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
}

void JumpBy::update(float time) {
    // Each hop is a parabola over its share of the time, back on the straight line at its end.
    float hop = std::fmod(time * static_cast<float>(jumps_), 1.0f);
    float lift = height_ * 4.0f * hop * (1.0f - hop);
    Vec2 position = lerp(start_, end_, time);
    target_->setPosition(position.x, position.y + lift);
}

FiniteTimeAction* JumpBy::reverse() const {
    return create(duration_, Vec2() - delta_, height_, jumps_);
}

}  // namespace engine

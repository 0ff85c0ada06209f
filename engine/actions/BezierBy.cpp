/*
 * Moves a node along a cubic curve. The offsets given at creation become absolute points at each
 * start, and each update sets the position from those alone, overwriting moves made by others
 * meanwhile.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace engine {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* bezier = new BezierBy();
    bezier->initWithDuration(duration, config);
    bezier->autorelease();
    return bezier;
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    config_ = config;
    return ActionInterval::initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    points_ = {start_ + config_.controlPoint1, start_ + config_.controlPoint2, start_ + config_.endPosition};
}

void BezierBy::update(float time) {
    // Bernstein weights: at 0 only the start counts and at 1 only the end, so both are met exactly.
    float rest = 1.0f - time;
    // At progress 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
    Vec2 point = start_ * (rest * rest * rest) + points_.controlPoint1 * (3.0f * rest * rest * time) +
                 points_.controlPoint2 * (3.0f * rest * time * time) +
                 points_.endPosition * (time * time * time);
    target_->setPosition(point);
}

FiniteTimeAction* BezierBy::reverse() const {
    const Vec2& end = config_.endPosition;
    // The control points swap and all offsets are measured from the old end: on one axis, 1, 4 and
    // 6 become -2, -5 and -6.
    return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, Vec2() - end});
}

}  // namespace engine

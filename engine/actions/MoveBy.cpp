/*
 * Reads the node's position once, when the action starts, and derives the end point from it. Each
 * update then sets an absolute position between the two, so a position set by other code during
 * the move is overwritten.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* move = new MoveBy();
    move->initWithDuration(duration, delta);
    move->autorelease();
    return move;
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    delta_ = delta;
    return ActionInterval::initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    end_ = start_ + delta_;
}

void MoveBy::update(float time) {
    target_->setPosition(lerp(start_, end_, time));
}

FiniteTimeAction* MoveBy::reverse() const {
    return create(duration_, Vec2() - delta_);
}

}  // namespace engine

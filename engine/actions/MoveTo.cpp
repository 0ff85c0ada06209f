/*
 * Turns an absolute destination into the start, offset and end that the inherited update
 * interpolates.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* move = new MoveTo();
    move->initWithDuration(duration, Vec2());
    move->destination_ = position;
    move->autorelease();
    return move;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = destination_ - start_;
    // Assigned directly, because start_ + delta_ could miss the destination by a rounding error.
    end_ = destination_;
}

}  // namespace engine

/*
 * Hands the inner action the complement of its own progress over the same duration. Start and stop
 * are passed on too, so the inner action has its target before the first update.
 */
#include "engine/actions/ReverseTime.h"

#include "engine/base/Log.h"

namespace engine {

ReverseTime* ReverseTime::create(FiniteTimeAction* action) {
    if (action == nullptr) {
        log("ReverseTime: no action to reverse");
        return nullptr;
    }
    auto* reverse = new ReverseTime();
    reverse->inner_ = action;
    reverse->initWithDuration(action->getDuration());
    reverse->autorelease();
    return reverse;
}

void ReverseTime::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ReverseTime::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float time) {
    // Progress 0.25 shows the inner action at 0.75, and the last update at 1 takes it to 0.
    inner_->update(1.0f - time);
}

FiniteTimeAction* ReverseTime::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed != nullptr ? create(reversed) : nullptr;
}

}  // namespace engine

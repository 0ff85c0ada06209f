/*
 * Turns frame time into progress for scene actions: step receives the seconds passed and hands
 * update a value from 0 to 1, at once 1 for instant actions. Starting an action sets it back to
 * its beginning.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(duration, 0.0f);
    elapsed_ = 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0f;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // Rounding can leave the sum of many frames just short of the duration; within kEndSlack it
    // counts as the end.
    if (elapsed_ < duration_ && elapsed_ >= duration_ - kEndSlack) {
        elapsed_ = duration_;
    }
    // A zero duration would divide by zero, so it counts as finished.
    float progress = duration_ > 0.0f ? elapsed_ / duration_ : 1.0f;
    update(std::clamp(progress, 0.0f, 1.0f));
}

}  // namespace engine

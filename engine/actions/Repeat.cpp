/*
 * Maps the repeat's progress onto a number of finished rounds plus a fraction of the current one,
 * and drives the inner action with both. After a start, ended_ below times_ means that a round is
 * open and still owed a stop; ended_ equal to times_ means that none is. Both update and stop rely
 * on this.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    if (!repeat->initWithAction(action, times)) {
        delete repeat;
        return nullptr;
    }
    repeat->autorelease();
    return repeat;
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned times) {
    if (action == nullptr) {
        log("Repeat: no action to repeat");
        return false;
    }
    inner_ = action;
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ended_ = 0;
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::stop() {
    if (ended_ < times_) {
        // Closes the count before the inner stop, so a repeated call does not stop the inner
        // action twice.
        ended_ = times_;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float time) {
    if (times_ == 0) {
        return;
    }
    // In double, so that even the largest count is exact: progress 1 makes `rounds` the whole count.
    double rounds = static_cast<double>(std::clamp(time, 0.0f, 1.0f)) * times_;
    unsigned due = std::min(times_, static_cast<unsigned>(rounds));
    while (ended_ < due) {
        inner_->update(1.0f);
        // A callback in that update may have stopped this repeat, and with it the round.
        if (target_ == nullptr) {
            return;
        }
        ++ended_;
        inner_->stop();
        if (ended_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (ended_ < times_) {
        // With 3 rounds and progress 0.5, rounds is 1.5: the loop has ended one round, and the
        // next is shown at 0.5.
        inner_->update(std::clamp(static_cast<float>(rounds - ended_), 0.0f, 1.0f));
    }
}

FiniteTimeAction* Repeat::reverse() const {
    FiniteTimeAction* reversed = inner_->reverse();
    return reversed != nullptr ? create(reversed, times_) : nullptr;
}

}  // namespace engine

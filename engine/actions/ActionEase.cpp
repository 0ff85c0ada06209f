/*
 * Keeps the clock for a wrapped interval action, which is started, updated and stopped from here
 * but never stepped, so its own elapsed time plays no part.
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace engine {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (action == nullptr) {
        log("Ease: no action to ease");
        return false;
    }
    inner_ = action;
    // Taken once: a later setDuration on the inner action does not change the ease.
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float time) {
    inner_->update(ease(time));
}

ActionInterval* ActionEase::reversedInner() const {
    return dynamic_cast<ActionInterval*>(inner_->reverse());
}

}  // namespace engine

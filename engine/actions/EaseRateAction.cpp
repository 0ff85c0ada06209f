/*
 * Checks and stores the rate for the power curves before handing the action on.
 */
#include "engine/actions/EaseRateAction.h"

#include "engine/base/Log.h"

namespace engine {

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // Negated so that NaN is refused too.
    if (!(rate > 0.0f)) {
        log("Ease: the rate must be positive, got %g", static_cast<double>(rate));
        return false;
    }
    rate_ = rate;
    return ActionEase::initWithAction(action);
}

}  // namespace engine

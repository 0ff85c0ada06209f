/*
 * Bends progress by a power curve and reverses into an EaseOut of the same rate.
 */
#include "engine/actions/EaseIn.h"

#include <cmath>

#include "engine/actions/EaseOut.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new EaseIn();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseIn::ease(float time) const {
    // At rate 2, progress 0.5 gives 0.25; rate 1 leaves progress unchanged.
    return std::pow(time, rate_);
}

FiniteTimeAction* EaseIn::reverse() const {
    ActionInterval* reversed = reversedInner();
    return reversed != nullptr ? EaseOut::create(reversed, rate_) : nullptr;
}

}  // namespace engine

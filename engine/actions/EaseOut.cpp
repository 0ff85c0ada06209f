/*
 * Applies the inverse of EaseIn's curve and reverses into an EaseIn of the same rate.
 */
#include "engine/actions/EaseOut.h"

#include <cmath>

#include "engine/actions/EaseIn.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseOut();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseOut::ease(float time) const {
    // At rate 2, progress 0.25 gives 0.5. The rate check at creation rules out dividing by zero.
    return std::pow(time, 1.0f / rate_);
}

FiniteTimeAction* EaseOut::reverse() const {
    ActionInterval* reversed = reversedInner();
    return reversed != nullptr ? EaseIn::create(reversed, rate_) : nullptr;
}

}  // namespace engine

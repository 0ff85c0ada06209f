/*
 * Joins two power curves at the middle, each covering half of the progress.
 */
#include "engine/actions/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new EaseInOut();
    if (!ease->initWithAction(action, rate)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseInOut::ease(float time) const {
    float doubled = time * 2.0f;
    if (doubled < 1.0f) {
        return 0.5f * std::pow(doubled, rate_);
    }
    // The first half turned around: at rate 2, progress 0.25 gives 0.125 and 0.75 gives 0.875.
    return 1.0f - 0.5f * std::pow(2.0f - doubled, rate_);
}

FiniteTimeAction* EaseInOut::reverse() const {
    ActionInterval* reversed = reversedInner();
    // That symmetry lets the same curve serve the reverse.
    return reversed != nullptr ? EaseInOut::create(reversed, rate_) : nullptr;
}

}  // namespace engine

/*
 * Eases along half a cosine wave and serves as its own reverse.
 */
#include "engine/actions/EaseSineInOut.h"

#include <cmath>
#include <numbers>

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* ease = new EaseSineInOut();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseSineInOut::ease(float time) const {
    // The cosine runs from 1 to -1, so halving the difference gives 0 to 1; progress 0.25 gives
    // about 0.146.
    return 0.5f * (1.0f - std::cos(time * std::numbers::pi_v<float>));
}

FiniteTimeAction* EaseSineInOut::reverse() const {
    ActionInterval* reversed = reversedInner();
    return reversed != nullptr ? EaseSineInOut::create(reversed) : nullptr;
}

}  // namespace engine

/*
 * Eases along a quarter sine wave, paired with EaseSineIn for the reverse.
 */
#include "engine/actions/EaseSineOut.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseSineIn.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* ease = new EaseSineOut();
    if (!ease->initWithAction(action)) {
        // Not yet autoreleased here, so the failed ease is deleted directly.
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseSineOut::ease(float time) const {
    // Progress 0.5 gives about 0.707, so most of the change comes early.
    return std::sin(time * std::numbers::pi_v<float> * 0.5f);
}

FiniteTimeAction* EaseSineOut::reverse() const {
    ActionInterval* reversed = reversedInner();
    return reversed != nullptr ? EaseSineIn::create(reversed) : nullptr;
}

}  // namespace engine

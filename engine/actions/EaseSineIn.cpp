/*
 * Eases along a quarter cosine wave, paired with EaseSineOut for the reverse.
 */
#include "engine/actions/EaseSineIn.h"

#include <cmath>
#include <numbers>

#include "engine/actions/EaseSineOut.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* ease = new EaseSineIn();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}

float EaseSineIn::ease(float time) const {
    // Progress 0.5 gives about 0.293.
    return 1.0f - std::cos(time * std::numbers::pi_v<float> * 0.5f);
}

FiniteTimeAction* EaseSineIn::reverse() const {
    ActionInterval* reversed = reversedInner();
    // One minus this curve's sine partner equals this curve at the remaining progress, so the
    // reverse retraces the same values.
    return reversed != nullptr ? EaseSineOut::create(reversed) : nullptr;
}

}  // namespace engine

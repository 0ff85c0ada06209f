/*
 * Builds a plain wait, whose reverse is simply a new wait of equal duration.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* delay = new DelayTime();
    delay->initWithDuration(duration);
    delay->autorelease();
    return delay;
}

FiniteTimeAction* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace engine

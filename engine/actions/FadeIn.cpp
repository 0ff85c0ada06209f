/*
 * Sets up a FadeTo with both ends fixed.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    auto* fade = new FadeIn();
    // The goal comes first, then the start opacity.
    fade->initWithDuration(duration, 255, 0);
    fade->autorelease();
    return fade;
}

FiniteTimeAction* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace engine

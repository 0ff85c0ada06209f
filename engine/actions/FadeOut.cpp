/*
 * Sets up a FadeTo with both ends fixed, mirroring FadeIn.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    auto* fade = new FadeOut();
    // Goal 0 first, then start 255.
    fade->initWithDuration(duration, 0, 255);
    fade->autorelease();
    return fade;
}

FiniteTimeAction* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine

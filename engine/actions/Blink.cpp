/*
 * Works out visibility from progress alone, restoring at the stop what was saved at the start.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned blinks) {
    auto* blink = new Blink();
    blink->initWithDuration(duration);
    blink->blinks_ = blinks;
    blink->autorelease();
    return blink;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::stop() {
    if (target_ != nullptr) {
        target_->setVisible(wasVisible_);
    }
    ActionInterval::stop();
}

void Blink::update(float time) {
    // Zero blinks would otherwise give 0 below and keep the node hidden.
    if (blinks_ == 0) {
        return;
    }
    // With 2 blinks, progress 0.3 gives 0.6, shown; progress 1 gives 0, hidden until the stop.
    float intoBlink = std::fmod(time * static_cast<float>(blinks_), 1.0f);
    target_->setVisible(intoBlink >= 0.5f);
}

}  // namespace engine

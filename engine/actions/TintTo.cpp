/*
 * Interpolates each colour channel separately, from the colour read at the start to to_.
 */
#include "engine/actions/TintTo.h"

#include "engine/scene/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* tint = new TintTo();
    tint->initWithDuration(duration, color);
    tint->autorelease();
    return tint;
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    // Set at creation and left alone by this class's startWithTarget, so it serves every run;
    // TintBy recomputes it after each start.
    to_ = color;
    return ActionInterval::initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float time) {
    target_->setColor({lerp(from_.r, to_.r, time), lerp(from_.g, to_.g, time), lerp(from_.b, to_.b, time)});
}

}  // namespace engine

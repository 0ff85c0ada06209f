/*
 * Settles the start opacity when the action starts, then blends from it to the goal at each
 * update.
 */
#include "engine/actions/FadeTo.h"

#include "engine/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    auto* fade = new FadeTo();
    fade->initWithDuration(duration, opacity);
    fade->autorelease();
    return fade;
}

bool FadeTo::initWithDuration(float duration, std::uint8_t opacity, std::optional<std::uint8_t> from) {
    fixedFrom_ = from;
    to_ = opacity;
    return ActionInterval::initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without a fixed start, a rerun fades from the opacity the node then has.
    from_ = fixedFrom_.value_or(target->getOpacity());
}

void FadeTo::update(float time) {
    // From 255 to 0, progress 0.5 gives 127.5, rounded to 128.
    target_->setOpacity(lerp(from_, to_, time));
}

}  // namespace engine

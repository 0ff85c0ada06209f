/*
 * Looks up named animations in a set and turns them into a sprite, an action or a length, with one
 * shared lookup that treats a missing set like a missing animation.
 */
#include "svn/effects/EffectSprites.h"

#include "engine/actions/Animate.h"
#include "svn/core/VTLAnimationSet.h"

namespace {

engine::Animation* animationOf(VTLAnimationSet* animations, const std::string& animationName) {
    return animations != nullptr ? animations->getAnimation(animationName) : nullptr;
}

}  // namespace

engine::Sprite* spriteShowingFirstFrame(const std::string& file, VTLAnimationSet* animations,
                                        const std::string& animationName) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    engine::Animation* animation = animationOf(animations, animationName);
    // An animation without frames counts as missing here, since taking the front of an empty list
    // is undefined; the sprite then keeps the whole picture.
    if (animation != nullptr && !animation->getFrames().empty()) {
        sprite->setDisplayFrame(animation->getFrames().front().spriteFrame.get());
    }
    return sprite;
}

engine::FiniteTimeAction* animateOnce(VTLAnimationSet* animations, const std::string& animationName) {
    engine::Animation* animation = animationOf(animations, animationName);
    // The result can be null, so callers must test it before building a sequence from it.
    return animation != nullptr ? engine::Animate::create(animation) : nullptr;
}

float animationDuration(VTLAnimationSet* animations, const std::string& animationName) {
    engine::Animation* animation = animationOf(animations, animationName);
    return animation != nullptr ? animation->getDuration() : 0.0f;
}

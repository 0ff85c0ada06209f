/*
 * Builds a list of frames with their delays and keeps a running total of the units, from which the
 * length of one pass is computed. Values are clamped as they are stored, so durations are never
 * negative and there is at least one loop.
 */
#include "engine/scene/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    animation->setDelayPerUnit(delayPerUnit);
    animation->setLoops(loops);
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    addSpriteFrame(frame, 1.0f);
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (frame == nullptr) {
        VTL_ASSERT(frame != nullptr);
        return;
    }
    // The comparison is false for NaN too, which therefore becomes 0. Frames of 1 and 2 units at
    // 0.1 seconds per unit last 0.3 seconds in all.
    float units = delayUnits > 0.0f ? delayUnits : 0.0f;
    frames_.push_back(AnimationFrame{frame, units});
    totalDelayUnits_ += units;
}

const AnimationFrame* Animation::getFrame(std::size_t index) const {
    // Adding another frame can move the vector and leave this pointer dangling.
    return index < frames_.size() ? &frames_[index] : nullptr;
}

void Animation::setDelayPerUnit(float seconds) {
    delayPerUnit_ = seconds > 0.0f ? seconds : 0.0f;
}

void Animation::setLoops(unsigned loops) {
    loops_ = std::max(loops, 1u);
}

}  // namespace engine

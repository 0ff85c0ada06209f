#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Steps of a fixed frame time add up with rounding errors; a frame whose start is within this many
// delay units of the current time counts as started, so that a frame due on a step boundary shows
// on that step.
constexpr float kStartTolerance = 1e-4f;

}  // namespace

Animate* Animate::create(Animation* animation) {
    auto* animate = new Animate();
    if (!animate->initWithAnimation(animation)) {
        delete animate;
        return nullptr;
    }
    animate->autorelease();
    return animate;
}

bool Animate::initWithAnimation(Animation* animation) {
    if (animation == nullptr) {
        VTL_ASSERT(animation != nullptr);
        return false;
    }
    animation_ = animation;
    float start = 0.0f;
    for (const AnimationFrame& frame : animation->getFrames()) {
        frameStarts_.push_back(start);
        start += frame.delayUnits;
    }
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    VTL_ASSERT(sprite_ != nullptr);
    originalFrame_ = sprite_ != nullptr ? sprite_->getDisplayFrame() : nullptr;
    shownIndex_ = -1;
}

void Animate::stop() {
    if (sprite_ != nullptr && originalFrame_ && animation_->getRestoreOriginalFrame()) {
        sprite_->setDisplayFrame(originalFrame_);
    }
    sprite_ = nullptr;
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float time) {
    if (sprite_ == nullptr || frameStarts_.empty()) {
        return;
    }
    float loops = static_cast<float>(animation_->getLoops());
    float unitsPerPass = animation_->getTotalDelayUnits();
    float units = std::clamp(time, 0.0f, 1.0f) * loops * unitsPerPass;
    float pass = 0.0f;
    if (unitsPerPass > 0.0f) {
        // The end of the last pass shows its last frame rather than the start of a pass past the end.
        pass = std::min(std::floor((units + kStartTolerance) / unitsPerPass), loops - 1.0f);
    }
    int index = frameIndexAt(units - pass * unitsPerPass);
    if (index == shownIndex_) {
        return;
    }
    shownIndex_ = index;
    sprite_->setDisplayFrame(animation_->getFrame(static_cast<std::size_t>(index))->spriteFrame);
}

int Animate::frameIndexAt(float unitsIntoPass) const {
    auto after = std::upper_bound(frameStarts_.begin(), frameStarts_.end(), unitsIntoPass + kStartTolerance);
    return std::max(static_cast<int>(after - frameStarts_.begin()) - 1, 0);
}

FiniteTimeAction* Animate::reverse() const {
    Animation* reversed = Animation::create();
    const std::vector<AnimationFrame>& frames = animation_->getFrames();
    for (auto frame = frames.rbegin(); frame != frames.rend(); ++frame) {
        reversed->addSpriteFrame(frame->spriteFrame, frame->delayUnits);
    }
    reversed->setDelayPerUnit(animation_->getDelayPerUnit());
    reversed->setLoops(animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return Animate::create(reversed);
}

}  // namespace engine

#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// One step of a frame animation: the frame, shown for `delayUnits` units of the animation's delay.
struct AnimationFrame {
    RefPtr<SpriteFrame> spriteFrame;
    float delayUnits = 1.0f;
};

// Sprite frames played in order, each for its delay units times the delay
// per unit, `loops` times over.
class Animation : public Ref {
public:
    static Animation* create();
    // Each frame one unit long. None entries are skipped with an assertion line.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);

    // Appends a frame of one unit, or of `delayUnits` (negative counts as none).
    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrame(SpriteFrame* frame, float delayUnits);
    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    // None when out of range.
    const AnimationFrame* getFrame(std::size_t index) const;

    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds);
    float getTotalDelayUnits() const { return totalDelayUnits_; }
    // One pass in seconds: the total units times the delay per unit.
    float getDuration() const { return totalDelayUnits_ * delayPerUnit_; }
    // 1 plays once; 0 counts as 1.
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops);
    // Whether an Animate puts the sprite's frame from before it back when it stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

private:
    Animation() = default;

    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0.0f;
    float totalDelayUnits_ = 0.0f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine

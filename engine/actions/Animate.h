#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite;

// Plays an animation on a sprite: at each step it shows the frame whose time
// has come. The duration is the animation's, times its loops, as it was when
// the action was made. Progress run backwards (1 to 0) shows the frames in
// reverse order. When the animation asks for it, the sprite gets its frame
// from before the start back at the stop.
class Animate : public ActionInterval {
public:
    // None for an animation of none.
    static Animate* create(Animation* animation);

    Animation* getAnimation() const { return animation_.get(); }
    // The index of the frame last shown, -1 before the first.
    int getCurrentFrameIndex() const { return shownIndex_; }

    // A target that is not a sprite is refused with an assertion line and nothing is shown.
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    // The same frames, each with its delay, in reverse order.
    FiniteTimeAction* reverse() const override;

private:
    Animate() = default;
    bool initWithAnimation(Animation* animation);
    int frameIndexAt(float unitsIntoPass) const;

    RefPtr<Animation> animation_;
    // Where each frame starts within one pass, in delay units.
    std::vector<float> frameStarts_;
    RefPtr<SpriteFrame> originalFrame_;
    // The target as a sprite; the action manager keeps it alive while this runs.
    Sprite* sprite_ = nullptr;
    int shownIndex_ = -1;
};

}  // namespace engine

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"

// A player's class coin: it flips when the player has decided the turn and flips back when a new turn
// begins. The animations are "flip-<class>" and "unflip-<class>" of the coin animation set; without
// them (no animation file, or no class) the coin only stops what it was playing.
class MultiplayerCoin : public engine::Node {
public:
    static MultiplayerCoin* create(PlayerClass playerClass);

    void setPlayerClass(PlayerClass playerClass);
    // True plays the unflip animation once (undecided), false the flip animation once (decided); either
    // stops the other first.
    void toggle(bool undecided);

    engine::Sprite* getSprite() const { return sprite_.get(); }
    engine::Animation* getFlipAnimation() const { return flipAnimation_.get(); }
    engine::Animation* getUnflipAnimation() const { return unflipAnimation_.get(); }

private:
    MultiplayerCoin() = default;
    bool initWithPlayerClass(PlayerClass playerClass);

    engine::RefPtr<engine::Animation> flipAnimation_;
    engine::RefPtr<engine::Animation> unflipAnimation_;
    engine::RefPtr<engine::Sprite> sprite_;
};

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Crusader's hammer blow at an adjacent foe: magic damage of 0.8 x strength (10 for anyone but a
// player) that knocks the foe back level to 2 x level + 1 cells, or, when the foe has nowhere to go,
// hits far harder as a critical blow. Expects two reports: the blow's and its own.
class WhackOfGlory : public TurnAction {
public:
    static WhackOfGlory* create(Actor* actor, TurnActionModel* model);

    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    float utilityOfExecution() override;

    // Turns toward the target and pays.
    void commonSetup();
    void hammerImpact();

    engine::Sprite* getEffectSprite() const { return effectSprite_.get(); }

protected:
    friend class TurnAction;
    WhackOfGlory();

private:
    engine::RefPtr<engine::Sprite> effectSprite_;
    engine::RefPtr<VTLAnimationSet> whackAnimations_;
};

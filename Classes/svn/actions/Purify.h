#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Wizard's "Purify": a purple flash, healing over six turns that grows with the skill's level,
// and every debuff on the caster taken away.
class Purify : public TurnAction {
public:
    static Purify* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Shows the flash on the caster and pays.
    void commonSetup();
    // The healing (21), one 23 for each debuff the caster carries now, then 17 and 20.
    void castFinished();

private:
    friend class TurnAction;
    Purify();

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> flash_;
};

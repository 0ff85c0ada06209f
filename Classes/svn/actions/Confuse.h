#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Wizard's "Confuse": the actor on an enemy cell within range forgets its target and changes side
// for 8 turns, shown by the confusion effect over its head.
class Confuse : public TurnAction {
public:
    static Confuse* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, faces the target cell and plays the spell's sound.
    void commonSetup();
    // The team shift on whoever stands on the target cell now, then 17 and 20.
    void castFinished();

private:
    friend class TurnAction;
    Confuse();

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> effect_;
};

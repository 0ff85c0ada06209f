#pragma once

#include "svn/loop/TurnAction.h"

// The Bruiser's "Scales": a roar, then scale armour that softens the next blows. It costs energy
// only; the skill menu checks the belly.
class ScaleArmor : public TurnAction {
public:
    static ScaleArmor* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    // Hands the caster fresh scale armour, then 20.
    void castFinished();

private:
    friend class TurnAction;
    ScaleArmor() = default;
};

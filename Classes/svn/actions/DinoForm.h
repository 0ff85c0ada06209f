#pragma once

#include "svn/loop/TurnAction.h"

// The Bruiser's "Dino Form": for its turns he becomes a dinosaur. It costs energy only; the skill
// menu checks the belly.
class DinoForm : public TurnAction {
public:
    static DinoForm* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    // Hands the caster a fresh Dino Form, then 20.
    void transform();

private:
    friend class TurnAction;
    DinoForm() = default;
};

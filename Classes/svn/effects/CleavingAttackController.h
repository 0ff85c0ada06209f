#pragma once

#include "svn/effects/CleavingAttackModel.h"
#include "svn/effects/StatBuffController.h"

class CleavingAttackController : public StatBuffController {
public:
    CleavingAttackController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static CleavingAttackController* createCleavingAttackController(Actor* actor, engine::Array* models);
};

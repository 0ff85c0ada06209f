#pragma once

#include "svn/effects/ShieldMasteryModel.h"
#include "svn/effects/StatBuffController.h"

class ShieldMasteryController : public StatBuffController {
public:
    ShieldMasteryController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static ShieldMasteryController* createShieldMasteryController(Actor* actor, engine::Array* models);
};

#pragma once

#include "svn/effects/RegenBuffController.h"
#include "svn/effects/WandMasteryModel.h"

class WandMasteryController : public RegenBuffController {
public:
    WandMasteryController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static WandMasteryController* createWandMasteryController(Actor* actor, engine::Array* models);
};

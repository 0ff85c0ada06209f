#pragma once

#include "svn/effects/FairyBlessingModel.h"
#include "svn/effects/StatBuffController.h"

class FairyBlessingController : public StatBuffController {
public:
    FairyBlessingController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static FairyBlessingController* createFairyBlessingController(Actor* actor, engine::Array* models);
};

#pragma once

#include "svn/effects/PowerChewModel.h"
#include "svn/effects/StatBuffController.h"

class PowerChewController : public StatBuffController {
public:
    PowerChewController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static PowerChewController* createPowerChewController(Actor* actor, engine::Array* models);
};

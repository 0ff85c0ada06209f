#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/EnergyUpModel.h"

class EnergyUpController : public BuffController {
public:
    EnergyUpController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static EnergyUpController* createEnergyUpController(Actor* actor, engine::Array* models);
};

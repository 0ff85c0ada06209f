#pragma once

#include "svn/effects/HeavyArmamentsModel.h"
#include "svn/effects/StatBuffController.h"

class HeavyArmamentsController : public StatBuffController {
public:
    HeavyArmamentsController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static HeavyArmamentsController* createHeavyArmamentsController(Actor* actor, engine::Array* models);
};

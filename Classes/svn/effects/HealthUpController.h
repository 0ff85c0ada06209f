#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/HealthUpModel.h"

class HealthUpController : public BuffController {
public:
    HealthUpController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static HealthUpController* createHealthUpController(Actor* actor, engine::Array* models);
};

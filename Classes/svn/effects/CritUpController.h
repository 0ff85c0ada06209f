#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/CritUpModel.h"

class CritUpController : public BuffController {
public:
    CritUpController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static CritUpController* createCritUpController(Actor* actor, engine::Array* models);
};

#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/LifeSpanModel.h"

class LifeSpanController : public BuffController {
public:
    LifeSpanController() = default;

    // A fresh controller whose model ends its actor after `turns` action ends.
    static LifeSpanController* createLifeSpanController(int turns);
    // Restore.
    static LifeSpanController* createLifeSpanController(Actor* actor, engine::Array* models);
};

/*
 * Declares a controller that adds only two factories to BuffController, so messages and ticks are
 * handled by the base.
 */
#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/SlowBuffModel.h"

class SlowBuffController : public BuffController {
public:
    SlowBuffController() = default;

    static SlowBuffController* createSlowBuffController(float fraction, int dur, _stackType stackType);
    // Restore.
    static SlowBuffController* createSlowBuffController(engine::Array* models, Actor* actor);
};

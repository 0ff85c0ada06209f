/*
 * Adds only a restoring factory to the base controller, whose message handling it inherits
 * unchanged.
 */
#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/RegenBuffModel.h"

class RegenBuffController : public BuffController {
public:
    RegenBuffController() = default;

    // Restore.
    static RegenBuffController* createRegenBuffController(engine::Array* models, Actor* actor);
};

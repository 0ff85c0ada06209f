#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/MartyrinModel.h"

// The Martyrin aura's controller; the model does the pacifying at its action ends.
class MartyrinController : public BuffController {
public:
    MartyrinController() = default;

    // A fresh controller holding one aura of that many turns.
    static MartyrinController* createMartyrinController(int turns);
    // Restored from the actor and its saved models.
    static MartyrinController* createMartyrinController(Actor* actor, engine::Array* models);
};

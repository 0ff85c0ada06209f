#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/FireStepModel.h"

// The Fire Step trait's controller; the model lays the fire at its action ends.
class FireStepController : public BuffController {
public:
    FireStepController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static FireStepController* createFireStepController(Actor* actor = nullptr,
                                                        engine::Array* models = nullptr);
};

#pragma once

#include "svn/effects/BuffController.h"

// The buff controller of a familiar's behaviour models; it adds nothing to the base.
class FamiliarBehaviourController : public BuffController {
public:
    FamiliarBehaviourController() = default;

    // With an actor: the restore of its saved models. Without: a fresh controller holding one new model.
    static FamiliarBehaviourController* createFamiliarBehaviourController(Actor* actor,
                                                                          engine::Array* models);
};

#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/HungerModel.h"

// Shows and takes away the hunger icon as the belly changes.
class HungerController : public BuffController {
public:
    HungerController() = default;

    // Restore.
    static HungerController* createHungerController(Actor* actor, engine::Array* models);

    // The base's handling, then the icon follows the model's.
    void updateWithMessage(VTLMessage* message) override;
};

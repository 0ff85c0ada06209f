#pragma once

#include "svn/effects/BloodBaskModel.h"
#include "svn/effects/BuffController.h"

// Hands each bleeding blow of its player (58) to its Blood Bask models.
class BloodBaskController : public BuffController {
public:
    BloodBaskController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static BloodBaskController* createBloodBaskController(Actor* actor = nullptr,
                                                          engine::Array* models = nullptr);

    // The base's 20, then 58.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void actorBled(VTLMessage* message);
};

#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/FaithModel.h"

// Watches every blow (25) for the Crusader's combat: a blow from his cell or at him, hit or miss, gives
// his Faith models their full count of action ends again.
class FaithController : public BuffController {
public:
    FaithController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static FaithController* createFaithController(Actor* actor = nullptr, engine::Array* models = nullptr);

    // The base's 20, then 25.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void attackConnected(VTLMessage* message);
};

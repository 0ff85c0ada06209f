#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/ScaleArmorModel.h"

// Lowers every blow (25) on its actor through its scale armour models. It hears each blow before the
// actor's own controller resolves it, even when the armour was cast after that controller registered.
class ScaleArmorController : public BuffController {
public:
    ScaleArmorController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static ScaleArmorController* createScaleArmorController(Actor* actor = nullptr,
                                                            engine::Array* models = nullptr);

    // The base's 20, then 25.
    void initializeDefaultRegistry() override;
    // Registers as the base does and, when that registered it, hears 25 before every normal receiver.
    void registerForMessages() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void attackConnected(VTLMessage* message);
};

#pragma once

#include "svn/effects/AuraSiphonModel.h"
#include "svn/effects/BuffController.h"

// Hands its player's melee killing blows (26) to its Aura Siphon models: a blow of a melee weapon that
// left a defender with at most one life at 0 health or less.
class AuraSiphonController : public BuffController {
public:
    AuraSiphonController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static AuraSiphonController* createAuraSiphonController(Actor* actor = nullptr,
                                                            engine::Array* models = nullptr);

    // The base's 20, then 26.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void damageDealt(VTLMessage* message);
};

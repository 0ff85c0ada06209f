#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/QuickStepModel.h"

// Tells its Quick Step models what its player decided to do (18) and when the turn ended (32).
class QuickStepController : public BuffController {
public:
    QuickStepController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static QuickStepController* createQuickStepController(Actor* actor = nullptr,
                                                          engine::Array* models = nullptr);

    // The base's 20, then 18 and 32.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void playerTurnDecided(VTLMessage* message);
    void turnEnded();
};

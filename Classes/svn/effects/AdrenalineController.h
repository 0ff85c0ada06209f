#pragma once

#include "svn/effects/AdrenalineModel.h"
#include "svn/effects/BuffController.h"

// Credits the Adrenaline models of its player with every death (35) whose last attacker was the
// player, whatever ended the life in the end.
class AdrenalineController : public BuffController {
public:
    AdrenalineController() = default;

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static AdrenalineController* createAdrenalineController(Actor* actor = nullptr,
                                                            engine::Array* models = nullptr);

    // The base's 20, then 35.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void actorDied(VTLMessage* message);
};

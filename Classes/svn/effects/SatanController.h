#pragma once

#include "svn/effects/BuffController.h"

class SatanModel;

// Runs Satan's script model on the bus: his own death ends the run, and every hurt a player's side
// takes (26 with a team-1 defender) from anyone but Satan sends a healing orb of a quarter of the
// damage to him. Every message then also goes to the base's countdown. Built through the restore path
// for a new level and a loaded one alike.
class SatanController : public BuffController {
public:
    SatanController() = default;

    // With an actor, the restore of its saved models; without, a fresh controller with a new model.
    static SatanController* createSatanController(Actor* actor, engine::Array* models);

    // The base's 20, then 35 and 26.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    // The level set-up of each model.
    void initializeGraphicsOnActor() override;

private:
    template <typename Step>
    void forEachModel(Step step);
    void damageDealt(VTLMessage* message);
};

#pragma once

#include "svn/effects/BuffController.h"

// The controller of a monster's aggro models. Besides the buff controller's countdown at every action
// end of its actor, it lets each model decide again whenever a player decides (18), so a monster
// chooses its actions on a fresh judgement.
class AggroController : public BuffController {
public:
    AggroController() = default;

    // With an actor: the restore of its saved models, each of which decides once at once. Without: a
    // fresh controller holding one new model.
    static AggroController* createAggroController(engine::Array* models, Actor* actor);

    // The base's types and 18.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    // Every model decides for the actor.
    void tickModels();
};

#pragma once

#include "svn/effects/BuffController.h"

class GenieModel;

// Runs the Genie's script model on the bus: a player on the spawner tile (61), every turn end (32) and
// the deaths of the lamp, of the Genie and of everyone else (35) go to the model; anything else to the
// base's countdown. Built through the restore path for a new level and a loaded one alike; its
// graphics set-up chooses the music and shuts the arena's passages.
class GenieController : public BuffController {
public:
    GenieController() = default;

    // With an actor, the restore of its saved models; without, a fresh controller with a new model.
    static GenieController* createGenieController(Actor* actor, engine::Array* models);

    // The base's 20, then 61, 35 and 32.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    // The level set-up: the fight's or the waiting track, the doors and the blocked passages.
    void initializeGraphicsOnActor() override;

private:
    template <typename Step>
    void forEachModel(Step step);
    void actorDied(VTLMessage* message);
};

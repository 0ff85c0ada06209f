#pragma once

#include "svn/effects/BuffController.h"

class DarkPopeModel;

// Runs the Dark Pope's script model on the bus: the Pope's own death begins the outro, and damage to
// the Pope (26) or the death of an actor caught in a "cast" animation (a channelling acolyte) pulses
// the shield; anything else goes to the base's countdown. Built through the restore path for a new
// level and a loaded one alike.
class DarkPopeController : public BuffController {
public:
    DarkPopeController() = default;

    // With an actor, the restore of its saved models; without, a fresh controller with a new model.
    static DarkPopeController* createDarkPopeController(Actor* actor, engine::Array* models);

    // The base's 20, then 35 and 26.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    // The level set-up of its model.
    void initializeGraphicsOnActor() override;

private:
    template <typename Step>
    void forEachModel(Step step);
    // True when the message was the model's to handle.
    bool actorDied(VTLMessage* message);
    bool damageDealt(VTLMessage* message);
};

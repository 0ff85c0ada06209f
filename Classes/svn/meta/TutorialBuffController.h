#pragma once

#include "svn/effects/BuffController.h"

// The listener of the tutorial's script on the Wizard: the base controller's handling (which counts the
// model down, and so runs its position tests, at each end of the Wizard's actions) plus the game's
// start, deaths, equipping, the stats and skills menus, level-ups, the stairs and item uses, each
// handed to every model it holds. Whose actor or item a message carries is not checked.
class TutorialBuffController : public BuffController {
public:
    TutorialBuffController() = default;

    // With an actor, the restore of its saved models; without one, a controller holding a fresh model.
    static TutorialBuffController* createTutorialBuffController(Actor* actor, engine::Array* models);

    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
};

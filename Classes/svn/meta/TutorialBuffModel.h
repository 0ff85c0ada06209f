#pragma once

#include "svn/effects/BuffModel.h"

// The tutorial's script, carried by the player of a tutorial game from its creation: the model with
// its name, stack type, duration and period. Its step number is the base level. Saved as type 60.
class TutorialBuffModel : public BuffModel {
public:
    TutorialBuffModel() = default;

    // Named "Tutorial", Stack, permanent, ticking every action end, at step 0.
    static TutorialBuffModel* createTutorialBuffModel();

    int getSerializeableType() const override { return 60; }
};

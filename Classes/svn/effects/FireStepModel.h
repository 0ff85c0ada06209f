#pragma once

#include "svn/effects/BuffModel.h"

// The Fire Step trait that a monster definition may give. Saved as type 17 with the buff model's own keys.
class FireStepModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 17;

    // For the object factory: the buff model defaults.
    FireStepModel() = default;

    // Named "Fire Step": Stack, never ending, a tick at every action end, no icon.
    static FireStepModel* createFireStepModel();

    int getSerializeableType() const override { return kSerializeableType; }
};

#pragma once

#include "svn/effects/BuffModel.h"

// Decides whom a monster fights and where it walks. Every monster carries one from its definition.
// Saved as type 2 with the buff model's own keys.
class AggroModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 2;

    // For the object factory: the buff model defaults.
    AggroModel() = default;

    // Named "aggro": Stack, never ending, a tick at every action end, no icon.
    static AggroModel* createAggroModel();

    int getSerializeableType() const override { return kSerializeableType; }
};

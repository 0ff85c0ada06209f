#pragma once

#include "svn/effects/BuffModel.h"

// The script of Satan's fight, carried by Satan. Saved as type 47 with the buff model's own keys.
class SatanModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 47;

    // For the object factory: the buff model defaults.
    SatanModel() = default;

    // Named "Satan": Stack, never ending, a tick at every action end, no icon.
    static SatanModel* createSatanModel();

    int getSerializeableType() const override { return kSerializeableType; }
};

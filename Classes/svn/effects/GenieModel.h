#pragma once

#include "svn/effects/BuffModel.h"

// The script of the Genie's fight, carried by the Genie. Saved as type 20 with the buff model's own keys.
class GenieModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 20;

    // For the object factory: the buff model defaults.
    GenieModel() = default;

    // Named "GenieBuff": Stack, never ending, a tick at every action end, no icon.
    static GenieModel* createGenieModel();

    int getSerializeableType() const override { return kSerializeableType; }
};

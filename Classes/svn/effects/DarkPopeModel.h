#pragma once

#include "svn/effects/BuffModel.h"

// The script of the Dark Pope's fight, carried by the Pope. Saved as type 8 with the buff model's own keys.
class DarkPopeModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 8;

    // For the object factory: the buff model defaults.
    DarkPopeModel() = default;

    // Named "DarkPope": Stack, never ending, a tick at every action end, no icon.
    static DarkPopeModel* createDarkPopeModel();

    int getSerializeableType() const override { return kSerializeableType; }
};

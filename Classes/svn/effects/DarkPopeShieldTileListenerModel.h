#pragma once

#include "svn/effects/BuffModel.h"

// An effect record that older saves may hold on the Dark Pope's arena ("DarkPopeShieldTileListener",
// Stack, permanent, period 1, no icon). Nothing in play makes one and it has no behaviour: it is read
// back with the buff model's keys only, and no buff-name row rebuilds a controller for it. Saved as
// type 10.
class DarkPopeShieldTileListenerModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 10;

    // For the object factory: the buff model defaults.
    DarkPopeShieldTileListenerModel() = default;

    int getSerializeableType() const override { return kSerializeableType; }
};

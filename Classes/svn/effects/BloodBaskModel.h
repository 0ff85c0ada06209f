#pragma once

#include "svn/effects/BuffModel.h"

// Blood Bask, a passive skill: drawing blood heals the player, 6 on a critical hit and 1 otherwise,
// and the log says how it tasted. Permanent, Stack. Saved as type 4 with the base keys.
class BloodBaskModel : public BuffModel {
public:
    BloodBaskModel() = default;

    // Named "Blood Bask", permanent, ticking every action end, no icon, level 0.
    static BloodBaskModel* createBloodBaskModel();

    // The heal of one bleeding blow. The taste is drawn only after a gain of at least 1.
    void actorBled(Actor* actor, bool critical);
    int getSerializeableType() const override { return 4; }
};

#pragma once

#include <string>

#include "svn/effects/BuffModel.h"

// Weapon Focus, a passive skill: every hit with the wielded weapon trains the player's proficiency
// with it; the controller does the training. Permanent, Stack. Saved as type 62 with the base keys.
class WeaponFocusModel : public BuffModel {
public:
    WeaponFocusModel() = default;

    // Named "Weapon Focus", permanent, ticking every action end, no icon, level 0.
    static WeaponFocusModel* createWeaponFocusModel();

    std::string displayDescription() override;
    // The large icon once bought; none at level 0.
    std::string displayIconName() override;
    int getSerializeableType() const override { return 62; }
};

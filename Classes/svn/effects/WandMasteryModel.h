#pragma once

#include "svn/effects/RegenBuffModel.h"

// Wand Mastery, the Wizard's innate way with wands: 7 % of the maximum energy every 4 action ends
// while the wielded weapon is a wand (and the Wizard is not hungry). Permanent. Saved as type 61.
class WandMasteryModel : public RegenBuffModel {
public:
    WandMasteryModel() = default;

    // Named "Wand Mastery", Stack.
    static WandMasteryModel* createWandMasteryModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // The regeneration tick, only while "Wand" is in the wielded weapon's name.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 61; }
};

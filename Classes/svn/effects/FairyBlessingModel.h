#pragma once

#include "svn/effects/StatBuffModel.h"

// Fairy Blessing: a stat buff of "lives" +1, applied once more with each bought level. Listed in the
// stats menu, with the Wizard's extra lives, while the Wizard has at least 2 lives. Permanent. Saved as
// type 14.
class FairyBlessingModel : public StatBuffModel {
public:
    FairyBlessingModel() = default;

    // Level 0, named "Fairy Blessing", Stack, ticking every action end.
    static FairyBlessingModel* createFairyBlessingModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // Stores the level, then applies the stat buff (nothing at level 0).
    void setLevel(int level, Actor* actor) override;
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 14; }

    // The lives of the level's Wizard player; 0 without a level or a Wizard on it.
    static int getWizardNumLives();
};

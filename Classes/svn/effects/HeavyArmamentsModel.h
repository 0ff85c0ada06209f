#pragma once

#include "svn/effects/StatBuffModel.h"

// Heavy Armaments: a stat buff of "heavyarms" +1 that lets its player equip the items requiring the
// skill. Each bought level applies it once more; the Bruiser is born with it at level 1. Permanent;
// listed in the stats menu from level 1. Saved as type 23.
class HeavyArmamentsModel : public StatBuffModel {
public:
    HeavyArmamentsModel() = default;

    // Level 0, named "Heavy Armaments", Stack.
    static HeavyArmamentsModel* createHeavyArmamentsModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // Stores the level, then applies the stat buff (nothing at level 0).
    void setLevel(int level, Actor* actor) override;
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 23; }
};

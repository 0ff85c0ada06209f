#pragma once

#include <string>

#include "svn/effects/BuffModel.h"

class AttackInfo;

// The Bruiser's scale armour: each blow on him is lowered by the armour's strength, and each blow may
// wear the strength down by one. It lasts while it has strength. Replace. Saved as type 48.
class ScaleArmorModel : public BuffModel {
public:
    ScaleArmorModel();

    // Named "Scale Armor", lasting 5 action ends at first, with no icon over the actor.
    static ScaleArmorModel* createScaleArmorModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // Puts the armour into effect at strength 5.
    void applyToActor(Actor* actor) override;
    // The armour lasts as long as its strength.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 48; }

    // Lowers one blow, hit or miss, and rolls once for wear while any strength is left. The lowered
    // damage stops at 0, and a blow of 0 or less keeps its value, so that the armour never heals.
    void attackConnected(AttackInfo* info);

    int getStrength() const { return strength_; }

protected:
    // The base keys, then "armorLevel"; a saved strength below 0 reads as 0, with a log line.
    void describe(RecordArchive& archive) override;

private:
    int strength_ = 0;
};

#pragma once

#include <string>

#include "svn/Types.h"
#include "svn/core/VTLRange.h"
#include "svn/world/Actor.h"
#include "svn/world/MeleeAttackCount.h"

// A creature the game plays against, built from its definition. Saved as type 34. Besides the actor it
// carries the numbers of its built-in melee attack, which the melee attack reads through the virtual
// accessors, the ammunition it walks to and whether it is a beast.
class Monster : public Actor {
public:
    // For the object factory: the actor defaults.
    Monster() = default;

    // A new autoreleased monster with the actor defaults, not yet on the level.
    static Monster* create();

    // One melee blow: a whole number in the melee damage range, drawn once.
    float rollMeleeDamage() override;
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 34; }

    virtual int getMeleeDamageMin() const { return meleeDamageMin_; }
    virtual void setMeleeDamageMin(int damage) { meleeDamageMin_ = damage; }
    virtual int getMeleeDamageMax() const { return meleeDamageMax_; }
    virtual void setMeleeDamageMax(int damage) { meleeDamageMax_ = damage; }
    virtual int getMeleeCritMultiplier() const { return meleeCritMultiplier_; }
    virtual void setMeleeCritMultiplier(int multiplier) { meleeCritMultiplier_ = multiplier; }
    virtual int getMeleeCritChance() const { return meleeCritChance_; }
    virtual void setMeleeCritChance(int percent) { meleeCritChance_ = percent; }
    virtual _dmgType getMeleeDamageType() const { return meleeDamageType_; }
    virtual void setMeleeDamageType(_dmgType type) { meleeDamageType_ = type; }
    virtual VTLRange getMeleeKnockbackRange() const { return meleeKnockbackRange_; }
    virtual void setMeleeKnockbackRange(VTLRange range) { meleeKnockbackRange_ = range; }
    virtual int getMeleeKnockbackChance() const { return meleeKnockbackChance_; }
    virtual void setMeleeKnockbackChance(int percent) { meleeKnockbackChance_ = percent; }
    virtual bool getMeleeBackstab() const { return meleeBackstab_; }
    virtual void setMeleeBackstab(bool backstab) { meleeBackstab_ = backstab; }
    virtual MeleeAttackCount getMeleeAttackCount() const { return meleeAttackCount_; }
    virtual void setMeleeAttackCount(const MeleeAttackCount& count) { meleeAttackCount_ = count; }
    virtual float getDelayBetweenMeleeAttacks() const { return delayBetweenMeleeAttacks_; }
    virtual void setDelayBetweenMeleeAttacks(float seconds) { delayBetweenMeleeAttacks_ = seconds; }

    // True with the melee crit chance in percent; draws once.
    bool rollMeleeCrit() const;
    bool getIsBeast() const { return isBeast_; }
    void setIsBeast(bool beast) { isBeast_ = beast; }
    // The item it picks up to shoot with; empty for none.
    const std::string& getAmmoName() const { return ammoName_; }
    void setAmmoName(const std::string& name) { ammoName_ = name; }

private:
    bool isBeast_ = false;
    std::string ammoName_;
    int meleeDamageMin_ = 0;
    int meleeDamageMax_ = 0;
    int meleeCritMultiplier_ = 0;
    int meleeCritChance_ = 0;
    _dmgType meleeDamageType_ = DmgTypePhysical;
    VTLRange meleeKnockbackRange_;
    int meleeKnockbackChance_ = 0;
    bool meleeBackstab_ = false;
    MeleeAttackCount meleeAttackCount_;
    float delayBetweenMeleeAttacks_ = 0.0f;
};

#pragma once

#include <string>
#include <vector>

#include "svn/Types.h"
#include "svn/core/VTLRange.h"
#include "svn/world/Actor.h"
#include "svn/world/ItemDropData.h"
#include "svn/world/MeleeAttackCount.h"

// A creature of the monster side, built from its definition file (see MonsterDefinitionReader): on top
// of the actor it carries its built-in melee and ranged attacks, which the attack actions read through
// the virtual accessors, its loot table, its tint, the factor it is balanced for and its death effects.
// Saved as type 34.
class Monster : public Actor {
public:
    static constexpr int kSerializeableType = 34;

    // For the object factory: the actor defaults, normal intelligence, factor 1, a white tint.
    Monster() = default;

    // A new autoreleased monster with the defaults, not yet on the level.
    static Monster* create();
    // A new autoreleased monster filled from its definition, not yet on the level.
    static Monster* createMonsterWithName(const std::string& name);
    // Fills a newly constructed monster from the cached definition of the name (read on first use).
    void initWithName(const std::string& name);

    // --- Definition texts ---
    // "<chance>|<name>|<parameter>|…" of a buff dictionary {"Chance to Apply", "Buff": {"Name",
    // "Parameters"}}; a missing part gives empty text at its place, so none gives "|".
    static std::string stringForBuff(engine::Dictionary* buff);
    // "Amount" of {"Amount", "Turns"} as a decimal number, and "Turns" as an integer.
    static float regenAmountForStat(engine::Dictionary* regen);
    static int regenCounterForStat(engine::Dictionary* regen);

    // --- Rolls ---
    float rollMeleeDamage() override;
    float rollRangedDamage() override;
    // True with the melee crit chance in percent.
    bool rollMeleeCrit() const;
    // True with the chance to drop an item in percent.
    bool rollForItemDrop() const;
    // One item of the loot table (with its random mods): from a start drawn as randomInt(0, n) modulo n,
    // each entry's chance is tried in turn until one succeeds. None for an empty table, chances that add
    // up to 0 or less, or a name the item catalogue does not hold.
    SuperItem* dropItem() override;

    // --- Death ---
    // Once: the actor's death pose, the loot, the special effects of the first matching name, and the
    // blast of a monster that explodes on death.
    void playDeathEffects() override;
    // "explode-large.wav" and a burst of the "explosions" set over the monster.
    void monsterDeathExplosion();
    // Lets the turn engine go on after the blast (54).
    void releaseTurn();

    // Rescales the damage ranges and the health from the factor the monster is balanced for to `factor`,
    // keeping the share of health; the health is left alone while the maximum is 0 or less.
    void balanceForMultiplayer(float factor);

    // --- Built-in melee attack ---
    virtual int getMeleeDamageMin() const { return meleeDamageMin_; }
    virtual void setMeleeDamageMin(int damage) { meleeDamageMin_ = damage; }
    virtual int getMeleeDamageMax() const { return meleeDamageMax_; }
    virtual void setMeleeDamageMax(int damage) { meleeDamageMax_ = damage; }
    virtual int getMeleeCritMultiplier() const { return meleeCritMultiplier_; }
    virtual void setMeleeCritMultiplier(int multiplier) { meleeCritMultiplier_ = multiplier; }
    virtual int getMeleeCritChance() const { return meleeCritChance_; }
    virtual void setMeleeCritChance(int chance) { meleeCritChance_ = chance; }
    virtual _dmgType getMeleeDamageType() const { return meleeDamageType_; }
    virtual void setMeleeDamageType(_dmgType type) { meleeDamageType_ = type; }
    virtual VTLRange getMeleeKnockbackRange() const { return meleeKnockbackRange_; }
    virtual void setMeleeKnockbackRange(VTLRange range) { meleeKnockbackRange_ = range; }
    virtual int getMeleeKnockbackChance() const { return meleeKnockbackChance_; }
    virtual void setMeleeKnockbackChance(int chance) { meleeKnockbackChance_ = chance; }
    virtual bool getMeleeBackstab() const { return meleeBackstab_; }
    virtual void setMeleeBackstab(bool backstab) { meleeBackstab_ = backstab; }
    virtual MeleeAttackCount getMeleeAttackCount() const { return meleeAttackCount_; }
    virtual void setMeleeAttackCount(const MeleeAttackCount& count) { meleeAttackCount_ = count; }
    virtual float getDelayBetweenMeleeAttacks() const { return delayBetweenMeleeAttacks_; }
    virtual void setDelayBetweenMeleeAttacks(float seconds) { delayBetweenMeleeAttacks_ = seconds; }

    // --- Built-in ranged attack ---
    virtual int getRangedCritPercent() const { return rangedCritPercent_; }
    virtual void setRangedCritPercent(int percent) { rangedCritPercent_ = percent; }
    virtual int getRangedCritMultiplier() const { return rangedCritMultiplier_; }
    virtual void setRangedCritMultiplier(int multiplier) { rangedCritMultiplier_ = multiplier; }
    virtual int getRangedDamageMin() const { return rangedDamageMin_; }
    virtual void setRangedDamageMin(int damage) { rangedDamageMin_ = damage; }
    virtual int getRangedDamageMax() const { return rangedDamageMax_; }
    virtual void setRangedDamageMax(int damage) { rangedDamageMax_ = damage; }
    virtual _dmgType getRangedDamageType() const { return rangedDamageType_; }
    virtual void setRangedDamageType(_dmgType type) { rangedDamageType_ = type; }

    // --- Traits, loot and looks ---
    bool getExplodesOnDeath() const { return explodesOnDeath_; }
    void setExplodesOnDeath(bool explodes) { explodesOnDeath_ = explodes; }
    bool getIsBeast() const { return isBeast_; }
    void setIsBeast(bool isBeast) { isBeast_ = isBeast; }
    _intLevel getIntLevel() const { return intLevel_; }
    void setIntLevel(_intLevel level) { intLevel_ = level; }
    // The item it picks up to shoot with: "Arrow", "Dodgeball" or empty.
    const std::string& getAmmoName() const { return ammoName_; }
    void setAmmoName(const std::string& name) { ammoName_ = name; }
    // Definition abilities that are neither actions nor built-in traits ("Love", "Peace", …).
    const std::vector<std::string>& getTraitNames() const { return traitNames_; }
    void addTraitName(const std::string& name) { traitNames_.push_back(name); }
    int getChanceToDropItem() const { return chanceToDropItem_; }
    void setChanceToDropItem(int chance) { chanceToDropItem_ = chance; }
    // In definition order.
    const std::vector<ItemDropData>& getItemDrops() const { return itemDrops_; }
    void addItemDrop(const ItemDropData& drop) { itemDrops_.push_back(drop); }
    float getCurrentMultiplayerFactor() const { return currentMultiplayerFactor_; }
    // Red, green, blue and opacity as given; the sprite takes each into 0 to 255 (modulo 256).
    void setTint(int red, int green, int blue, int alpha);
    int getTintR() const { return tintR_; }
    int getTintG() const { return tintG_; }
    int getTintB() const { return tintB_; }
    int getTintA() const { return tintA_; }

    int getSerializeableType() const override { return kSerializeableType; }

    // --- Presentation ---
    // The actor's sprite, then the tint.
    void initializeSprite() override;

protected:
    // After the actor's keys: the attacks, the loot, the traits as "ability0", "ability1", …, the factor
    // and the tint. Every key is read with the read's own default (a missing "tintG" is 0, a missing
    // "intLevel" Smart); a factor that is missing, 0, negative or not finite reads as 1. A restored
    // monster does not read its definition again.
    void describe(RecordArchive& archive) override;

private:
    void playNamedDeathEffects(const std::string& animationBeforeDeath);
    void explodeOnDeath();
    void describeAttacks(RecordArchive& archive);
    void describeTraits(RecordArchive& archive);
    void describeFactor(RecordArchive& archive);

    bool explodesOnDeath_ = false;
    bool isBeast_ = false;
    _intLevel intLevel_ = IntLevelNormal;
    int chanceToDropItem_ = 0;
    std::vector<ItemDropData> itemDrops_;
    float currentMultiplayerFactor_ = 1.0f;
    int tintR_ = 255;
    int tintG_ = 255;
    int tintB_ = 255;
    int tintA_ = 255;
    std::string ammoName_;
    std::vector<std::string> traitNames_;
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
    int rangedCritPercent_ = 0;
    int rangedCritMultiplier_ = 0;
    int rangedDamageMin_ = 0;
    int rangedDamageMax_ = 0;
    _dmgType rangedDamageType_ = DmgTypePhysical;
};

#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLRange.h"
#include "svn/world/Placeable.h"

class TurnActionModel;
class VTLAnimationSet;

// The slot kind an item is worn in.
enum _equipmentType : std::int32_t {
    EquipmentTypeArmor = 0,
    EquipmentTypeWeapon = 1,
    EquipmentTypeShield = 2,
    EquipmentTypeRing = 3,
    EquipmentTypeNone = 4,
};

// What using an item acts on; only "none" (not consumable) is told apart from the rest.
enum _consumptionTargetType : std::int32_t {
    ConsumptionTargetNone = 0,
    ConsumptionTargetActor = 1,
    ConsumptionTargetWeapon = 2,
    ConsumptionTargetArmor = 3,
};

// An item of the game: on the level, in an inventory or worn. One class carries every aspect: weapon,
// armour, shield, ring, consumable, throwable and stack. It is built from its definition dictionary,
// where every scalar is text; the random effects it draws there rename it and give its effect lines.
// Saved as type 55.
class SuperItem : public Placeable {
public:
    // An empty item: count -1, the inventory and dropped sprites on "items.png", empty lists.
    SuperItem();
    ~SuperItem() override;

    // A new autoreleased item from a definition. `withMods` false skips the weapon's two trigger sacks
    // and the "Equip Effects" sack; the consume and impact sacks are drawn either way. A missing key
    // reads as "", 0 or an empty dictionary.
    static SuperItem* create(engine::Dictionary* definition, bool withMods);
    // A new autoreleased item of `n` pieces split off `stack`, whose count drops by `n`. It starts without
    // effect lines, equip buffs or triggers, and with armour class Robes. None (the stack untouched) when
    // `n` is below 1 or not below the stack's count.
    static SuperItem* createByDividingStack(SuperItem* stack, int n);

    // Text.
    const std::string& getName() const { return name_; }
    const std::string& getDisplayNameWithoutCount() const { return name_; }
    // The name, or "%s (%i)" with the count from 2 pieces on.
    std::string getDisplayName() const;
    const std::string& getDescription() const { return description_; }
    const std::vector<std::string>& getEffectsDescriptions() const { return effectsDescriptions_; }
    bool getShowEffectsDescriptions() const { return showEffectsDescriptions_; }
    bool getIsUnique() const { return unique_; }
    // "Equippable by" / "Consumable by" and the class names, comma separated; empty for an empty list
    // or one that admits every class.
    std::string getEquippabilityString() const;
    std::string getConsumptionString() const;

    // Kind.
    _equipmentType getEquipmentType() const { return equipmentType_; }
    bool isWeapon() const { return equipmentType_ == EquipmentTypeWeapon; }
    bool isArmor() const { return equipmentType_ == EquipmentTypeArmor; }
    bool isShield() const { return equipmentType_ == EquipmentTypeShield; }
    bool isRing() const { return equipmentType_ == EquipmentTypeRing; }
    bool getIsEquippable() const { return equippable_; }
    bool getIsConsumable() const { return consumable_; }
    _consumptionTargetType getConsumptionTargetType() const { return consumptionTargetType_; }
    bool getTwoHanded() const { return twoHanded_; }
    bool getEquipRequiresHeavyArms() const { return equipRequiresHeavyArms_; }
    const std::vector<int>& getClassesAbleToEquip() const { return classesAbleToEquip_; }
    const std::vector<int>& getClassesAbleToConsume() const { return classesAbleToConsume_; }

    // Rules.
    bool playerClassCanEquip(PlayerClass playerClass) const;
    bool playerClassCanConsume(PlayerClass playerClass) const;
    // Armour unless its name holds "Bruiser"; never a ring; anything else unless it is heavy armaments.
    bool bruiserRestrictionsApply() const;

    // Consumption: the lists are fresh autoreleased copies holding the item's effect objects.
    bool hasConsumptionEffectConditional() const { return !consumptionEffectConditional_.empty(); }
    const std::string& getConsumptionEffectConditional() const { return consumptionEffectConditional_; }
    engine::Array* getConsumeEffectsIf() const;
    engine::Array* getConsumeEffectsElse() const;
    engine::Array* getConsumeEffectsDefault() const;

    // Weapon.
    int rollWeaponDamage() const { return dRange(weaponDamage_); }
    VTLRange getWeaponDamage() const { return weaponDamage_; }
    _dmgType getWeaponDamageType() const { return weaponDamageType_; }
    int getWeaponAccuracy() const { return weaponAccuracy_; }
    bool weaponCanBackstab() const { return weaponBackstab_; }
    float getWeaponCritMultiplier() const { return weaponCritMultiplier_; }
    int getWeaponCritChance() const { return weaponCritChance_; }
    const std::string& getWeaponSwingSound() const { return weaponSwingSound_; }
    const std::string& getWeaponHitSound() const { return weaponHitSound_; }
    VTLRange getWeaponKnockbackRange() const { return weaponKnockbackRange_; }
    // True with the knockback chance; draws once.
    bool weaponRollKnockback() const;
    bool getWeaponOnlyKnocksBackOnCrit() const { return weaponOnlyKnocksBackOnCrit_; }
    _atkRng getWeaponAttackRange() const { return weaponAttackRange_; }
    const std::string& getWeaponAmmo() const { return weaponAmmo_; }
    // The item's TriggeredBuff objects, in draw order.
    engine::Array* getAttackConnectBuffTriggers() const { return attackConnectBuffTriggers_.get(); }
    engine::Array* getCritSuccessBuffTriggers() const { return critSuccessBuffTriggers_.get(); }

    // Armour and shield.
    int getArmor() const { return armor_; }
    int getMagicResistance() const { return magicResistance_; }
    int getChanceToBlock() const { return chanceToBlock_; }
    _armorClass getArmorClass() const { return armorClass_; }

    // Thrown.
    int rollThrownDamage() const { return dRange(thrownDamage_); }
    VTLRange getThrownDamage() const { return thrownDamage_; }
    int getThrownAccuracy() const { return thrownAccuracy_; }
    int getThrownChanceToBreak() const { return thrownChanceToBreak_; }
    const std::string& getThrownEffectName() const { return thrownEffectName_; }
    const std::string& getThrownEffectAoEIdentifier() const { return thrownEffectAoEIdentifier_; }
    engine::Array* getThrownImpactBuffSet() const { return thrownImpactBuffSet_.get(); }

    // The BuffModel objects worn with the item.
    engine::Array* getEquipBuffs() const { return equipBuffs_.get(); }
    int getTotalShopValue() const { return shopValue_; }

    // Stack.
    int getCount() const { return count_; }
    void setCount(int count) { count_ = count; }
    bool isStackable() const { return stackable_; }

    // Pictures and sounds.
    int getInvIndex() const { return invIndex_; }
    int getDropIndex() const { return dropIndex_; }
    const std::string& getEquipSpriteName() const { return equipSpriteName_; }
    const std::string& getEquipAnimsName() const { return equipAnimsName_; }
    const std::string& getAmmoSpriteName() const { return ammoSpriteName_; }
    // With `detach` a sprite that has a parent is first taken off it, its actions left running.
    engine::Sprite* getInvSprite(bool detach);
    engine::Sprite* getDropSprite(bool detach);
    engine::Sprite* getAmmoSprite(bool detach);
    engine::Sprite* getEquipSprite(bool detach);
    VTLAnimationSet* getEquipAnimations() const { return equipAnimations_.get(); }
    // Rebuilds the held-item, ammunition, inventory and dropped pictures from the names and indices.
    void initSprites();
    virtual const std::string& getDropSound() const { return dropSound_; }
    virtual void setDropSound(const std::string& sound) { dropSound_ = sound; }
    virtual const std::string& getPickupSound() const { return pickupSound_; }
    virtual void setPickupSound(const std::string& sound) { pickupSound_ = sound; }
    virtual const std::string& getConsumeEffectSound() const { return consumeEffectSound_; }
    virtual void setConsumeEffectSound(const std::string& sound) { consumeEffectSound_ = sound; }

    // Held-item animation: "<class>-attack-<direction>" with the swing sound (a left attack plays the
    // right one mirrored) and "<class>-block-<direction>" silently; the equip sprite shows for the run.
    void attackToDirection(_VTLDirection direction, PlayerClass playerClass);
    void blockToDirection(_VTLDirection direction, PlayerClass playerClass);

    // Turn-action models: the melee attack with the triggers as parameters (critical ones first), the
    // ranged attack of a weapon (none for any other item), and the throw of the item.
    TurnActionModel* makeMeleeWeaponTurnActionModel() const;
    TurnActionModel* makeRangedAttackModel() const;
    TurnActionModel* makeThrownRangedAttackModel() const;

    void preSave() override;
    // Rebuilds the pictures from the restored names and indices.
    void postLoadInit() override;
    int getSerializeableType() const override { return 55; }

    // Registers type 55 with the object factory; harmless when it is already registered.
    static void registerSerializeableType();

protected:
    // Placeable's keys, then the item's 53 keys; the equip buffs are written from the item itself, so a
    // worn item or one on a tile keeps them without `preSave`. A damaged record is outside input:
    // objects of the wrong class are skipped with a log line, an enumeration out of range reads as the
    // field's default.
    void describe(RecordArchive& archive) override;

private:
    class Builder;
    friend class Builder;

    void playHeldAnimation(const std::string& animationName);
    void hideEquipSprite();
    void appendTriggerParameters(TurnActionModel* model) const;
    std::string restrictionString(const char* lead, const std::vector<int>& classes) const;

    // Identity and text.
    std::string name_;
    std::string baseName_;
    std::string description_;
    bool unique_ = false;
    bool showEffectsDescriptions_ = false;
    std::vector<std::string> effectsDescriptions_;

    // Pictures and sounds.
    int invIndex_ = 0;
    int dropIndex_ = 0;
    std::string equipSpriteName_;
    std::string equipAnimsName_;
    std::string ammoSpriteName_;
    engine::RefPtr<engine::Sprite> invSprite_;
    engine::RefPtr<engine::Sprite> dropSprite_;
    engine::RefPtr<engine::Sprite> equipSprite_;
    engine::RefPtr<engine::Sprite> ammoSprite_;
    engine::RefPtr<VTLAnimationSet> equipAnimations_;
    std::string pickupSound_;
    std::string dropSound_;
    std::string consumeEffectSound_;

    // Consumption.
    bool consumable_ = false;
    _consumptionTargetType consumptionTargetType_ = ConsumptionTargetNone;
    std::vector<int> classesAbleToConsume_;
    engine::RefPtr<engine::Array> consumeEffectsIf_;
    engine::RefPtr<engine::Array> consumeEffectsElse_;
    engine::RefPtr<engine::Array> consumeEffectsDefault_;
    std::string consumptionEffectConditional_;

    // Equipment.
    bool equippable_ = false;
    _equipmentType equipmentType_ = EquipmentTypeNone;
    std::vector<int> classesAbleToEquip_;
    bool equipRequiresHeavyArms_ = false;
    bool twoHanded_ = false;
    engine::RefPtr<engine::Array> equipBuffs_;

    // Weapon.
    VTLRange weaponDamage_;
    _dmgType weaponDamageType_ = DmgTypePhysical;
    int weaponAccuracy_ = 0;
    bool weaponBackstab_ = false;
    float weaponCritMultiplier_ = 0.0f;
    int weaponCritChance_ = 0;
    std::string weaponSwingSound_;
    std::string weaponHitSound_;
    VTLRange weaponKnockbackRange_;
    int weaponKnockbackChance_ = 0;
    bool weaponOnlyKnocksBackOnCrit_ = false;
    _atkRng weaponAttackRange_ = AttackRangeMelee;
    std::string weaponAmmo_;
    engine::RefPtr<engine::Array> attackConnectBuffTriggers_;
    engine::RefPtr<engine::Array> critSuccessBuffTriggers_;

    // Armour and shield.
    int armor_ = 0;
    int magicResistance_ = 0;
    int chanceToBlock_ = 0;
    _armorClass armorClass_ = ArmorClassRobes;

    // Thrown.
    int thrownAccuracy_ = 0;
    int thrownChanceToBreak_ = 0;
    VTLRange thrownDamage_;
    std::string thrownEffectName_;
    std::string thrownEffectAoEIdentifier_;
    engine::RefPtr<engine::Array> thrownImpactBuffSet_;

    // Value and stack.
    int shopValue_ = 0;
    bool stackable_ = false;
    int count_ = -1;
};

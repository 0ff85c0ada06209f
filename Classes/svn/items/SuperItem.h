#pragma once

#include <string>

#include "engine/data/Dictionary.h"
#include "svn/world/Placeable.h"

// The slot kind an item is worn in.
enum _equipmentType : std::int32_t {
    EquipmentTypeArmor = 0,
    EquipmentTypeWeapon = 1,
    EquipmentTypeShield = 2,
    EquipmentTypeRing = 3,
    EquipmentTypeNone = 4,
};

// An item of the game: on the level, in an inventory or worn. It is built from its definition
// dictionary; this holds its name, stack, equipment kind and the armour and shield values.
class SuperItem : public Placeable {
public:
    SuperItem() = default;

    // A new autoreleased item from a definition. "Stack Size" with Min above 0 makes it stackable with
    // a count drawn from Min to Max; otherwise its count is 1. `withMods` draws the random effects.
    static SuperItem* create(engine::Dictionary* definition, bool withMods);

    const std::string& getName() const { return name_; }
    const std::string& getDisplayNameWithoutCount() const { return name_; }
    // The name, or "%s (%i)" with the count from 2 pieces on.
    std::string getDisplayName() const;
    int getCount() const { return count_; }
    void setCount(int count) { count_ = count; }
    bool isStackable() const { return stackable_; }

    bool getIsEquippable() const { return equippable_; }
    _equipmentType getEquipmentType() const { return equipmentType_; }
    bool isWeapon() const { return equipmentType_ == EquipmentTypeWeapon; }
    bool isArmor() const { return equipmentType_ == EquipmentTypeArmor; }
    bool isShield() const { return equipmentType_ == EquipmentTypeShield; }
    bool isRing() const { return equipmentType_ == EquipmentTypeRing; }
    int getArmor() const { return armor_; }
    int getMagicResistance() const { return magicResistance_; }
    int getChanceToBlock() const { return chanceToBlock_; }

    // After Placeable's keys: "name", "equippable", "equipmentType", "chanceToBlock", "armor",
    // "magicResistance", "count", "stackable".
    void serializeCustomData() override;
    // A saved equipment type outside the enumeration reads as none.
    void initWithArchive(engine::Dictionary* dictionary) override;
    void preSave() override;
    void postLoadInit() override;
    int getSerializeableType() const override { return 55; }

private:
    void readEquipData(engine::Dictionary* equipData);
    void readStackSize(engine::Dictionary* stackSize);

    std::string name_;
    int count_ = -1;
    bool stackable_ = false;
    bool equippable_ = false;
    _equipmentType equipmentType_ = EquipmentTypeNone;
    int armor_ = 0;
    int magicResistance_ = 0;
    int chanceToBlock_ = 0;
};

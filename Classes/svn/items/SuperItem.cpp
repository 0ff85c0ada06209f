#include "svn/items/SuperItem.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/data/String.h"
#include "svn/core/Random.h"

namespace {

std::string textForKey(engine::Dictionary* dictionary, const char* key) {
    if (dictionary == nullptr) {
        return "";
    }
    auto* text = dictionary->objectForKeyAs<engine::String>(key);
    return text != nullptr ? text->getString() : "";
}

// Definition numbers are texts read by their leading digits, clamped to the int range.
int intForKey(engine::Dictionary* dictionary, const char* key) {
    const long long value = std::strtoll(textForKey(dictionary, key).c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

engine::Dictionary* dictionaryForKey(engine::Dictionary* dictionary, const char* key) {
    return dictionary != nullptr ? dictionary->objectForKeyAs<engine::Dictionary>(key) : nullptr;
}

_equipmentType equipmentTypeForString(const std::string& text) {
    if (text == "Armor") {
        return EquipmentTypeArmor;
    }
    if (text == "Weapon") {
        return EquipmentTypeWeapon;
    }
    if (text == "Shield") {
        return EquipmentTypeShield;
    }
    return text == "Ring" ? EquipmentTypeRing : EquipmentTypeNone;
}

}  // namespace

SuperItem* SuperItem::create(engine::Dictionary* definition, bool) {
    auto* item = new SuperItem();
    item->autorelease();
    item->name_ = textForKey(definition, "Name");
    item->readEquipData(dictionaryForKey(definition, "Equip Data"));
    item->readStackSize(dictionaryForKey(definition, "Stack Size"));
    return item;
}

void SuperItem::readEquipData(engine::Dictionary* equipData) {
    equipmentType_ = equipmentTypeForString(textForKey(equipData, "Type"));
    equippable_ = equipmentType_ != EquipmentTypeNone;
    if (isArmor()) {
        engine::Dictionary* armorData = dictionaryForKey(equipData, "Armor Data");
        armor_ = intForKey(armorData, "Armor");
        magicResistance_ = intForKey(armorData, "Resistance");
    } else if (isShield()) {
        engine::Dictionary* shieldData = dictionaryForKey(equipData, "Shield Data");
        armor_ = intForKey(shieldData, "Armor");
        chanceToBlock_ = intForKey(shieldData, "Chance to Block");
        magicResistance_ = intForKey(shieldData, "Magic Resistance");
    }
}

void SuperItem::readStackSize(engine::Dictionary* stackSize) {
    const int least = intForKey(stackSize, "Min");
    const int most = intForKey(stackSize, "Max");
    stackable_ = least > 0;
    // A range written the wrong way round gives its least count.
    count_ = stackable_ ? randomInt(least, most < least ? least : most) : 1;
}

std::string SuperItem::getDisplayName() const {
    if (count_ < 2) {
        return name_;
    }
    return name_ + " (" + std::to_string(count_) + ")";
}

void SuperItem::serializeCustomData() {
    Placeable::serializeCustomData();
    serializeString("name", name_);
    serializeBool("equippable", equippable_);
    serializeInt("equipmentType", equipmentType_);
    serializeInt("chanceToBlock", chanceToBlock_);
    serializeInt("armor", armor_);
    serializeInt("magicResistance", magicResistance_);
    serializeInt("count", count_);
    serializeBool("stackable", stackable_);
}

void SuperItem::initWithArchive(engine::Dictionary* dictionary) {
    Placeable::initWithArchive(dictionary);
    name_ = deserializeString(dictionary, "name");
    equippable_ = deserializeBool(dictionary, "equippable");
    const int type = deserializeInt(dictionary, "equipmentType");
    equipmentType_ = type >= EquipmentTypeArmor && type <= EquipmentTypeNone ? static_cast<_equipmentType>(type)
                                                                               : EquipmentTypeNone;
    chanceToBlock_ = deserializeInt(dictionary, "chanceToBlock");
    armor_ = deserializeInt(dictionary, "armor");
    magicResistance_ = deserializeInt(dictionary, "magicResistance");
    count_ = deserializeInt(dictionary, "count");
    stackable_ = deserializeBool(dictionary, "stackable");
}

// The item's equip buffs and pictures join these hooks with the rest of the item.
void SuperItem::preSave() {}

void SuperItem::postLoadInit() {}

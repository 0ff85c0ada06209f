/*
 * Supplies the fixed settings and texts of the skill; its icon name depends on the level, and an
 * empty one keeps the skill out of BuffList.
 */
#include "svn/effects/WeaponFocusModel.h"

WeaponFocusModel* WeaponFocusModel::createWeaponFocusModel() {
    auto* model = new WeaponFocusModel();
    model->initBuffModel("Weapon Focus", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

std::string WeaponFocusModel::displayDescription() {
    return "You become more proficient with weapons the more you wield them. Enough successful hits will "
           "improve your accuracy, damage and criticals with it.";
}

std::string WeaponFocusModel::displayIconName() {
    return getLevel() > 0 ? "buffs-weaponfocus-large.png" : "";
}

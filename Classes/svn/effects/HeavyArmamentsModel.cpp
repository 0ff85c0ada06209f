/*
 * Provides the Heavy Armaments passive as a stat buff that is its own effect: it applies itself
 * through `StatBuffModel` instead of posting separate gains.
 */
#include "svn/effects/HeavyArmamentsModel.h"

HeavyArmamentsModel* HeavyArmamentsModel::createHeavyArmamentsModel() {
    auto* model = new HeavyArmamentsModel();
    model->initBuffModel("Heavy Armaments", StackTypeStack, -1, 100, "");
    model->initStatBuffModel("heavyarms", 1.0f);
    model->autorelease();
    return model;
}

std::string HeavyArmamentsModel::displayDescription() {
    return "You can equip the largest, most effective weapons, shields, and armor.";
}

std::string HeavyArmamentsModel::displayIconName() {
    return getLevel() <= 0 ? "" : "buffs-heavyarms-large.png";
}

std::string HeavyArmamentsModel::displayName() {
    return "Heavy Armaments";
}

// Storing comes before applying, since the level test in `applyToActor` must see the new value.
// Calling this again with the same nonzero level applies the buff again.
void HeavyArmamentsModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void HeavyArmamentsModel::applyToActor(Actor* actor) {
    if (getLevel() != 0) {
        StatBuffModel::applyToActor(actor);
    }
}

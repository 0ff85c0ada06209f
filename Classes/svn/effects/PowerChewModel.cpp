/*
 * Defines the Power Chew skill, whose texts stay blank until a level is bought and whose gain is
 * posted as soon as a level is set.
 */
#include "svn/effects/PowerChewModel.h"

#include "svn/effects/PassiveStatGains.h"

PowerChewModel* PowerChewModel::createPowerChewModel() {
    auto* model = new PowerChewModel();
    model->initBuffModel("Power Chew", StackTypeStack, -1, 100, "");
    model->autorelease();
    return model;
}

std::string PowerChewModel::displayDescription() {
    return getLevel() <= 0 ? ""
                           : "Eating your equipment restores belly and provides permanent bonuses. Select "
                             "items to eat in your inventory";
}

std::string PowerChewModel::displayIconName() {
    return getLevel() <= 0 ? "" : "buffs-powerchew-large.png";
}

std::string PowerChewModel::displayName() {
    return getLevel() <= 0 ? "" : "Power Chew";
}

void PowerChewModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void PowerChewModel::applyToActor(Actor* actor) {
    // The gain is a flat 1 for each call at a bought level, not multiplied by the level: setting
    // level 3 straight after level 1 adds 1, not 2.
    applyPassiveStatGains(this, actor, {{"ironStomach", 1.0f}});
}

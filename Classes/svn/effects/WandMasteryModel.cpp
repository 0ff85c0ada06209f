/*
 * Sets up a regeneration buff and puts a weapon check in front of its tick. The regeneration
 * itself stays in the base class; this one supplies the rates, the texts and the condition.
 */
#include "svn/effects/WandMasteryModel.h"

#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"

WandMasteryModel* WandMasteryModel::createWandMasteryModel() {
    auto* model = new WandMasteryModel();
    model->initBuffModel("Wand Mastery", StackTypeStack, -1, 4, "");
    model->initRegenBuffModel(0.07f, 0.0f);
    model->autorelease();
    return model;
}

std::string WandMasteryModel::displayDescription() {
    return "The Wizard is able to equip and shoot wands. She also regains energy faster while equipping one.";
}

std::string WandMasteryModel::displayIconName() {
    return "buffs-wandmastery-large.png";
}

std::string WandMasteryModel::displayName() {
    return "Wand Mastery";
}

void WandMasteryModel::tickForActor(Actor* actor) {
    SuperItem* weapon = actor != nullptr ? actor->getWeapon() : nullptr;
    // The search is case-sensitive and matches anywhere in the name, so "Oak Wand" passes and
    // "wand" does not. A null actor or an empty hand skips the tick too.
    if (weapon != nullptr && weapon->getDisplayNameWithoutCount().find("Wand") != std::string::npos) {
        RegenBuffModel::tickForActor(actor);
    }
}

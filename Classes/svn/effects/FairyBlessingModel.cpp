/*
 * Turns bought levels into extra lives and words them for the stats menu. The two halves are
 * separate: levels add to the actor's "lives" through StatBuffModel, while the texts ignore the
 * model's level and read the Wizard's current lives from the shared map, so they vanish once the
 * extra lives are spent.
 */
#include "svn/effects/FairyBlessingModel.h"

#include <cstdio>

#include "svn/effects/ActorStatAccess.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

FairyBlessingModel* FairyBlessingModel::createFairyBlessingModel() {
    auto* model = new FairyBlessingModel();
    model->initBuffModel("Fairy Blessing", StackTypeStack, -1, 1, "");
    model->initStatBuffModel("lives", 1.0f);
    model->autorelease();
    return model;
}

int FairyBlessingModel::getWizardNumLives() {
    VTLMap* map = VTLMap::getSharedMap();
    Player* wizard = map != nullptr ? map->getPlayer(PlayerClassWizard) : nullptr;
    return wizard != nullptr ? truncateStatToInt(wizard->getLives()) : 0;
}

std::string FairyBlessingModel::displayDescription() {
    // The life being played does not count: 3 lives give "2 extra lives", 2 give "1 extra life",
    // and 1 or 0 give no text, the same limit as the `< 2` tests below.
    const int extraLives = getWizardNumLives() - 1;
    if (extraLives <= 0) {
        return "";
    }
    char text[160];
    std::snprintf(
        text, sizeof text,
        extraLives == 1
            ? "%i extra life. When you die, you'll resurrect with a bit of health, energy and belly "
              "restored."
            : "%i extra lives. When you die, you'll resurrect with a bit of health, energy and belly "
              "restored.",
        extraLives);
    return text;
}

std::string FairyBlessingModel::displayIconName() {
    return getWizardNumLives() < 2 ? "" : "buffs-fairyblessing-large.png";
}

std::string FairyBlessingModel::displayName() {
    return getWizardNumLives() < 2 ? "" : "Fairy Blessing";
}

void FairyBlessingModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void FairyBlessingModel::applyToActor(Actor* actor) {
    // A bought level adds the fixed +1, not the level times one: level 1 and then level 2 bring
    // two lives in all.
    if (getLevel() != 0) {
        StatBuffModel::applyToActor(actor);
    }
}

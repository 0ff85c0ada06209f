/*
 * A permanent passive that takes effect as soon as its level is set. Its description, icon and
 * title stay empty until the level is above 0.
 */
#include "svn/effects/CleavingAttackModel.h"

#include "svn/effects/PassiveStatGains.h"

CleavingAttackModel* CleavingAttackModel::createCleavingAttackModel() {
    auto* model = new CleavingAttackModel();
    // The duration of -1 is never counted down, so the model does not expire.
    model->initBuffModel("Cleaving Attack", StackTypeStack, -1, 100, "");
    model->autorelease();
    return model;
}

std::string CleavingAttackModel::displayDescription() {
    return getLevel() <= 0 ? ""
                           : "Your melee attacks also hit monsters adjacent to your target at reduced damage";
}

std::string CleavingAttackModel::displayIconName() {
    return getLevel() <= 0 ? "" : "buffs-cleavingattack-large.png";
}

std::string CleavingAttackModel::displayName() {
    return getLevel() <= 0 ? "" : "Cleaving Attack";
}

void CleavingAttackModel::setLevel(int level, Actor* actor) {
    // The level is stored first because applyToActor hands this model over to have its gains
    // applied.
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void CleavingAttackModel::applyToActor(Actor* actor) {
    applyPassiveStatGains(this, actor, {{"meleeAttackCleaves", 1.0f}});
}

/*
 * A permanent passive that reapplies itself whenever its level is set, posting two gains through
 * the shared helper.
 */
#include "svn/effects/CritUpModel.h"

#include "svn/effects/PassiveStatGains.h"

CritUpModel* CritUpModel::createCritUpModel() {
    auto* model = new CritUpModel();
    model->initBuffModel("Critical Up", StackTypeStack, -1, 100, "");
    model->autorelease();
    return model;
}

void CritUpModel::setLevel(int level, Actor* actor) {
    // Store the level before applying, which depends on it.
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void CritUpModel::applyToActor(Actor* actor) {
    applyPassiveStatGains(this, actor, {{"critBonus", 3.0f}, {"meleeBonus", 1.0f}});
}

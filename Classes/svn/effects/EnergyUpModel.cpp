/*
 * Raises an actor's maximum energy with each bought level; setting a level stores it first,
 * because the gains depend on the level the model holds.
 */
#include "svn/effects/EnergyUpModel.h"

#include "svn/effects/PassiveStatGains.h"

EnergyUpModel* EnergyUpModel::createEnergyUpModel() {
    auto* model = new EnergyUpModel();
    model->initBuffModel("Energy Up", StackTypeStack, -1, 100, "");
    model->autorelease();
    return model;
}

void EnergyUpModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void EnergyUpModel::applyToActor(Actor* actor) {
    applyPassiveStatGains(this, actor, {{"maxEnergy", 5.0f}});
}

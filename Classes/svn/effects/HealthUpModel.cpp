/*
 * Provides the Health Up passive, whose level changes go through `applyPassiveStatGains`.
 */
#include "svn/effects/HealthUpModel.h"

#include <cstdio>

#include "svn/effects/PassiveStatGains.h"

HealthUpModel* HealthUpModel::createHealthUpModel() {
    auto* model = new HealthUpModel();
    model->initBuffModel("Health Up", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

std::string HealthUpModel::displayDescription() {
    char text[64];
    // This is the gain of one level, not the total: it reads 5 at level 3 too.
    std::snprintf(text, sizeof text, "Max Health permanently boosted by %i", kHealthPerLevel);
    return text;
}

std::string HealthUpModel::displayIconName() {
    return getLevel() <= 0 ? "" : "buffs-hpuplarge.png";
}

// The level is stored first because `applyToActor` reads it. Each call at a nonzero level posts a
// single gain of 5, however far the level moved.
void HealthUpModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void HealthUpModel::applyToActor(Actor* actor) {
    applyPassiveStatGains(this, actor, {{"maxHealth", static_cast<float>(kHealthPerLevel)}});
}

/*
 * Works out shares of an actor's maximum health and energy at each tick and posts them as stat
 * buffs rather than changing the stats itself.
 */
#include "svn/effects/RegenBuffModel.h"

#include "svn/core/MessagePosting.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Player.h"

namespace {

// A player this hungry stops regenerating.
constexpr float kHungryBelly = 10.0f;

void postInstantGain(Actor* actor, const char* stat, float amount) {
    postBuffApplied(actor,
                    StatBuffController::createNewStatBuffController(stat, amount, 0, StackTypeStack, false));
}

}  // namespace

// Energy comes first in these arguments, while the tick and the saved keys take health first. Both
// are floats, so swapped values would still compile.
RegenBuffModel* RegenBuffModel::createRegenBuffModel(float energyFraction, float healthFraction, int period) {
    auto* model = new RegenBuffModel();
    model->initBuffModel("regen", StackTypeStack, -1, period, "");
    model->initRegenBuffModel(energyFraction, healthFraction);
    model->autorelease();
    return model;
}

void RegenBuffModel::initRegenBuffModel(float energyFraction, float healthFraction) {
    energyRegen_ = energyFraction;
    healthRegen_ = healthFraction;
}

void RegenBuffModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("healthRegen", healthRegen_);
    archive.field("energyRegen", energyRegen_);
}

void RegenBuffModel::tickForActor(Actor* actor) {
    if (actor == nullptr) {
        return;
    }
    // The cast limits the hunger rule to players. The comparison is strict, so a belly of exactly
    // 10 still regenerates.
    if (dynamic_cast<Player*>(actor) != nullptr && actor->getBelly() < kHungryBelly) {
        return;
    }
    // A fraction of 0.05 with a maximum of 40 posts a gain of 2.
    postInstantGain(actor, "health", healthRegen_ * actor->getMaxHealth());
    postInstantGain(actor, "energy", energyRegen_ * actor->getMaxEnergy());
}

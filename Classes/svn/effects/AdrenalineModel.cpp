#include "svn/effects/AdrenalineModel.h"

#include <algorithm>
#include <cmath>

#include "svn/core/RecordArchive.h"
#include "svn/effects/EffectDisplay.h"
#include "svn/world/Actor.h"

AdrenalineModel* AdrenalineModel::createAdrenalineModel() {
    auto* model = new AdrenalineModel();
    model->initBuffModel("Adrenaline", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void AdrenalineModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("monstersKilled", monstersKilled_);
    archive.field("currentChain", currentChain_);
}

void AdrenalineModel::actorKilled() {
    if (getLevel() == 0) {
        return;
    }
    ++monstersKilled_;
    ++currentChain_;
}

int AdrenalineModel::calculateRegenForTurn() const {
    return currentChain_ >= 2 ? currentChain_ : 0;
}

// The heal is counted in whole points: the new health is the whole part of health plus heal, never
// above the whole part of the maximum, and only the whole part of the rise is shown.
void AdrenalineModel::tickForActor(Actor* actor) {
    if (monstersKilled_ == 0) {
        --currentChain_;
        if (currentChain_ <= 1) {
            currentChain_ = 0;
        }
    }
    if (actor != nullptr) {
        const float health = actor->getHealth();
        const float heal = static_cast<float>(calculateRegenForTurn());
        const float target = std::min(std::trunc(health + heal), std::trunc(actor->getMaxHealth()));
        const int gain = static_cast<int>(std::trunc(target - health));
        if (gain > 0) {
            showHealOverActor(actor, gain);
            actor->setHealth(target);
        }
    }
    monstersKilled_ = 0;
}

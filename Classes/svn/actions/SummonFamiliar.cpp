/*
 * Specialises the summon only in what happens to the new monster; choosing the cell, paying and
 * spawning stay with SummonMonster, which calls monsterSpawned after a successful spawn.
 */
#include "svn/actions/SummonFamiliar.h"

#include "svn/core/MessagePosting.h"
#include "svn/effects/LifeSpanController.h"
#include "svn/loop/FamiliarBehaviourController.h"

namespace {

constexpr int kExtraLifeSpan = 6;

}  // namespace

SummonFamiliar* SummonFamiliar::create(Actor* actor, TurnActionModel* model) {
    return createAction<SummonFamiliar>(actor, model);
}

// Replaces the base version without calling it, so the "enter" animation is not started here. At
// level 3 the familiar gets strength 3 and a life span of 3 + 6 = 9.
void SummonFamiliar::monsterSpawned(Actor* monster) {
    Actor* wizard = getActor();
    if (monster == nullptr || wizard == nullptr) {
        return;
    }
    const int level = getModel()->level;
    monster->setOriginalTeam(static_cast<_team>(static_cast<int>(wizard->getTeam())));
    monster->setStrength(static_cast<float>(level));
    postBuffApplied(monster, LifeSpanController::createLifeSpanController(level + kExtraLifeSpan));
    monster->setSummoner(wizard);
    postBuffApplied(monster,
                    FamiliarBehaviourController::createFamiliarBehaviourController(nullptr, nullptr));
}

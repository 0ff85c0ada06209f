/*
 * Pays the energy and plays the roar, then hands over the armour and ends the turn in
 * castFinished. The animated path reaches castFinished through a cast, the quick path calls it
 * directly, and both do nothing without an actor.
 */
#include "svn/actions/ScaleArmor.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/effects/ScaleArmorController.h"

ScaleArmor* ScaleArmor::create(Actor* actor, TurnActionModel* model) {
    return createAction<ScaleArmor>(actor, model);
}

float ScaleArmor::utilityOfExecution() {
    return energyUtility(this);
}

void ScaleArmor::commonSetup() {
    payEnergyCost(this);
    playSoundEffect("roar.wav");
}

void ScaleArmor::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    cast(getActor(), this, &ScaleArmor::castFinished, 0.5f);
}

void ScaleArmor::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    castFinished();
}

void ScaleArmor::castFinished() {
    // The buff is posted before the turn's end is announced, so the armour belongs to this turn.
    postBuffApplied(getActor(), ScaleArmorController::createScaleArmorController());
    announceActorTurnEnded();
}

/*
 * Bids for a change of shape and carries it out as a bundle of buffs of equal length. Both ways of
 * executing are the same: pay the energy, post the buffs in morph, and announce the end of the
 * turn after a short delay.
 */
#include "svn/actions/MorphBall.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/PolymorphController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Player.h"

namespace {

constexpr int kTurns = 5;
constexpr const char* kBallLook = "morph-ball-robot";
constexpr float kArmor = 30.0f;
constexpr float kHealShare = 0.1f;
constexpr float kCowardBehaviour = 2.0f;
constexpr float kEndWait = 0.1f;
constexpr float kHurtShare = 0.5f;

}  // namespace

MorphBall* MorphBall::create(Actor* actor, TurnActionModel* model) {
    return createAction<MorphBall>(actor, model);
}

float MorphBall::utilityOfExecution() {
    Actor* actor = getActor();
    if (energyUtility(this) == 0.0f) {
        return 0.0f;
    }
    if (dynamic_cast<Player*>(actor) != nullptr) {
        return 1.0f;
    }
    // The ball's own look has "morph" in its name, which is how a robot already rolled up is
    // recognised. The health test keeps the division below from a zero maximum.
    if (actor->getImageFilename().find("morph") != std::string::npos || !(actor->getMaxHealth() > 0.0f)) {
        return 0.0f;
    }
    const float share = actor->getHealth() / actor->getMaxHealth();
    if (share >= kHurtShare) {
        return 0.0f;
    }
    // At 20 of 100 health with a roll of 5 this gives 0.4 + 0.5 + 0.3 = 1.2. The result lies
    // between just over 0.7 and, at no health, 1.7, so it can exceed the player's flat 1.0.
    return 0.4f + static_cast<float>(randomInt(3, 8)) / 10.0f + (kHurtShare - share);
}

void MorphBall::commonSetup() {
    payEnergyCost(this);
}

void MorphBall::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    morph();
}

void MorphBall::beginExecutionNoAnimation() {
    beginExecution();
}

void MorphBall::morph() {
    Actor* actor = getActor();
    postBuffApplied(actor,
                    PolymorphController::createPolymorphController(kTurns, kBallLook, kBallLook, kBallLook));
    postBuffApplied(actor, StatBuffController::createNewStatBuffController("armor", kArmor, kTurns,
                                                                           StackTypeStack, false));
    // The cast to int drops the fraction: a maximum health of 45 gives 4, and one below 10 gives
    // 0.
    postBuffApplied(actor, PeriodicHealthChangeController::createPeriodicHealthChangeController(
                               HealthChangeOther, 1, static_cast<int>(actor->getMaxHealth() * kHealShare),
                               kTurns, StackTypeStack));
    postBuffApplied(actor, StatBuffController::createNewStatBuffController("onlyAffectingSelf", 1.0f, kTurns,
                                                                           StackTypeStack, false));
    // The amount is the gap between the current behaviour and 2, not 2 itself: from 0.5 it is 1.5,
    // from 3 it is -1.
    postBuffApplied(
        actor, StatBuffController::createNewStatBuffController(
                   "behaviour", kCowardBehaviour - actor->getBehaviourF(), kTurns, StackTypeStack, false));
    delay(kEndWait, this, &TurnAction::announceActorTurnEnded);
}

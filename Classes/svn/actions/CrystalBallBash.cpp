/*
 * Moves an actor onto its target and back, with a single magic blow at the turning point.
 * utilityOfExecution also picks the cell, so it has to run before the execution. Animated or not,
 * attackConnected comes first and movementFinished second, and each accounts for one report.
 */
#include "svn/actions/CrystalBallBash.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kDartSeconds = 0.2f;
constexpr float kReturnSeconds = 0.4f;
constexpr float kStrongestShare = 4.0f;

}  // namespace

CrystalBallBash* CrystalBallBash::create(Actor* actor, TurnActionModel* model) {
    return createAction<CrystalBallBash>(actor, model);
}

float CrystalBallBash::utilityOfExecution() {
    Actor* actor = getActor();
    Actor* target = actor != nullptr ? actor->getTarget() : nullptr;
    if (target == nullptr || target->getHealth() <= 0.0f) {
        return 0.0f;
    }
    // The target cell is set even when the foe turns out not to be adjacent and the answer is 0.
    setTargetLocation(target->getMapPoint());
    return target->getMapPoint().isAdjacent(actor->getMapPoint()) ? 1.0f : 0.0f;
}

void CrystalBallBash::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    Actor* victim = actorOnCell(getTargetLocation());
    // The home position is taken before the movement starts, so the return leads back to the exact
    // spot.
    const engine::Vec2 home = actor->getPosition();
    const engine::Vec2 aim =
        victim != nullptr ? victim->getPosition() : VTLMap::centerOfPoint(getTargetLocation());
    // The blow falls after 0.2 s, on arrival, and the turn ends only after the 0.4 s way back.
    actor->runAction(
        engine::Sequence::create(engine::MoveTo::create(kDartSeconds, aim),
                                 engine::CallFunc::create(this, &CrystalBallBash::attackConnected),
                                 engine::MoveTo::create(kReturnSeconds, home),
                                 engine::CallFunc::create(this, &CrystalBallBash::movementFinished)));
}

void CrystalBallBash::beginExecutionNoAnimation() {
    attackConnected();
    movementFinished();
}

void CrystalBallBash::attackConnected() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        // Without an attacker there is no blow, but its report is still owed.
        postActionStepFinished();
        return;
    }
    strikeCellOrReport(getTargetLocation(), this, [actor](Actor* victim) {
        const float strength = actor->getStrength();
        // Both ends of the roll are cut to whole numbers after the multiplication: a strength of
        // 5.3 rolls between 5 and 21, since 5.3 x 4 = 21.2.
        const int damage =
            randomInt(static_cast<int>(strength), static_cast<int>(strength * kStrongestShare));
        return AttackInfo::create(actor->getMapPoint(), AttackRangeMelee, static_cast<float>(damage),
                                  static_cast<int>(actor->getAccuracy()), false, false, DmgTypeMagic,
                                  actor->getDirection(), "", MapPoint(0, 0),
                                  actor->getName() + " bashed " + victim->getName(), nullptr);
    });
}

void CrystalBallBash::movementFinished() {
    postActionStepFinished();
    announceActorTurnEnded();
}

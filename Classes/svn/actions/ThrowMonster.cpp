/*
 * Pulls an enemy from the first target cell and hurls it at the second, where an actor may be
 * struck. The animated path runs as a chain of timed callbacks, from swipeFinished through windup
 * and windupFinished to throwImpacted; the quick path moves the node once and joins at
 * throwImpacted. Only nodes move until land, so the map keeps the thrown actor on its first cell
 * and the steps find it there by lookup. The two weak references and the victim's earlier health
 * carry the outcome from the blow to the landing.
 */
#include "svn/actions/ThrowMonster.h"

#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/SpellSteps.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/VTLDirection.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kCellPoints = 40.0f;
constexpr float kPullSeconds = 0.2f;
constexpr float kFlightPointsPerSecond = 400.0f;
constexpr float kThrowDamage = 10.0f;
constexpr int kSureHit = 100;
constexpr _VTLDirection kSides[] = {DirectionUp, DirectionRight, DirectionDown, DirectionLeft};

// Cell offsets become node distances, so (2, -1) is (80, -40).
engine::Vec2 cellsToPoints(MapPoint cells) {
    return engine::Vec2(kCellPoints * static_cast<float>(cells.x), kCellPoints * static_cast<float>(cells.y));
}

Actor* actorOn(MapPoint cell) {
    VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr ? map->actorAtPoint(cell) : nullptr;
}

}  // namespace

ThrowMonster* ThrowMonster::create(Actor* actor, TurnActionModel* model) {
    ThrowMonster* throwMonster = createAction<ThrowMonster>(actor, model);
    throwMonster->setPrimaryMask(TileMask::createCrossTileMask());
    throwMonster->setSecondaryMask(TileMask::createRangedTileMask());
    return throwMonster;
}

float ThrowMonster::utilityOfExecution() {
    return energyUtility(this);
}

std::vector<MapPoint> ThrowMonster::getTargetingOffsets(int which) {
    std::vector<MapPoint> offsets;
    Actor* actor = getActor();
    if (actor == nullptr) {
        return offsets;
    }
    // Seen from the actor, as the offsets are. It is compared only when choosing the second
    // target; during the first choice the target location does not yet name a grabbed enemy.
    const MapPoint grabbed = getTargetLocation() - actor->getMapPoint();
    for (const MapPoint& offset : TurnAction::getTargetingOffsets(which)) {
        Actor* occupant = actorOn(actor->getMapPoint() + offset);
        if ((occupant != nullptr && occupant->getIsBoss()) || (which != 1 && offset == grabbed)) {
            continue;
        }
        offsets.push_back(offset);
    }
    return offsets;
}

void ThrowMonster::commonSetup() {
    Actor* actor = getActor();
    payEnergyCost(this);
    actor->setDirection(directionToPoint(actor->getMapPoint(), getTargetLocation()));
}

void ThrowMonster::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    const float swing = actor->playAnimation(appendDirectionToString("melee-", actor->getDirection()), false);
    afterOnActor(actor, swing * 0.5f, this, &ThrowMonster::swipeFinished);
}

void ThrowMonster::swipeFinished() {
    Actor* actor = getActor();
    Actor* grabbed = actorOn(getTargetLocation());
    const _VTLDirection facing = actor->getDirection();
    if (grabbed != nullptr && facing != DirectionNone) {
        // The pull goes against the facing, one cell toward the thrower: facing right, the grabbed
        // node moves by (-40, 0). Without a facing there is no pull.
        const MapPoint toward = mapPointInDirection(MapPoint(0, 0), oppositeDirection(facing));
        grabbed->runAction(engine::MoveBy::create(kPullSeconds, cellsToPoints(toward)));
    }
    windup();
}

void ThrowMonster::windup() {
    Actor* actor = getActor();
    actor->setDirection(dominantDirectionToPoint(actor->getMapPoint(), getTarget2Location()));
    const float swing =
        actor->playAnimation(appendDirectionToString("attack-", actor->getDirection()), false);
    afterOnActor(actor, swing * 0.5f, this, &ThrowMonster::windupFinished);
}

void ThrowMonster::windupFinished() {
    Actor* actor = getActor();
    Actor* grabbed = actorOn(getTargetLocation());
    // An empty cell still goes through throwImpacted, which ends the turn when there is nobody to
    // throw.
    if (grabbed == nullptr) {
        throwImpacted();
        return;
    }
    // Measured from the thrower's cell because the pull has brought the node there. With the
    // thrower on (4, 4) and the second target on (4, 7), the flight is (0, 120) and takes 0.3
    // seconds.
    const engine::Vec2 flight = cellsToPoints(getTarget2Location() - actor->getMapPoint());
    const float seconds = std::sqrt(flight.x * flight.x + flight.y * flight.y) / kFlightPointsPerSecond;
    grabbed->runAction(
        engine::Sequence::createWithTwoActions(engine::MoveBy::create(seconds, flight),
                                               engine::CallFunc::create(this, &ThrowMonster::throwImpacted)));
}

void ThrowMonster::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    if (Actor* grabbed = actorOn(getTargetLocation())) {
        // No pull has happened here, so the way starts at the grabbed actor's own cell. From (5,
        // 4) to (4, 7) it is (-40, 120), the same as pull and flight together.
        grabbed->setPosition(grabbed->getPosition() +
                             cellsToPoints(getTarget2Location() - getTargetLocation()));
    }
    throwImpacted();
}

MapPoint ThrowMonster::findKbLoc() {
    const MapPoint from = getActor()->getMapPoint();
    const MapPoint victim = getTarget2Location();
    VTLMap* map = VTLMap::getSharedMap();
    // The random start varies which free side wins, and the remainder by four wraps the walk so
    // that each side is tried once.
    const int start = randomInt(0, 3);
    for (int step = 0; step < 4; ++step) {
        const _VTLDirection side = kSides[(start + step) % 4];
        // A side is refused when it leads back along either axis. Thrown from (4, 4), a victim on
        // (7, 4) cannot go left; one on (6, 6) can go neither left nor down.
        const bool backTowardBruiser =
            (side == DirectionRight && victim.x < from.x) || (side == DirectionLeft && victim.x > from.x) ||
            (side == DirectionUp && victim.y < from.y) || (side == DirectionDown && victim.y > from.y);
        const MapPoint cell = mapPointInDirection(victim, side);
        if (!backTowardBruiser && map->getTileAtPoint(cell)->canActorEnterTile()) {
            return cell;
        }
    }
    return MapPoint(-1, -1);
}

void ThrowMonster::throwImpacted() {
    Actor* actor = getActor();
    Actor* thrown = actorOn(getTargetLocation());
    Actor* victim = actorOn(getTarget2Location());
    // This also covers both targets naming one cell: an actor is never hurled at itself, and the
    // throw goes on as one without a victim.
    if (victim == thrown) {
        victim = nullptr;
    }
    thrown_ = thrown;
    victim_ = victim;
    if (thrown == nullptr) {
        // The grabbed enemy died or moved away before the throw: nothing is hurled.
        postActionStepFinished();
        announceActorTurnEnded();
        return;
    }
    if (victim == nullptr) {
        postActionStepFinished();
        victimHasLanding_ = false;
        land();
        return;
    }
    const _VTLDirection direction = dominantDirectionToPoint(getTarget2Location(), getTargetLocation());
    const MapPoint landing = findKbLoc();
    // The (-1, -1) from findKbLoc is not on the map, so a victim with no room to be knocked aside
    // is crushed.
    victimHasLanding_ = VTLMap::getSharedMap()->isPointOnMap(landing);
    const bool crushed = !victimHasLanding_;
    // The same constant is a plain amount or a factor: a victim with 30 maximum health takes 10
    // points normally and 300 when crushed.
    const float damage = crushed ? kThrowDamage * victim->getMaxHealth() : kThrowDamage;
    char description[256];
    // The size limit cuts long names short instead of writing past the buffer.
    std::snprintf(description, sizeof description, "%s hurled at %s", thrown->getName().c_str(),
                  victim->getName().c_str());
    AttackInfo* record =
        AttackInfo::create(actor->getMapPoint(), AttackRangeRanged, damage, kSureHit, crushed, false,
                           DmgTypeGodly, direction, "monster-punch.wav", landing, description, nullptr);
    // Must be read before the attack is posted, since victimLeavesItsCell detects a hit by
    // comparing against it.
    victimHealthBefore_ = victim->getHealth();
    postAttackConnected(victim, record, this);
    // Inside a delivery the blow is resolved after it; the landing waits for that.
    if (getGameSettings()->noAnimationToggled) {
        delay(0.0f, this, &ThrowMonster::land);
    } else {
        land();
    }
}

bool ThrowMonster::victimLeavesItsCell() const {
    Actor* victim = victim_.get();
    if (victim == nullptr) {
        return true;
    }
    // A death counts as leaving only on the last life; a victim with two lives that drops to zero
    // health is taken to keep its cell.
    const bool killedForGood = victim->getHealth() <= 0.0f && victim->getLives() <= 1.0f;
    // Falling from 25 to 15 health with a landing cell counts as knocked aside. Unchanged health
    // means that the blow did nothing, so the victim stays, as does a boss.
    const bool knockedAside = victim->getHealth() != victimHealthBefore_ && victim->getHealth() > 0.0f &&
                              victimHasLanding_ && !victim->getIsBoss();
    return killedForGood || knockedAside;
}

void ThrowMonster::land() {
    Actor* thrown = thrown_.get();
    VTLMap* map = VTLMap::getSharedMap();
    if (thrown != nullptr && map != nullptr) {
        const MapPoint cell = getTarget2Location();
        const bool freeCell = map->canActorMoveToPoint(thrown, cell);
        // The reference is tested first because victimLeavesItsCell answers true for no victim.
        // Without one, only the map's own answer may open the cell.
        const bool leaving = victim_ && victimLeavesItsCell();
        if (thrown->getHealth() > 0.0f && (freeCell || leaving)) {
            map->moveActorToPoint(thrown, cell);
            thrown->setPosition(VTLMap::centerOfPoint(cell));
        } else {
            // The record never left the first cell, so its centre is where the node belongs after
            // a throw that cannot land.
            thrown->setPosition(VTLMap::centerOfPoint(thrown->getMapPoint()));
        }
    }
    thrown_ = nullptr;
    victim_ = nullptr;
    announceActorTurnEnded();
}

#include "svn/actions/LeapAttack.h"

#include <algorithm>

#include "engine/actions/BezierBy.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "svn/actions/ActionSteps.h"
#include "svn/core/Delay.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/SuperItem.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kTakeOff = 0.3f;
constexpr float kArcSeconds = 0.8f;
constexpr float kStraightSeconds = 0.85f;
constexpr float kLeapPoints = 80.0f;
constexpr float kArcHeight = 20.0f;
constexpr int kRaisedZ = 2;

void postTurnsMessage(_messageType type, Actor* actor, TurnAction* action) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(actor, MessageArgActor);
    message->setObjectForArg(action, MessageArgTurnAction);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Two cells' worth of points in the facing.
engine::Vec2 leapVector(_VTLDirection facing) {
    const MapPoint step = mapPointInDirection(MapPoint(0, 0), facing);
    return engine::Vec2(kLeapPoints * static_cast<float>(step.x), kLeapPoints * static_cast<float>(step.y));
}

}  // namespace

LeapAttack* LeapAttack::create(Actor* actor, TurnActionModel* model) {
    LeapAttack* leap = createAction<LeapAttack>(actor, model);
    leap->setShowsWeaponSwing(false);
    leap->setPrimaryMask(TileMask::createCrossTileMask());
    engine::WeakRef<LeapAttack> weakLeap(leap);
    leap->reports_ = ReportCounter::create(leap, [weakLeap]() {
        if (LeapAttack* running = weakLeap.get()) {
            running->releaseWhenReported();
        }
    });
    return leap;
}

LeapAttack::~LeapAttack() {
    if (reports_) {
        reports_->unregisterForMessages();
    }
}

std::vector<MapPoint> LeapAttack::getTargetingOffsets(int which) {
    std::vector<MapPoint> offsets = TurnAction::getTargetingOffsets(which);
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return offsets;
    }
    const MapPoint here = actor->getMapPoint();
    offsets.erase(std::remove_if(offsets.begin(), offsets.end(),
                                 [&](MapPoint offset) {
                                     const MapPoint target = here + offset;
                                     const MapPoint beyond =
                                         mapPointInDirection(target, directionToPoint(here, target));
                                     return !map->getTileAtPoint(beyond)->canActorEnterTile();
                                 }),
                  offsets.end());
    return offsets;
}

float LeapAttack::utilityOfExecution() {
    Actor* actor = getActor();
    SuperItem* weapon = actor != nullptr ? actor->getWeapon() : nullptr;
    if (weapon != nullptr && weapon->getWeaponAttackRange() != AttackRangeMelee) {
        return 0.0f;
    }
    return Attack::utilityOfExecution();
}

std::string LeapAttack::getAttackAnimName() {
    return "leap-attack";
}

// An empty target takes the quick path at once, so the turn engine is held once.
void LeapAttack::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    if (actorOnCell(getTargetLocation()) == nullptr) {
        beginExecutionNoAnimation();
        return;
    }
    animated_ = true;
    holdTurns();
    Attack::beginExecution();
    expectedReports_ = getModel()->numResponses;
    startJump();
}

void LeapAttack::beginExecutionNoAnimation() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    animated_ = false;
    holdTurns();
    zBeforeLeap_ = actor->getZOrder();
    Attack::beginExecutionNoAnimation();
    expectedReports_ = getModel()->numResponses;
    actor->setPosition(actor->getPosition() + leapVector(actor->getDirection()));
}

void LeapAttack::holdTurns() {
    released_ = false;
    waitedAfterLanding_ = false;
    reports_->start();
    postTurnsMessage(MessageTypeHoldTurns, getActor(), this);
}

// Over the defender: straight up or down, or along an arc sideways with the shadow kept on the ground.
void LeapAttack::startJump() {
    Actor* actor = getActor();
    zBeforeLeap_ = actor->getZOrder();
    if (engine::Node* parent = actor->getParent()) {
        parent->reorderChild(actor, zBeforeLeap_ + kRaisedZ);
    }
    const _VTLDirection facing = actor->getDirection();
    const engine::Vec2 leap = leapVector(facing);
    engine::ActionInterval* move = nullptr;
    if (facing == DirectionLeft || facing == DirectionRight) {
        move = engine::BezierBy::create(
            kArcSeconds,
            engine::BezierConfig{engine::Vec2(0.0f, kArcHeight), engine::Vec2(leap.x, kArcHeight), leap});
        if (engine::Sprite* shadow = actor->getShadowSprite()) {
            shadowStart_ = shadow->getPosition();
            shadowJump_ = shadow->runAction(engine::Sequence::createWithTwoActions(
                engine::DelayTime::create(kTakeOff),
                engine::BezierBy::create(kArcSeconds, engine::BezierConfig{engine::Vec2(0.0f, -kArcHeight),
                                                                           engine::Vec2(0.0f, -kArcHeight),
                                                                           engine::Vec2(0.0f, 0.0f)})));
        }
    } else {
        move = engine::EaseSineOut::create(engine::MoveBy::create(kStraightSeconds, leap));
    }
    jump_ =
        actor->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(kTakeOff), move));
}

void LeapAttack::attackAnimConnected() {
    blow_.aim(actorOnCell(getTargetLocation()));
    blowLanding_ = MapPoint(-1, -1);
    Attack::attackAnimConnected();
    // A strike from a timer is resolved by now; a quick one once the turn engine's delivery is over.
    if (animated_) {
        settleBlow();
    } else {
        delay(0.0f, this, &LeapAttack::settleBlow);
    }
}

MapPoint LeapAttack::getKBLoc(SuperItem* weapon) {
    blowLanding_ = Attack::getKBLoc(weapon);
    return blowLanding_;
}

void LeapAttack::settleBlow() {
    blow_.settle(VTLMap::getSharedMap(), blowLanding_);
}

void LeapAttack::endAttack() {
    land();
}

void LeapAttack::land() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor != nullptr && map != nullptr) {
        const MapPoint landing = landingCell();
        stopJump();
        actor->setPosition(VTLMap::centerOfPoint(landing));
        if (landing != actor->getMapPoint()) {
            map->moveActorToPoint(actor, landing);
        } else if (engine::Node* parent = actor->getParent()) {
            parent->reorderChild(actor, zBeforeLeap_);
        }
    }
    Attack::endAttack();
    if (actor == nullptr) {
        release();
        return;
    }
    actor->runAction(
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(kReleaseAfterLanding),
                                               engine::CallFunc::create(this, &LeapAttack::unlock)));
    if (engine::Node* levelNode = delayNode()) {
        latestRelease_ = levelNode->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kLatestRelease),
            engine::CallFunc::create(this, &LeapAttack::releaseAtLatest)));
    }
}

// Two cells ahead, else the cell leapt over, else where it stands.
MapPoint LeapAttack::landingCell() const {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint here = actor->getMapPoint();
    const MapPoint over = mapPointInDirection(here, actor->getDirection());
    const MapPoint beyond = mapPointInDirection(over, actor->getDirection());
    const std::vector<BlowOutcome> blows{blow_};
    if (canStandOnceBlowsSettle(map, actor, beyond, blows)) {
        return beyond;
    }
    if (canStandOnceBlowsSettle(map, actor, over, blows)) {
        return over;
    }
    return here;
}

void LeapAttack::stopJump() {
    Actor* actor = getActor();
    if (jump_) {
        actor->stopAction(jump_.get());
        jump_ = nullptr;
    }
    engine::Sprite* shadow = actor->getShadowSprite();
    if (shadowJump_ && shadow != nullptr) {
        shadow->stopAction(shadowJump_.get());
        shadow->setPosition(shadowStart_);
    }
    shadowJump_ = nullptr;
}

void LeapAttack::unlock() {
    waitedAfterLanding_ = true;
    releaseWhenReported();
}

void LeapAttack::releaseWhenReported() {
    if (!released_ && waitedAfterLanding_ && reports_->getCount() >= expectedReports_) {
        release();
    }
}

void LeapAttack::releaseAtLatest() {
    if (!released_) {
        release();
    }
}

void LeapAttack::release() {
    released_ = true;
    reports_->unregisterForMessages();
    if (latestRelease_) {
        if (engine::Node* levelNode = delayNode()) {
            levelNode->stopAction(latestRelease_.get());
        }
        latestRelease_ = nullptr;
    }
    postTurnsMessage(MessageTypeReleaseTurns, getActor(), this);
}

#include "svn/actions/HeadLaser.h"

#include <algorithm>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kBeamZ = 1;
constexpr int kBeamAboveMonster = 50;
constexpr int kOverlap = 2;
constexpr float kShowSeconds = 0.5f;
constexpr float kIdleAfter = 0.4f;
constexpr float kQuickFire = 0.1f;
constexpr float kLaserDamage = 8.0f;

struct BeamPose {
    engine::Vec2 offset;
    float rotation;
};

BeamPose poseFor(_VTLDirection direction) {
    switch (direction) {
        case DirectionRight:
            return {engine::Vec2(42.0f, 4.0f), 90.0f};
        case DirectionDown:
            return {engine::Vec2(1.0f, -28.0f), 180.0f};
        case DirectionLeft:
            return {engine::Vec2(-52.0f, 3.0f), 270.0f};
        default:
            return {engine::Vec2(0.0f, 64.0f), 0.0f};
    }
}

}  // namespace

HeadLaser::HeadLaser() : beam_(engine::Node::create()) {
    buildBeam();
}

// A column of pulsing sprites, each overlapping the one below by two points, tall enough to cross the
// window. A frame of two points or less would never get there, so it makes a column of one.
void HeadLaser::buildBeam() {
    VTLAnimationSet* animations = VTLAnimationLoader::animationSetWithName("laser-effect", "laser-effect");
    engine::Animation* pulse = animations->getAnimation("pulse");
    const engine::Size window = engine::Director::getInstance().getWinSizeInPixels();
    const float reach = std::max(window.width, window.height);
    float covered = 0.0f;
    for (int index = 0; covered < reach; ++index) {
        engine::Sprite* piece = engine::Sprite::create("laser-effect.png");
        showSheetFrame(piece, "laser-effect_01.png");
        const int height = static_cast<int>(piece->getContentSize().height);
        piece->setPosition(0.0f, static_cast<float>((height - kOverlap) * index));
        if (pulse != nullptr) {
            piece->runAction(engine::RepeatForever::create(engine::Animate::create(pulse)));
        }
        beam_->addChild(piece);
        if (height <= kOverlap) {
            engine::log("Head Laser: a beam frame of height %d makes a column of one", height);
            break;
        }
        covered += static_cast<float>(height);
    }
    beam_->setVisible(false);
}

HeadLaser* HeadLaser::create(Actor* actor, TurnActionModel* model) {
    HeadLaser* laser = createAction<HeadLaser>(actor, model);
    laser->setPrimaryMask(TileMask::createRangedCrossTileMask());
    return laser;
}

float HeadLaser::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

void HeadLaser::commonSetup() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    const _VTLDirection direction = dominantDirectionToPoint(actor->getMapPoint(), getTargetLocation());
    actor->setDirection(direction);
    if (beam_->getParent() == nullptr) {
        map->addChild(beam_.get(), kBeamZ);
    }
    map->reorderChild(beam_.get(), actor->getZOrder() + kBeamAboveMonster);
    const BeamPose pose = poseFor(direction);
    beam_->setPosition(actor->getPosition() + pose.offset);
    beam_->setRotation(pose.rotation);
    struck_.clear();
    MapPoint cell = actor->getMapPoint();
    for (int step = 0; step < kBeamCells; ++step) {
        cell = mapPointInDirection(cell, direction);
        if (Actor* standing = map->actorAtPoint(cell)) {
            struck_.push_back({standing, cell});
        }
    }
    getModel()->numResponses = static_cast<int>(struck_.size());
}

void HeadLaser::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    cast(actor, this, &HeadLaser::castFinished, 0.5f);
}

void HeadLaser::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    delay(kQuickFire, this, &HeadLaser::castFinished);
}

// An actor that has left its cell of the line since the aim is spared, and its report sent here.
void HeadLaser::castFinished() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    playSoundEffect("Laser.wav");
    beam_->runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(kShowSeconds),
                                              engine::Hide::create()));
    for (const Struck& struck : struck_) {
        Actor* standing = struck.actor.get();
        const bool stillThere =
            actor != nullptr && map != nullptr && map->actorAtPoint(struck.cell) == standing;
        if (!stillThere) {
            postActionStepFinished();
            continue;
        }
        postAttackConnected(
            standing,
            AttackInfo::create(actor->getMapPoint(), AttackRangeRanged, kLaserDamage, 100, false, false,
                               DmgTypeGodly,
                               dominantDirectionToPoint(getTargetLocation(), actor->getMapPoint()), "",
                               MapPoint(-1, -1), "Laser shot through " + standing->getName(), nullptr),
            this);
    }
    struck_.clear();
    if (actor != nullptr) {
        actor->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kIdleAfter), engine::CallFunc::create(actor, &Actor::idle)));
    }
    announceActorTurnEnded();
}

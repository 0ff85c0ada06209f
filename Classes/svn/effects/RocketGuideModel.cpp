/*
 * Flies a rocket sprite over the level one step per tick and ends in a chain of timed blasts. The
 * remaining duration drives it: each tick covers a share of the way left, and the tick that finds
 * 0 holds the turn engine, fills the list of blast cells and schedules one explosion per cell plus
 * a release. Each explosion takes the front cell off that shared list. The sprites are children of
 * the map, not of the carrier, so the model has to take them off itself when it goes.
 */
#include "svn/effects/RocketGuideModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/SpriteFrameCache.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/RecordArchive.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

const MapPoint kNoCell(-1, -1);
constexpr int kCrosshairZ = 3;
constexpr int kRocketZ = 100;
constexpr int kEmptyBlastZ = 3;
constexpr int kBlastAboveActorZ = 50;
constexpr float kStepSeconds = 0.3f;
// Equal to the flight step, so the first blast comes as the last move ends; change the two
// together.
constexpr float kFuseSeconds = 0.3f;
constexpr float kBlastGapSeconds = 0.1f;
constexpr float kFastBlastGapSeconds = 0.05f;
constexpr float kReleaseSeconds = 0.8f;
constexpr float kBlastDamage = 9.0f;
constexpr std::size_t kMostBlastCells = 10;
constexpr float kPi = 3.14159f;

engine::Vec2 centreOf(MapPoint cell) {
    return VTLMap::centerAtPoint(cell.x, cell.y);
}

// Without a map or settings the normal speed applies.
bool fastPlay() {
    VTLMap* map = VTLMap::getSharedMap();
    GameSettings* settings = map != nullptr ? map->getSettings() : nullptr;
    return settings != nullptr && settings->noAnimationToggled;
}

// The heading of a flight between two cell centres, in degrees clockwise from up, worked in single
// precision on the whole parts of the centres' differences.
float rocketHeading(MapPoint start, MapPoint end) {
    const engine::Vec2 difference = centreOf(end) - centreOf(start);
    const int dx = static_cast<int>(difference.x);
    const int dy = static_cast<int>(difference.y);
    // The zero cases come first because the division below needs a dy other than 0. Two equal
    // cells end up here too and give 180.
    if (dx == 0) {
        return dy > 0 ? 0.0f : 180.0f;
    }
    if (dy == 0) {
        return dx > 0 ? 90.0f : 270.0f;
    }
    // The absolute values give an angle between 0 and 90 from the vertical, which the returns
    // below unfold into the right quarter. With dx and dy both 30 the result is 45; with dx 30 and
    // dy -30 it is 135; with both -30 it is 225; with dx -30 and dy 30 it is 315.
    const float angle =
        std::atan(static_cast<float>(std::abs(dx)) / static_cast<float>(std::abs(dy))) * 180.0f / kPi;
    if (dx > 0) {
        return dy > 0 ? angle : 180.0f - angle;
    }
    return dy < 0 ? 180.0f + angle : 360.0f - angle;
}

}  // namespace

bool mapPointListContainsPoint(const std::list<MapPoint>& list, MapPoint point) {
    return std::find(list.begin(), list.end(), point) != list.end();
}

bool mapPointVectorContainsPoint(const std::vector<MapPoint>& vector, MapPoint point) {
    return std::find(vector.begin(), vector.end(), point) != vector.end();
}

RocketGuideModel::RocketGuideModel()
    : projectileAnimations_(VTLAnimationLoader::animationSetWithName("projectile", "projectiles")),
      explosionAnimations_(VTLAnimationLoader::animationSetWithName("explosions", "explosions")),
      explosionSprites_(engine::Array::create()) {}

RocketGuideModel::~RocketGuideModel() {
    if (rocketSprite_) {
        rocketSprite_->removeFromParent();
    }
    // The constructor creates this array, so it can be walked even if no blast was ever shown.
    for (engine::Ref* blast : *explosionSprites_) {
        static_cast<engine::Node*>(blast)->removeFromParent();
    }
    if (crosshairSprite_) {
        crosshairSprite_->removeFromParent();
    }
}

RocketGuideModel* RocketGuideModel::createRocketGuideModel(MapPoint start, MapPoint end) {
    auto* model = new RocketGuideModel();
    // The extra 1 is the action end at which the rocket arrives: cells at distance 3 give a
    // duration of 4.
    model->initBuffModel("RocketGuide", StackTypeStack, cheapDistanceBetweenPoints(start, end) + 1, 1, "");
    model->startPoint_ = start;
    model->endPoint_ = end;
    model->autorelease();
    return model;
}

void RocketGuideModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("startPoint", startPoint_, whenMissing(kNoCell));
    archive.field("endPoint", endPoint_, whenMissing(kNoCell));
}

void RocketGuideModel::createRocketSprite() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        return;
    }
    // Takes the old crosshair off the level first, so that a second call does not leave two
    // showing.
    if (crosshairSprite_) {
        crosshairSprite_->removeFromParent();
    }
    crosshairSprite_ = engine::Sprite::create("crosshair.png");
    map->addChild(crosshairSprite_.get(), kCrosshairZ);
    crosshairSprite_->setPosition(centreOf(endPoint_));

    rocketSprite_ = engine::Sprite::create("projectiles.png");
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().spriteFrameByName("projectile_75.png")) {
        rocketSprite_->setDisplayFrame(frame);
    }
    map->addChild(rocketSprite_.get(), kRocketZ);
    rocketSprite_->setPosition(centreOf(startPoint_));
    if (engine::Animation* flight = projectileAnimations_->getAnimation("rocket")) {
        rocketSprite_->runAction(engine::RepeatForever::create(engine::Animate::create(flight)));
    }
    rocketSprite_->setRotation(rocketHeading(startPoint_, endPoint_));
}

void RocketGuideModel::applyToActor(Actor* actor) {
    if (!rocketSprite_) {
        createRocketSprite();
    }
    BuffModel::applyToActor(actor);
}

// The rocket covers an equal share of what is left at each action end, so that it reaches the end
// cell at the last one, wherever its carrier has gone.
void RocketGuideModel::tickForActor(Actor*) {
    // Covers a model that ticks without having been put into effect through applyToActor; its
    // rocket then sets out from the start cell.
    if (!rocketSprite_) {
        createRocketSprite();
    }
    // Still no sprite means there is no map. The tick stops before the turn engine is held, so no
    // release is owed.
    if (!rocketSprite_) {
        return;
    }
    playSoundEffect("missile_launch.wav");
    // Measured from where the sprite is now, not from the start cell, so a rocket rebuilt partway
    // through its duration still arrives on time.
    engine::Vec2 step = centreOf(endPoint_) - rocketSprite_->getPosition();
    if (getDuration() > 0) {
        // If the ticks find durations of 3, 2, 1 and 0, the steps are 1/4, 1/3, 1/2 and all of
        // what is left, which makes four equal quarters of the whole way.
        const float share = 1.0f / static_cast<float>(getDuration() + 1);
        step = engine::Vec2(step.x * share, step.y * share);
    }
    rocketSprite_->runAction(engine::MoveBy::create(kStepSeconds, step));
    if (getDuration() == 0) {
        // This hold is answered by turnReleaseRequested, which scheduleBlasts books last.
        VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeHoldTurns));
        explosionLocations_ = calculateExplosionLocations();
        scheduleBlasts();
    }
}

// A breadth-first fill from the end cell; a neighbour off the map is never queued.
std::list<MapPoint> RocketGuideModel::calculateExplosionLocations() const {
    std::list<MapPoint> result;
    VTLMap* map = VTLMap::getSharedMap();
    // The end cell is queued without a test, so it is blasted even if it cannot be walked on.
    std::deque<MapPoint> queue{endPoint_};
    while (!queue.empty() && result.size() < kMostBlastCells) {
        const MapPoint cell = queue.front();
        queue.pop_front();
        if (!mapPointListContainsPoint(result, cell)) {
            result.push_back(cell);
        }
        // Without a map there are no neighbours to look up, and the result is the end cell alone.
        if (map == nullptr) {
            continue;
        }
        // The order of directions decides which cells make the limit of 10. On open floor these
        // are the end cell, its four neighbours, three more around the upper one and two more
        // around the right one; the cell two below is left out.
        for (_VTLDirection direction : {DirectionUp, DirectionRight, DirectionDown, DirectionLeft}) {
            const MapPoint next = mapPointInDirection(cell, direction);
            // The map test has to come first, since the tile is looked up only for a point that
            // passed it.
            if (map->isPointOnMap(next) && map->getTileAtPoint(next)->getTraversable() &&
                !mapPointListContainsPoint(result, next) &&
                std::find(queue.begin(), queue.end(), next) == queue.end()) {
                queue.push_back(next);
            }
        }
    }
    return result;
}

void RocketGuideModel::explode() {
    // The first blast takes the rocket away; the later ones find the pointer empty.
    if (rocketSprite_) {
        rocketSprite_->removeFromParent();
        rocketSprite_ = nullptr;
    }
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr || explosionLocations_.empty()) {
        return;
    }
    // One cell is used up per call. The calls are booked to match the number of cells, so the last
    // one empties the list.
    const MapPoint cell = explosionLocations_.front();
    explosionLocations_.pop_front();
    engine::Sprite* blast = engine::Sprite::create("explosions.png");
    int z = kEmptyBlastZ;
    // The victim is whoever stands on the cell when its blast goes off, not when the cells were
    // chosen. An empty cell still gets its sprite and sound.
    if (Actor* victim = map->actorAtPoint(cell)) {
        z = victim->getZOrder() + kBlastAboveActorZ;
        AttackInfo* info =
            AttackInfo::create(kNoCell, AttackRangeMelee, kBlastDamage, 100, true, false, DmgTypePhysical,
                               DirectionUp, "", kNoCell, "Rocket exploded on " + victim->getName(), nullptr);
        postAttackConnected(victim, info, nullptr);
    }
    playSoundEffect("explode-large.wav");
    // A finished blast is only hidden, so it stays in this array until the destructor takes it off
    // the level.
    explosionSprites_->addObject(blast);
    map->addChild(blast, z);
    blast->setPosition(centreOf(cell));
    if (engine::Animation* fireball = explosionAnimations_->getAnimation("fireball_orange")) {
        blast->runAction(engine::Sequence::createWithTwoActions(engine::Animate::create(fireball),
                                                                engine::Hide::create()));
    }
}

// Every blast and the release are timed from the last flight step at once, on the level rather than
// on the rocket: the gaps do not add up a frame each, and a level that goes drops them and the model
// with them.
void RocketGuideModel::scheduleBlasts() {
    const float gap = fastPlay() ? kFastBlastGapSeconds : kBlastGapSeconds;
    // Starting from the fuse gives the release a time even with no cells: 0.3 + 0.8 = 1.1 s.
    float at = kFuseSeconds;
    for (std::size_t blast = 0; blast < explosionLocations_.size(); ++blast) {
        // Ten cells at normal speed go off from 0.3 s to 1.2 s, with the release at 2.0 s. In fast
        // play the last goes off at 0.75 s and the release comes at 1.55 s.
        at = kFuseSeconds + gap * static_cast<float>(blast);
        delay(at, this, &RocketGuideModel::explode);
    }
    delay(at + kReleaseSeconds, this, &RocketGuideModel::turnReleaseRequested);
}

void RocketGuideModel::turnReleaseRequested() {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(MessageTypeReleaseTurns));
}

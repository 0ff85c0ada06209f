/*
 * Runs a ranged skill as a chain of callbacks: the cast calls castFinished, which launches the
 * crystal, and the end of its flight calls crystalImpacted, which strikes, scatters caltrops and
 * ends the turn. The path without animation goes straight from commonSetup to crystalImpacted. The
 * three sprites are created once and reused by later casts, so each cast must reset their
 * positions and running actions. The animated_ flag tells the impact step which path led to it.
 */
#include "svn/actions/Amafyst.h"

#include <array>
#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/Bearing.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/world/CrystalCaltropTileAgent.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kSpriteZ = 1;
constexpr float kHandOffset = 20.0f;
constexpr unsigned kLauncherPlays = 3;
constexpr float kLauncherLingers = 1.0f;
constexpr float kAmafystDamage = 21.0f;
// Lowest level at which corner cells get caltrops.
constexpr int kCornerLevel = 3;
// Neighbours in this list are neighbouring sides, which makes stepping through it from a random
// start a walk around the target.
constexpr _VTLDirection kSides[] = {DirectionUp, DirectionRight, DirectionDown, DirectionLeft};
const std::array<MapPoint, 4> kCorners = {MapPoint(-1, -1), MapPoint(-1, 1), MapPoint(1, -1), MapPoint(1, 1)};

engine::Sprite* fairySprite() {
    return createEffectSprite("effects-fairy.png", "effects-fairy_44.png");
}

// Gives false without a map, so no cell is then chosen for a caltrop.
bool isFloor(MapPoint cell) {
    VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr && map->getTileAtPoint(cell)->getTraversable();
}

}  // namespace

Amafyst::Amafyst()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-fairy", "effects-fairy")),
      launcher_(fairySprite()),
      crystal_(fairySprite()),
      explosion_(fairySprite()) {
    // Moves the explosion's reference point to the middle of one edge, so that setPosition places
    // that edge, not the sprite's centre, at the burst.
    explosion_->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
}

Amafyst* Amafyst::create(Actor* actor, TurnActionModel* model) {
    Amafyst* amafyst = createAction<Amafyst>(actor, model);
    amafyst->setPrimaryMask(TileMask::createRangedTileMask());
    return amafyst;
}

// An actor whose energy exactly equals the cost can still cast.
float Amafyst::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

// Both callers have already checked the actor and the map, which are used here without a test.
void Amafyst::commonSetup() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    // Must precede the launcher's placement in beginExecution, which reads the new direction.
    actor->setDirection(dominantDirectionToPoint(actor->getMapPoint(), getTargetLocation()));
    // The launcher's parent stands for all three sprites, since they are added together. The
    // launcher hangs on the actor and uses coordinates relative to it; the other two live in map
    // coordinates.
    if (launcher_->getParent() == nullptr) {
        actor->addChild(launcher_.get(), kSpriteZ);
        map->addChild(crystal_.get(), kSpriteZ);
        map->addChild(explosion_.get(), kSpriteZ);
    }
}

void Amafyst::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    animated_ = true;
    commonSetup();
    cast(actor, this, &Amafyst::castFinished, 0.5f);
    const _VTLDirection facing = actor->getDirection();
    if (facing != DirectionNone) {
        // Stepping from (0, 0) gives the direction as a unit step: (1, 0) puts the launcher at
        // (20, 0).
        const MapPoint step = mapPointInDirection(MapPoint(0, 0), facing);
        launcher_->setPosition(kHandOffset * static_cast<float>(step.x),
                               kHandOffset * static_cast<float>(step.y));
    }
    // Adding the actor's position converts the launcher's relative position to map coordinates:
    // (20, 0) on an actor at (100, 60) starts the crystal at (120, 60).
    crystal_->setPosition(launcher_->getPosition() + actor->getPosition());
    // Ends leftovers of an earlier cast, such as the delayed Hide from castFinished, which could
    // otherwise hide the launcher during this one.
    launcher_->stopAllActions();
    engine::Animation* launch = animations_->getAnimation("amafyst-launcher");
    if (launch != nullptr) {
        launcher_->runAction(engine::Sequence::create(
            engine::Show::create(), engine::Repeat::create(engine::Animate::create(launch), kLauncherPlays),
            engine::Hide::create()));
    }
    playSoundEffect("skill-amafyst-throw.wav");
}

void Amafyst::beginExecutionNoAnimation() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    // Set before crystalImpacted runs, because the burst position depends on it.
    animated_ = false;
    commonSetup();
    crystalImpacted();
    actor->idle();
}

void Amafyst::castFinished() {
    launcher_->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(kLauncherLingers),
                                                                engine::Hide::create()));
    const engine::Vec2 aim = VTLMap::centerOfPoint(getTargetLocation());
    // MoveBy takes a relative distance, so it is worked out from where this cast placed the
    // crystal.
    const engine::Vec2 flight = aim - crystal_->getPosition();
    crystal_->setRotation(bearingBetweenPoints(crystal_->getPosition(), aim));
    if (engine::Animation* spin = animations_->getAnimation("crystal-fist")) {
        // Never finishes by itself; crystalImpacted stops it.
        crystal_->runAction(engine::RepeatForever::create(engine::Animate::create(spin)));
    }
    // Keeps the speed constant over any distance: a flight of (120, 160) is 200 points long and
    // takes 1 second.
    const float seconds = std::sqrt(flight.x * flight.x + flight.y * flight.y) / kPointsPerSecond;
    crystal_->runAction(engine::Sequence::create(
        engine::Show::create(), engine::EaseSineIn::create(engine::MoveBy::create(seconds, flight)),
        engine::CallFunc::create(this, &Amafyst::crystalImpacted), engine::Hide::create()));
}

// Without the flight the crystal never moved, so the burst shows on the target cell itself.
void Amafyst::crystalImpacted() {
    // Holds a reference for the whole method, as the reports and the turn end may lead others to
    // drop theirs while this code is still running.
    const engine::RefPtr<Amafyst> keep(this);
    Actor* actor = getActor();
    crystal_->stopAllActions();
    // stopAllActions also ends the flight sequence that called this method, so the crystal is
    // hidden here and not left to that sequence's Hide.
    crystal_->setVisible(false);
    const engine::Vec2 burst =
        animated_ ? crystal_->getPosition() : VTLMap::centerOfPoint(getTargetLocation());
    playEffectOnceAt(explosion_.get(), burst, animations_.get(), "amafyst-explosion");
    // Without an actor nobody can strike, yet one report and the turn end still go out so that the
    // turn does not wait.
    if (actor == nullptr) {
        postActionStepFinished();
        announceActorTurnEnded();
        return;
    }
    // The record is built only when someone stands on the target cell; an empty cell still reports
    // and still gets its caltrops around it.
    strikeCellOrReport(getTargetLocation(), this, [actor](Actor* victim) {
        return AttackInfo::create(actor->getMapPoint(), AttackRangeRanged, kAmafystDamage, 100, false, false,
                                  DmgTypeMagic, actor->getDirection(), "", MapPoint(0, 0),
                                  actor->getName() + " shot Amafyst at " + victim->getName(), nullptr);
    });
    playSoundEffect("skill-amafyst-hit.wav");
    for (const MapPoint& cell : caltropCells()) {
        placeCaltropAtLocation(cell);
    }
    announceActorTurnEnded();
}

// Sides in cyclic order from a random one, corners tried the same way but placed in their fixed order;
// each cell is tried once, so walls simply leave fewer caltrops.
std::vector<MapPoint> Amafyst::caltropCells() {
    const MapPoint target = getTargetLocation();
    const int level = getModel()->level;
    // Level 1 asks for two sides and level 3 for all four; beyond that the four tries are the
    // limit.
    const int sidesWanted = level + 1;
    const int cornersWanted = level >= kCornerLevel ? randomInt(1, 3) : 0;
    std::vector<MapPoint> cells;
    const int sideStart = randomInt(0, 3);
    // A start of 2 tries down, left, up, then right, stopping once enough floor cells are found.
    for (int tried = 0; tried < 4 && static_cast<int>(cells.size()) < sidesWanted; ++tried) {
        const MapPoint side = mapPointInDirection(target, kSides[(sideStart + tried) % 4]);
        if (isFloor(side)) {
            cells.push_back(side);
        }
    }
    // Below level 3 this returns before the second start is drawn, so lower levels use fewer
    // random numbers.
    if (cornersWanted == 0) {
        return cells;
    }
    std::array<bool, 4> chosen{};
    int corners = 0;
    const int cornerStart = randomInt(0, 3);
    for (int tried = 0; tried < 4 && corners < cornersWanted; ++tried) {
        const std::size_t corner = static_cast<std::size_t>((cornerStart + tried) % 4);
        if (isFloor(target + kCorners[corner])) {
            chosen[corner] = true;
            ++corners;
        }
    }
    // With start 3, two corners wanted and floor everywhere, corners 3 and 0 are marked, but (-1,
    // -1) is added before (1, 1).
    for (std::size_t corner = 0; corner < kCorners.size(); ++corner) {
        if (chosen[corner]) {
            cells.push_back(target + kCorners[corner]);
        }
    }
    return cells;
}

void Amafyst::placeCaltropAtLocation(MapPoint cell) {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return;
    }
    CrystalCaltropTileAgent* caltrop = CrystalCaltropTileAgent::createCrystalCaltropTileAgent(
        static_cast<_team>(static_cast<int>(actor->getTeam())), getModel()->level);
    // The caltrop gets its cell before the map receives it.
    caltrop->setInitialMapPoint(cell);
    map->addTileAgent(caltrop);
}

/*
 * Picks a random player as target and drops a lightning ball on the target cell. The animated path
 * goes from the cast to castFinished, which starts the flight, and from there to
 * lightningImpacted; the quick path goes straight to the impact. The impact alone deals the
 * damage, reports and ends the turn. The flight is split over two nodes, the mover for the
 * sideways part and its child, the ball, for the vertical part, and both are kept for later casts.
 */
#include "svn/actions/DarkPopeLightning.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kBallZ = 1;
constexpr int kMoverAbovePope = 50;
constexpr float kSinkPoints = 120.0f;
// Must equal kSinkPoints plus kBelowPope (120 + 40), so that the swoop cancels both the sink and
// the lower starting point.
constexpr float kSwoopBase = 160.0f;
constexpr float kHalfFlight = 0.5f;
constexpr float kBelowPope = 40.0f;

}  // namespace

DarkPopeLightning::DarkPopeLightning()
    : mover_(LightningBallXMover::create()),
      ball_(createEffectSprite("pope-projector.png", "pope-projector_08.png")) {
    VTLAnimationSet* animations =
        VTLAnimationLoader::animationSetWithName("pope-projector", "pope-projector");
    if (engine::Animation* lightning = animations->getAnimation("lightning-ball")) {
        // The animation loops for as long as the ball exists, so a cast only has to show and hide
        // it.
        ball_->runAction(engine::RepeatForever::create(engine::Animate::create(lightning)));
    }
    mover_->addChild(ball_.get(), kBallZ);
}

DarkPopeLightning* DarkPopeLightning::create(Actor* actor, TurnActionModel* model) {
    DarkPopeLightning* lightning = createAction<DarkPopeLightning>(actor, model);
    lightning->setPrimaryMask(TileMask::createBossFieldOfVisionTileMask());
    return lightning;
}

// The player slots from a random one on: the last present player of that order is the target.
float DarkPopeLightning::utilityOfExecution() {
    Actor* pope = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const int first = randomInt(0, VTLMap::kPlayerSlots - 1);
    if (pope == nullptr || map == nullptr) {
        return 0.0f;
    }
    for (int visited = 0; visited < VTLMap::kPlayerSlots; ++visited) {
        const std::size_t slot = static_cast<std::size_t>((first + visited) % VTLMap::kPlayerSlots);
        if (Player* player = map->getPlayers()[slot].get()) {
            // Later visits overwrite earlier ones. If there were four slots and the draw gave 2,
            // the order would be 2, 3, 0, 1; with players in 3 and 0, the one in 0 becomes the
            // target.
            pope->setTarget(player);
        }
    }
    // The target is set even when the energy does not suffice and the answer is 0.
    return pope->getEnergy() >= static_cast<float>(getEnergyCost()) ? 2.0f : 0.0f;
}

void DarkPopeLightning::commonSetup() {
    Actor* pope = getActor();
    char sound[32];
    std::snprintf(sound, sizeof(sound), "Pope_Cast%i.wav", randomInt(1, 2));
    playSoundEffect(sound);
    pope->setEnergy(pope->getEnergy() - static_cast<float>(getEnergyCost()));
}

void DarkPopeLightning::beginExecution() {
    Actor* pope = getActor();
    if (pope == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    cast(pope, this, &DarkPopeLightning::castFinished, 0.5f);
}

void DarkPopeLightning::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    lightningImpacted();
}

// The mover carries the ball sideways for a second while the ball sinks and swoops onto the cell.
void DarkPopeLightning::castFinished() {
    Actor* pope = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (pope == nullptr || map == nullptr) {
        // With no flight to wait for, the impact is called directly, so the report and the end of
        // the turn still come.
        lightningImpacted();
        return;
    }
    mover_->setPosition(pope->getPosition() - engine::Vec2(0.0f, kBelowPope));
    // The ball's moves are relative and the last cast left it displaced, so it has to start again
    // from the mover's origin.
    ball_->setPosition(0.0f, 0.0f);
    // The mover stays on the map between casts and is added only the first time; afterwards just
    // its position is renewed.
    if (mover_->getParent() == nullptr) {
        map->addChild(mover_.get(), pope->getZOrder() + kMoverAbovePope);
    }
    const engine::Vec2 toTarget = VTLMap::centerOfPoint(getTargetLocation()) - pope->getPosition();
    mover_->runWithXDist(static_cast<int>(toTarget.x));
    // For a target 200 points below the pope the ball starts at -40, sinks to -160 and then moves
    // by 160 - 200 = -40, ending at -200. Show comes first because the previous cast ended with
    // Hide, and the two halves of 0.5 s fill the second the flight takes.
    ball_->runAction(engine::Sequence::create(
        engine::Show::create(),
        engine::EaseSineOut::create(engine::MoveBy::create(kHalfFlight, engine::Vec2(0.0f, -kSinkPoints))),
        engine::EaseSineIn::create(
            engine::MoveBy::create(kHalfFlight, engine::Vec2(0.0f, kSwoopBase + toTarget.y))),
        engine::CallFunc::create(this, &DarkPopeLightning::lightningImpacted), engine::Hide::create()));
}

void DarkPopeLightning::lightningImpacted() {
    Actor* pope = getActor();
    // The cell is looked up at the moment of impact, so an actor that left it during the flight is
    // not struck, and one that stepped onto it is.
    Actor* victim = actorOnCell(getTargetLocation());
    if (pope != nullptr && victim != nullptr) {
        // The fraction is cut after adding: a roll of 7 with a strength of 3.6 gives 10.
        const float damage =
            static_cast<float>(static_cast<int>(static_cast<float>(randomInt(6, 8)) + pope->getStrength()));
        playSoundEffect("pope_thunder.wav");
        postAttackConnected(victim,
                            AttackInfo::create(pope->getMapPoint(), AttackRangeRanged, damage, 100, false,
                                               false, DmgTypeGodly, DirectionDown, "", MapPoint(-1, -1),
                                               "Pope Lightning struck " + victim->getName(), nullptr),
                            this);
    } else {
        // No blow is sent in this case, so the step is reported here.
        postActionStepFinished();
    }
    announceActorTurnEnded();
}

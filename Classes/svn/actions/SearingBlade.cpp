/*
 * Pays for the blade, traces its whole line in advance and then plays the result back as timed
 * blows. commonExec leaves the outcome in struckCells_, waits_, flight_ and the placed burst
 * sprites, so it has to run before the other steps of a turn. With animation, the cast leads to
 * castFinished, whose schedule calls attackNextTarget for each struck cell and bladeImpacted last;
 * without it, the same two methods are called directly. Either way burstCounter_ walks through the
 * bursts in the order commonExec placed them.
 */
#include "svn/actions/SearingBlade.h"

#include <cmath>

#include "engine/actions/Animate.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/data/Array.h"
#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/Bearing.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLDirection.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kEffectZ = 1;
constexpr float kDamagePerLevel = 7.0f;
constexpr float kArmorLoss = -20.0f;
constexpr int kTurnsPerLevel = 3;
constexpr float kStartOffset = 20.0f;

// Gives the sprite the animation's first frame as a still picture; without the set, the animation
// or the frame it keeps the picture it has.
void showFirstFrameOf(engine::Sprite* sprite, VTLAnimationSet* animations, const std::string& name) {
    engine::Animation* animation = animations != nullptr ? animations->getAnimation(name) : nullptr;
    const engine::AnimationFrame* first = animation != nullptr ? animation->getFrame(0) : nullptr;
    if (first != nullptr && first->spriteFrame) {
        sprite->setDisplayFrame(first->spriteFrame.get());
    }
}

// Steps one cell from (0, 0) to turn the facing into numbers, then scales them: a step of (1, 0)
// gives an offset of (20, 0).
engine::Vec2 startOffset(_VTLDirection facing) {
    const MapPoint step = mapPointInDirection(MapPoint(0, 0), facing);
    return engine::Vec2(kStartOffset * static_cast<float>(step.x), kStartOffset * static_cast<float>(step.y));
}

}  // namespace

SearingBlade::SearingBlade()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-crusader", "effects-crusader")),
      blade_(engine::Sprite::create("effects-crusader.png")),
      ball_(engine::Sprite::create("effects-crusader.png")) {
    showFirstFrameOf(blade_.get(), animations_.get(), "searing-blade");
    showFirstFrameOf(ball_.get(), animations_.get(), "ball-loop");
    blade_->setVisible(false);
    ball_->setVisible(false);
}

SearingBlade* SearingBlade::create(Actor* actor, TurnActionModel* model) {
    SearingBlade* blade = createAction<SearingBlade>(actor, model);
    blade->setPrimaryMask(TileMask::createRangedTileMask());
    return blade;
}

float SearingBlade::utilityOfExecution() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost()) ? 1.0f : 0.0f;
}

// The trace goes on past the target to the first wall; a cell off the grid ends it as a wall would.
void SearingBlade::commonExec() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint here = actor->getMapPoint();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    // The facing has to be set before startOffset reads it below; attackNextTarget uses it again
    // for the blows.
    actor->setDirection(dominantDirectionToPoint(here, getTargetLocation()));
    // Both sprites join the actor together on the first run, so one parent test serves for the two
    // and later runs don't add them again.
    if (blade_->getParent() == nullptr) {
        actor->addChild(ball_.get(), kEffectZ);
        actor->addChild(blade_.get(), kEffectZ);
    }
    // The loop below walks both lists side by side, so it relies on the actors coming in the same
    // order as the cells.
    engine::RefPtr<engine::Array> cells = engine::Array::create();
    engine::RefPtr<engine::Array> actors = engine::Array::create();
    int passed = 0;
    MapPoint wall;
    traceLineBetweenPoints(here, getTargetLocation(), passed, wall, cells.get(), actors.get(), false, false,
                           true);

    const engine::Vec2 offset = startOffset(actor->getDirection());
    blade_->setPosition(offset);
    ball_->setPosition(offset);
    const engine::Vec2 from = VTLMap::centerOfPoint(here) + offset;
    // Measured from the shifted start, not from the cell's centre, so that the displacement ends
    // at the wall's centre. MoveBy can apply it although the blade's own position is relative to
    // the actor.
    flight_ = VTLMap::centerOfPoint(wall) - from;
    blade_->setRotation(bearingBetweenPoints(from, VTLMap::centerOfPoint(wall)));
    flightSeconds_ = std::sqrt(flight_.x * flight_.x + flight_.y * flight_.y) / kPointsPerSecond;
    // One burst for each traced actor plus one for the wall; with fewer, the indexing of bursts_
    // below would run past the end.
    growBursts(actors->count() + 1);

    // Each traced cell takes an equal share of the flight; a blow falls once the blade has passed the
    // cell of the next actor of the line.
    const float share = flightSeconds_ / static_cast<float>(cells->count());
    // For example, a flight of 300 points lasts 0.5 s. Over five cells the share is 0.1 s, and
    // actors in the second and fourth cells give waits of 0.2, 0.2 and 0.1 s, the last being the
    // wall's.
    float sinceLastBlow = 0.0f;
    std::size_t nextActor = 0;
    struckCells_.clear();
    waits_.clear();
    for (engine::Ref* entry : *cells) {
        const MapPoint cell = static_cast<MapPointObject*>(entry)->getMapPoint();
        sinceLastBlow += share;
        auto* next =
            nextActor < actors->count() ? static_cast<Actor*>(actors->objectAtIndex(nextActor)) : nullptr;
        if (next == nullptr || next->getMapPoint() != cell) {
            continue;
        }
        waits_.push_back(sinceLastBlow);
        sinceLastBlow = 0.0f;
        engine::Sprite* burst = bursts_[struckCells_.size()].get();
        struckCells_.push_back(cell);
        burst->setPosition(next->getPosition());
        map->reorderChild(burst, next->getZOrder() + 1);
        ++nextActor;
    }
    // Added even when nobody was struck, so waits_ holds one entry more than struckCells_ and
    // scheduleOfBlows can take its back.
    waits_.push_back(sinceLastBlow);
    bursts_[struckCells_.size()]->setPosition(VTLMap::centerOfPoint(wall));
    burstCounter_ = 0;
    getModel()->numResponses = static_cast<int>(struckCells_.size()) + 1;
}

// Kept for later runs; each new one joins the level hidden.
void SearingBlade::growBursts(std::size_t wanted) {
    VTLMap* map = VTLMap::getSharedMap();
    while (bursts_.size() < wanted) {
        engine::Sprite* burst = engine::Sprite::create("effects-crusader.png");
        burst->setVisible(false);
        map->addChild(burst, kEffectZ);
        bursts_.emplace_back(burst);
    }
}

void SearingBlade::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonExec();
    cast(actor, this, &SearingBlade::castFinished, 0.5f);
    playSoundEffect("skill-strife.wav");
    playEffectOnce(ball_.get(), animations_.get(), "ball-loop");
}

void SearingBlade::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonExec();
    while (!struckCells_.empty()) {
        attackNextTarget();
    }
    bladeImpacted();
}

void SearingBlade::castFinished() {
    blade_->setVisible(true);
    if (engine::Animation* glow = animations_->getAnimation("searing-blade")) {
        // The glow, the movement and the schedule run side by side on the blade. The glow has no
        // end of its own; bladeImpacted stops it.
        blade_->runAction(engine::RepeatForever::create(engine::Animate::create(glow)));
    }
    blade_->runAction(engine::MoveBy::create(flightSeconds_, flight_));
    blade_->runAction(scheduleOfBlows());
}

// One sequence on the blade drives the blows in line order and ends with the burst at the wall.
engine::FiniteTimeAction* SearingBlade::scheduleOfBlows() {
    // Built from the end backwards: first the wall's wait and burst, then each earlier blow is put
    // in front. With three waits the loop visits index 1, then 0.
    engine::FiniteTimeAction* schedule =
        engine::Sequence::createWithTwoActions(engine::DelayTime::create(waits_.back()),
                                               engine::CallFunc::create(this, &SearingBlade::bladeImpacted));
    for (std::size_t index = waits_.size() - 1; index-- > 0;) {
        schedule = engine::Sequence::create(engine::DelayTime::create(waits_[index]),
                                            engine::CallFunc::create(this, &SearingBlade::attackNextTarget),
                                            schedule);
    }
    return schedule;
}

void SearingBlade::attackNextTarget() {
    Actor* actor = getActor();
    playSoundEffect("explode-small.wav");
    if (burstCounter_ < bursts_.size()) {
        playEffectOnce(bursts_[burstCounter_++].get(), animations_.get(), "searing-blade-explode");
    }
    if (struckCells_.empty()) {
        return;
    }
    // Taken off the front before the blow, which is also what ends the loop in
    // beginExecutionNoAnimation.
    const MapPoint cell = struckCells_.front();
    struckCells_.pop_front();
    if (actor == nullptr) {
        // No blow falls without an actor, but the step is still reported because numResponses
        // counted this cell.
        postActionStepFinished();
        return;
    }
    const int level = getModel()->level;
    // At level 3 the record carries 21 damage and an armour loss of 20 for 9 turns.
    strikeCellOrReport(cell, this, [actor, level](Actor* victim) {
        AttackInfo* record = AttackInfo::create(actor->getMapPoint(), AttackRangeRanged,
                                                kDamagePerLevel * static_cast<float>(level), 100, false,
                                                false, DmgTypeMagic, oppositeDirection(actor->getDirection()),
                                                "", MapPoint(-1, -1), victim->getName() + " seared", nullptr);
        record->buffs->addObject(StatBuffController::createNewStatBuffController(
            "armor", kArmorLoss, kTurnsPerLevel * level, StackTypeReplace, true));
        return record;
    });
}

// Called from the blade's own schedule, which it stops.
void SearingBlade::bladeImpacted() {
    // Keeps the action alive to the end of this method, even if stopping the schedule or ending
    // the turn drops the other references to it.
    const engine::RefPtr<SearingBlade> keep(this);
    playSoundEffect("explode-small.wav");
    // After two blows the counter stands at 2, the index at which commonExec placed the wall's
    // burst.
    if (burstCounter_ < bursts_.size()) {
        playEffectOnce(bursts_[burstCounter_].get(), animations_.get(), "searing-blade-explode");
    }
    blade_->setVisible(false);
    blade_->stopAllActions();
    postActionStepFinished();
    announceActorTurnEnded();
}

/*
 * Strikes a fixed row of cells next to the actor, one blow per cell, with a fireball overlay
 * played on the actor itself. The cells are chosen at creation and serve both the utility and the
 * blows. A shared blow counter picks the next cell and ends the action after the last one, so
 * commonSetup must reset it before any blow falls. The animated run spreads the blows over time;
 * the other delivers them together after a short delay.
 */
#include "svn/actions/SatanSwipe.h"

#include "svn/actions/ActionSteps.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/Delay.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kOverlayZ = 1;
constexpr float kQuickSwipe = 0.1f;
constexpr int kKnockbackCheck = 50;

}  // namespace

SatanSwipe* SatanSwipe::create(Actor* actor, TurnActionModel* model) {
    SatanSwipe* swipe = createAction<SatanSwipe>(actor, model);
    if (actor != nullptr) {
        const MapPoint here = actor->getMapPoint();
        // From (5, 5) this gives (6, 4), (5, 4) and (4, 4), struck in that order. They are not
        // recalculated if the actor moves later.
        swipe->cells_ = {here + MapPoint(1, -1), here + MapPoint(0, -1), here + MapPoint(-1, -1)};
    }
    return swipe;
}

float SatanSwipe::utilityOfExecution() {
    for (const MapPoint& cell : cells_) {
        Actor* standing = actorOnCell(cell);
        if (standing != nullptr && standing->getTeam() == static_cast<float>(TeamPlayers)) {
            return 2.0f;
        }
    }
    return 0.0f;
}

void SatanSwipe::commonSetup() {
    // Reset ahead of the early return, since a second run finds the overlay already made and would
    // otherwise start past the last cell.
    blows_ = 0;
    Actor* satan = getActor();
    if (overlay_ || satan == nullptr) {
        return;
    }
    animations_ = VTLAnimationLoader::animationSetWithName("Satan", "Satan");
    overlay_ = createEffectSprite("Satan.png", "Satan_19.png");
    satan->addChild(overlay_.get(), kOverlayZ);
}

void SatanSwipe::beginExecution() {
    Actor* satan = getActor();
    if (satan == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    // The fireball and the first blow come a quarter into the melee animation: at 0.5 s if it
    // lasts 2 s. Later blows follow at equal steps.
    const float fire = satan->playAnimation("melee", false) / 4.0f;
    delay(fire, this, &SatanSwipe::animateFireball);
    for (int blow = 0; blow < kCells; ++blow) {
        delay(fire + kSecondsBetweenBlows * static_cast<float>(blow), this, &SatanSwipe::attackNextTarget);
    }
}

void SatanSwipe::beginExecutionNoAnimation() {
    if (getActor() == nullptr || VTLMap::getSharedMap() == nullptr) {
        return;
    }
    commonSetup();
    delay(kQuickSwipe, this, &SatanSwipe::animateAllFireballs);
}

void SatanSwipe::animateFireball() {
    playEffectOnce(overlay_.get(), animations_.get(), "fireball");
}

void SatanSwipe::animateAllFireballs() {
    animateFireball();
    for (int blow = 0; blow < kCells; ++blow) {
        attackNextTarget();
    }
}

// Draws the damage, the knock-back check and then its distance, in that order.
void SatanSwipe::attackNextTarget() {
    Actor* satan = getActor();
    if (blows_ >= kCells) {
        return;
    }
    const MapPoint cell = cells_[static_cast<std::size_t>(blows_)];
    if (satan == nullptr) {
        // With the attacker gone no blow can be built, so the step is reported here and the cell
        // still yields its report.
        postActionStepFinished();
    } else {
        strikeCellOrReport(cell, this, [satan, cell](Actor* victim) {
            const int damage = randomInt(10, 16);
            // When the check fails, (-1, -1) is passed as the landing point in place of a
            // knock-back cell.
            const MapPoint landing = d100Check(kKnockbackCheck)
                                         ? knockbackLandingPoint(cell, DirectionDown, VTLRange(2, 3))
                                         : MapPoint(-1, -1);
            return AttackInfo::create(satan->getMapPoint(), AttackRangeMelee, static_cast<float>(damage), 100,
                                      false, false, DmgTypeFire, DirectionUp, "", landing,
                                      satan->getName() + " swiped " + victim->getName(), nullptr);
        });
    }
    // Counts blows on empty cells and those of a gone attacker too, so the end is announced
    // exactly once per run, after the last cell has been handled.
    if (++blows_ == kCells) {
        announceActorTurnEnded();
    }
}

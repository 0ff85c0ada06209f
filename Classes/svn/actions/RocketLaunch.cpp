/*
 * Spends one rocket and hands its flight to a guide controller, posted as a buff on the actor that
 * will carry it. Both ways of starting pay, turn and spend the rocket first and launch afterwards;
 * the animated one waits for the draw animation, the other launches at once. The action announces
 * its end before it looks for a carrier, so the turn doesn't wait for the flight.
 */
#include "svn/actions/RocketLaunch.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "svn/actions/ActionSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLDirection.h"
#include "svn/effects/RocketGuideController.h"
#include "svn/items/SuperItem.h"
#include "svn/world/TileMask.h"

namespace {

// Inclusive: a distance of 2 refuses the launch, while 3 allows it.
constexpr int kTooClose = 2;

}  // namespace

RocketLaunch* RocketLaunch::create(Actor* actor, TurnActionModel* model) {
    RocketLaunch* launch = createAction<RocketLaunch>(actor, model);
    launch->setPrimaryMask(TileMask::createRangedTileMask());
    return launch;
}

SuperItem* RocketLaunch::findRocket() const {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return nullptr;
    }
    for (engine::Ref* entry : *actor->getInventory()) {
        auto* item = dynamic_cast<SuperItem*>(entry);
        if (item != nullptr && item->getName() == "Rocket") {
            return item;
        }
    }
    return nullptr;
}

float RocketLaunch::utilityOfExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || actor->getEnergy() < static_cast<float>(getEnergyCost())) {
        return 0.0f;
    }
    Actor* target = actor->getTarget();
    // The distance is tested only when there is a target; without one, energy and a rocket in the
    // inventory are enough.
    if (target != nullptr &&
        cheapDistanceBetweenPoints(actor->getMapPoint(), target->getMapPoint()) <= kTooClose) {
        return 0.0f;
    }
    return findRocket() != nullptr ? 1.0f : 0.0f;
}

// Needs a living actor, which both callers check beforehand. The energy isn't tested again here,
// so the cost relies on the check in utilityOfExecution.
void RocketLaunch::commonSetup() {
    Actor* actor = getActor();
    actor->setEnergy(actor->getEnergy() - static_cast<float>(getEnergyCost()));
    actor->setDirection(dominantDirectionToPoint(actor->getMapPoint(), getTargetLocation()));
    if (SuperItem* rocket = findRocket()) {
        // A stack of 3 drops to 2 and stays; a stack of 1 drops to 0 and leaves the inventory, so
        // findRocket can't return an empty stack later. The removal comes last because the
        // inventory may hold the final reference to the item.
        rocket->setCount(rocket->getCount() - 1);
        if (rocket->getCount() <= 0) {
            actor->getInventory()->removeObject(rocket);
        }
    }
}

void RocketLaunch::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    commonSetup();
    const float draw = actor->playAnimation(appendDirectionToString("bow-", actor->getDirection()), false);
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(draw), engine::CallFunc::create(this, &RocketLaunch::launchRocket)));
    // A second sequence runs beside the first, so the sound keeps its own fixed delay however long
    // the draw animation lasts.
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::DelayTime::create(kSoundAfter), engine::CallFunc::create(this, &RocketLaunch::rocketSound)));
}

void RocketLaunch::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    launchRocket();
    rocketSound();
}

// The rocket goes to whoever stands on the aimed cell, else to the target; with neither it is lost.
void RocketLaunch::launchRocket() {
    announceActorTurnEnded();
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    const MapPoint aimed = getTargetLocation();
    // The flight starts one cell from the shooter, towards the aimed cell, rather than on the
    // shooter's own cell.
    const MapPoint start =
        mapPointInDirection(actor->getMapPoint(), dominantDirectionToPoint(actor->getMapPoint(), aimed));
    Actor* carrier = actorOnCell(aimed);
    if (carrier == nullptr) {
        carrier = actor->getTarget();
    }
    if (carrier == nullptr) {
        engine::log("%s launched a rocket at (%d, %d), where nobody stands to carry it",
                    actor->getName().c_str(), aimed.x, aimed.y);
        return;
    }
    postBuffApplied(carrier, RocketGuideController::createRocketGuideController(start, aimed));
}

void RocketLaunch::rocketSound() {
    playSoundEffect("attack_launcher.wav");
}

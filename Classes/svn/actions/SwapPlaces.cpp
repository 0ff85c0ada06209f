/*
 * Trades the acting actor with whoever stands on the target cell. Both ways of running it find the
 * partner through takePartner, move only the two nodes, and come to doneMoving, which checks the
 * map again before it swaps the records. Until then the map still has both on their old cells, so
 * a failed swap only needs the nodes put back.
 */
#include "svn/actions/SwapPlaces.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "svn/core/MessagePosting.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kWalkSeconds = 0.4f;

void backOnOwnCell(Actor* actor) {
    if (actor != nullptr) {
        actor->setPosition(VTLMap::centerOfPoint(actor->getMapPoint()));
    }
}

}  // namespace

SwapPlaces* SwapPlaces::create(Actor* actor, TurnActionModel* model) {
    return createAction<SwapPlaces>(actor, model);
}

float SwapPlaces::utilityOfExecution() {
    return 1.0f;
}

bool SwapPlaces::takePartner() {
    VTLMap* map = VTLMap::getSharedMap();
    Actor* partner = map != nullptr ? map->actorAtPoint(getTargetLocation()) : nullptr;
    // The actor's own cell as target counts as no partner, so the action ends at once instead of
    // swapping it with itself.
    partner_ = partner != getActor() ? partner : nullptr;
    if (!partner_) {
        reportAndEnd();
        return false;
    }
    return true;
}

void SwapPlaces::beginExecution() {
    Actor* actor = getActor();
    if (actor == nullptr || !takePartner()) {
        return;
    }
    Actor* partner = partner_.get();
    // With the partner 40 points to the right, the actor walks (40, 0) and the partner (-40, 0).
    // Only the actor's sequence carries the callback, so doneMoving runs once.
    const engine::Vec2 walk = partner->getPosition() - actor->getPosition();
    actor->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveBy::create(kWalkSeconds, walk), engine::CallFunc::create(this, &SwapPlaces::doneMoving)));
    partner->runAction(engine::MoveBy::create(kWalkSeconds, engine::Vec2(-walk.x, -walk.y)));
}

void SwapPlaces::beginExecutionNoAnimation() {
    Actor* actor = getActor();
    if (actor == nullptr || !takePartner()) {
        return;
    }
    Actor* partner = partner_.get();
    // Kept before the first setPosition overwrites it.
    const engine::Vec2 own = actor->getPosition();
    actor->setPosition(partner->getPosition());
    partner->setPosition(own);
    doneMoving();
}

void SwapPlaces::doneMoving() {
    Actor* actor = getActor();
    Actor* partner = partner_.get();
    VTLMap* map = VTLMap::getSharedMap();
    const bool partnerStayed = partner != nullptr && partner->getHealth() > 0.0f && map != nullptr &&
                               map->actorAtPoint(getTargetLocation()) == partner;
    if (partnerStayed) {
        map->swapActors(actor, partner);
    } else {
        // The partner died or left the cell during the walk: nobody swaps.
        backOnOwnCell(actor);
        backOnOwnCell(partner);
    }
    partner_ = nullptr;
    reportAndEnd();
}

void SwapPlaces::reportAndEnd() {
    postActionStepFinished();
    announceActorTurnEnded();
}

/*
 * Chooses, checks and carries out one-cell steps. A direction is set from outside or, when there
 * is none, chosen inside utilityOfExecution by findMovementDirection; setDirectionOfMovement takes
 * it back if the step is impossible. Starting the action checks the target tile once more, moves
 * the actor on the map and slides its node, and doneMoving clears direction_ and utility_ and
 * reports the end of the turn. Those two fields carry the decision from choice to execution, so
 * they must stay untouched between the two.
 */
#include "svn/loop/MoveTurnAction.h"

#include <array>
#include <cstdlib>

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/Random.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kAnimatedStepSeconds = 0.4f;
constexpr float kQuickStepSeconds = 0.2f;

using Allowed = std::array<bool, 4>;

// Directions are visited from a random start, wrapping, in the order up, right, down, left.
_VTLDirection nthFrom(int start, int step) {
    // The remainder keeps the result within 0 to 3: a start of 3 at step 2 gives 5 % 4 = 1, which
    // is right.
    return static_cast<_VTLDirection>((start + step) % 4);
}

bool isHorizontal(_VTLDirection direction) {
    return direction == DirectionLeft || direction == DirectionRight;
}

// Off the grid the level answers with a blank, impassable tile.
bool canEnter(VTLMap* map, MapPoint cell) {
    return map->getTileAtPoint(cell)->canActorEnterTile();
}

// The ammunition a monster walks to and picks up; empty for players and for monsters without.
const std::string* ammunitionNameOf(Actor* actor) {
    // The pointer leads into the monster's own string, so it may be used only while that monster
    // lives. Null covers both an actor that is no monster and an empty name.
    auto* monster = dynamic_cast<Monster*>(actor);
    return monster != nullptr && !monster->getAmmoName().empty() ? &monster->getAmmoName() : nullptr;
}

// The name is matched as a part of the item's display name, so "Arrow" would also match "Fire
// Arrow". The empty name must be ruled out beforehand, because it is found in every string.
SuperItem* ammunitionOn(VTLMap* map, MapPoint cell, const std::string& ammunition) {
    if (!map->isOnGrid(cell)) {
        return nullptr;
    }
    SuperItem* item = map->getTileAtPoint(cell)->getItem();
    const bool matches =
        item != nullptr && item->getDisplayNameWithoutCount().find(ammunition) != std::string::npos;
    return matches ? item : nullptr;
}

void post(_messageType type) {
    VTLMessageRouter::sharedMessageController()->addMessage(VTLMessage::create(type));
}

}  // namespace

MoveTurnAction* MoveTurnAction::create(Actor* actor, TurnActionModel* model) {
    return createAction<MoveTurnAction>(actor, model);
}

void MoveTurnAction::setHighPriorityDirectionOfMovement(_VTLDirection direction) {
    // Set before the direction because the check inside setDirectionOfMovement returns utility_,
    // and the 0 left by doneMoving would make a free step look blocked. Set again afterwards so
    // the requested step is worth 2.0 whatever happened in between.
    utility_ = kPlayerUtility;
    setDirectionOfMovement(direction);
    utility_ = kPlayerUtility;
}

void MoveTurnAction::setDirectionOfMovement(_VTLDirection direction) {
    previousDirection_ = direction_;
    direction_ = direction;
    pickUpAmmunitionAhead(direction);
    // The check reads direction_, so the new direction has to be in place before it is tested and
    // can only be undone afterwards.
    if (utilityOfExecution() == 0.0f) {
        direction_ = previousDirection_;
    }
}

// Taken as soon as the direction is set, before the step and even when the step is dropped.
void MoveTurnAction::pickUpAmmunitionAhead(_VTLDirection direction) {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    const std::string* ammunition = ammunitionNameOf(actor);
    if (ammunition == nullptr || map == nullptr) {
        return;
    }
    SuperItem* item = ammunitionOn(map, mapPointInDirection(actor->getMapPoint(), direction), *ammunition);
    if (item == nullptr) {
        return;
    }
    // Holds the item while it changes owner, so that taking it off the map cannot free it in the
    // middle of the hand-over.
    engine::RefPtr<SuperItem> keep(item);
    actor->addItemToInventory(item);
    map->removeItem(item);
}

float MoveTurnAction::utilityOfExecution() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return 0.0f;
    }
    if (actor->getImmobilized() != 0.0f) {
        if (dynamic_cast<Player*>(actor) != nullptr) {
            postLogText(getGameSettings()->inTutorial ? "Press R2 to review your objective."
                                                      : "Can't move. Immobilized");
        }
        return 0.0f;
    }
    // With no direction set, asking for the utility also makes the choice. setDirectionOfMovement
    // calls back into this method, but direction_ is filled by then, so the nested call goes
    // straight to the map check. If that fails, the direction returns to none and the next test
    // answers 0. If it succeeds, the choice stays and later calls do not choose again until the
    // action is reset.
    if (direction_ == DirectionNone) {
        const _VTLDirection chosen = findMovementDirection();
        if (chosen == DirectionNone) {
            return 0.0f;
        }
        setDirectionOfMovement(chosen);
    }
    if (direction_ == DirectionNone || !map->canActorMoveToPoint(actor, targetCell())) {
        return 0.0f;
    }
    return utility_;
}

// Depends on the actor's present cell, so the answer changes once the map has moved the actor.
MapPoint MoveTurnAction::targetCell() const {
    Actor* actor = getActor();
    return actor != nullptr ? mapPointInDirection(actor->getMapPoint(), direction_) : MapPointMake(-1, -1);
}

void MoveTurnAction::beginExecution() {
    if (!lastSecondCheck()) {
        return;
    }
    getActor()->playAnimation(appendDirectionToString("move-", direction_), true);
    move(kAnimatedStepSeconds);
}

void MoveTurnAction::beginExecutionNoAnimation() {
    if (!lastSecondCheck()) {
        return;
    }
    // No walking animation is played, but the node still slides, for 0.2 s instead of 0.4 s, and
    // the turn ends when doneMoving is called after the slide.
    move(kQuickStepSeconds);
    getActor()->idle();
}

bool MoveTurnAction::lastSecondCheck() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    // The choice may have been made before other actors moved, so the tile is tested again here. A
    // refused step still goes through doneMoving, since otherwise the actor's turn would not be
    // reported as ended.
    if (actor != nullptr && map != nullptr && canEnter(map, targetCell()) && actor->getStunned() == 0.0f) {
        return true;
    }
    doneMoving();
    return false;
}

void MoveTurnAction::move(float duration) {
    Actor* actor = getActor();
    if (!getModel()->takesTurnForPlayer) {
        post(MessageTypeHoldTurns);
    }
    // targetCell is read before the map changes the actor's cell; read later, it would point one
    // cell too far. The slide below is safe from this because offsetForDirection uses direction_
    // alone, which doneMoving clears only after the slide.
    VTLMap::getSharedMap()->moveActorToPoint(actor, targetCell());
    actor->setDirection(direction_);
    actor->runAction(
        engine::Sequence::createWithTwoActions(engine::MoveBy::create(duration, offsetForDirection()),
                                               engine::CallFunc::create(this, &MoveTurnAction::doneMoving)));
}

void MoveTurnAction::doneMoving() {
    if (Actor* actor = getActor()) {
        actor->idle();
    }
    // Clearing the direction makes the next utilityOfExecution choose afresh instead of repeating
    // this step.
    direction_ = DirectionNone;
    utility_ = 0.0f;
    announceActorTurnEnded();
    TurnActionModel* model = getModel();
    if (model != nullptr && !model->takesTurnForPlayer) {
        // A free move pays for one step: the model takes the turn again from here on. The flag is
        // also what tells that the turn engine has to be released, so it is read before it is set
        // back.
        model->takesTurnForPlayer = true;
        post(MessageTypeReleaseTurns);
        post(MessageTypeActorMoved);
    }
}

engine::Vec2 MoveTurnAction::offsetForDirection() const {
    // One step from the origin gives a unit step, which is scaled to points. With a tile of 32,
    // right becomes (32, 0).
    const MapPoint step = mapPointInDirection(MapPointMake(0, 0), direction_);
    const float tile = static_cast<float>(tileSize());
    return engine::Vec2(static_cast<float>(step.x) * tile, static_cast<float>(step.y) * tile);
}

_VTLDirection MoveTurnAction::findMovementDirection() {
    Actor* actor = getActor();
    VTLMap* map = VTLMap::getSharedMap();
    // Cleared first, so a return without a direction also leaves the step worth nothing.
    utility_ = 0.0f;
    if (actor == nullptr || map == nullptr) {
        return DirectionNone;
    }
    const MapPoint here = actor->getMapPoint();
    MapPoint goal = actor->getPointOfInterest();
    if (!map->isPointOnMap(goal)) {
        goal = MapPointMake(0, 0);
    }
    const std::string* ammunition = ammunitionNameOf(actor);
    // Ammunition at the point of interest outranks the fight: a melee monster keeps walking to it
    // and does not turn to its target's cell.
    const bool headingForAmmunition =
        ammunition != nullptr && ammunitionOn(map, goal, *ammunition) != nullptr;
    Actor* target = actor->getTarget();
    if (target != nullptr && actor->getBehaviour() == BehaviourMelee && !headingForAmmunition) {
        goal = target->getMapPoint();
    }
    // Already next to the target it was heading for, so no step is chosen and the utility stays 0.
    if (target != nullptr && goal.isAdjacent(here) && map->actorAtPoint(goal) == target) {
        return DirectionNone;
    }
    if (!map->isPointOnMap(goal)) {
        wander(goal);
    }
    const int dx = goal.x - here.x;
    const int dy = goal.y - here.y;
    // Directions leading away from the goal are ruled out. From (5, 5) to (8, 6), dx is 3 and dy
    // is 1, so up and right remain and right is preferred as the longer way. A difference of 0
    // leaves both directions of that axis allowed, which the sideways search below relies on.
    Allowed allowed{};
    allowed[DirectionUp] = dy >= 0;
    allowed[DirectionRight] = dx >= 0;
    allowed[DirectionDown] = dy <= 0;
    allowed[DirectionLeft] = dx <= 0;
    const bool horizontal =
        std::abs(dx) > std::abs(dy) || (std::abs(dx) == std::abs(dy) && randomInt(1, 100) <= 49);
    const _VTLDirection preferred = horizontal ? (allowed[DirectionRight] ? DirectionRight : DirectionLeft)
                                               : (allowed[DirectionUp] ? DirectionUp : DirectionDown);

    // Closing in: a free step that changes the coordinate still apart from the goal's.
    _VTLDirection candidate = DirectionNone;
    const int start = randomInt(0, 3);
    for (int step = 0; step < 4; ++step) {
        const _VTLDirection direction = nthFrom(start, step);
        if (!allowed[direction]) {
            continue;
        }
        if (!canEnter(map, mapPointInDirection(here, direction))) {
            // Blocked directions are struck out for good, so the sideways search can trust the
            // table without asking the map again.
            allowed[direction] = false;
            continue;
        }
        const bool aligned = isHorizontal(direction) ? here.x == goal.x : here.y == goal.y;
        if (!aligned) {
            candidate = direction;
            if (direction == preferred) {
                utility_ = kClosingUtility;
                return direction;
            }
        }
    }
    // Reached when the preferred direction was blocked but the other axis also brings the actor
    // closer, such as up in the step from (5, 5) to (8, 6).
    if (candidate != DirectionNone) {
        utility_ = kClosingUtility;
        return candidate;
    }

    // Blocked ahead: a step to the side along an aligned axis.
    const int sideways = randomInt(0, 3);
    // For a goal at (8, 5) seen from (5, 5) with the right blocked, up and down are still allowed,
    // and one that is free is taken for 0.5 instead of 0.9.
    for (int step = 0; step < 4; ++step) {
        const _VTLDirection direction = nthFrom(sideways, step);
        if (allowed[direction]) {
            utility_ = kSidewaysUtility;
            return direction;
        }
    }
    return DirectionNone;
}

// A goal off the map becomes the first enterable neighbour from a random start, or stays off the map.
void MoveTurnAction::wander(MapPoint& goal) const {
    VTLMap* map = VTLMap::getSharedMap();
    const MapPoint here = getActor()->getMapPoint();
    const int start = randomInt(0, 3);
    for (int step = 0; step < 4; ++step) {
        const _VTLDirection direction = nthFrom(start, step);
        const MapPoint neighbour = mapPointInDirection(here, direction);
        if (canEnter(map, neighbour)) {
            goal = neighbour;
            return;
        }
    }
}

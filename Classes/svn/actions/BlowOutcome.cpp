/*
 * Compares a defender's state before and after a blow to tell whether its cell is about to come
 * free, and tests whether a mover could stand somewhere given a list of such blows. For each blow
 * aim must come before the blow is sent and settle after it is resolved; the standing test passes
 * over blows that are not settled yet.
 */
#include "svn/actions/BlowOutcome.h"

#include <algorithm>

#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

void BlowOutcome::aim(Actor* defender) {
    defender_ = defender;
    healthBefore_ = defender != nullptr ? defender->getHealth() : 0.0f;
    landing_ = MapPoint(-1, -1);
    settled_ = false;
    pushed_ = false;
    killed_ = false;
}

void BlowOutcome::settle(VTLMap* map, MapPoint landing) {
    Actor* defender = defender_.get();
    settled_ = true;
    landing_ = landing;
    if (defender == nullptr || map == nullptr) {
        return;
    }
    const float health = defender->getHealth();
    // A defender at zero health with a second life left counts neither as killed nor as pushed, so
    // its cell stays taken.
    killed_ = health <= 0.0f && defender->getLives() <= 1.0f;
    pushed_ = health > 0.0f && health != healthBefore_ && map->isPointOnMap(landing) &&
              !defender->getIsBoss() && map->canActorMoveToPoint(defender, landing);
}

namespace {

bool leavesCell(const Actor* occupant, const std::vector<BlowOutcome>& blows) {
    return std::any_of(blows.begin(), blows.end(), [occupant](const BlowOutcome& blow) {
        return blow.isSettled() && blow.getDefender() == occupant && blow.leaves();
    });
}

bool someoneArrives(MapPoint cell, const std::vector<BlowOutcome>& blows) {
    return std::any_of(blows.begin(), blows.end(),
                       [cell](const BlowOutcome& blow) { return blow.isSettled() && blow.arrivesAt(cell); });
}

}  // namespace

bool canStandOnceBlowsSettle(VTLMap* map, Actor* mover, MapPoint origin,
                             const std::vector<BlowOutcome>& blows) {
    if (map == nullptr || mover == nullptr) {
        return false;
    }
    // The whole footprint moves by one shift: a mover covering (4,4) and (5,4) with its origin at
    // (4,4), tried at (7,4), shifts by (3,0) and tests (7,4) and (8,4).
    const MapPoint shift = origin - mover->getMapPoint();
    for (std::size_t index = 0; index < mover->getNumMapPoints(); ++index) {
        const MapPoint cell = mover->getMapPointAtIndex(index) + shift;
        if (!map->isOnGrid(cell)) {
            return false;
        }
        VTLTile* tile = map->getTileAtPoint(cell);
        Actor* occupant = tile->getActor();
        const bool free = occupant == nullptr || occupant == mover || leavesCell(occupant, blows);
        if (!tile->getTraversable() || tile->getHasTreasure() || !free || someoneArrives(cell, blows)) {
            return false;
        }
    }
    return true;
}

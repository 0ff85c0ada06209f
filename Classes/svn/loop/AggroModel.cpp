/*
 * Picks whom a monster fights and where it walks, trying the cheap answers before the wide search.
 * A tick ends early for peaceful teams or when no player is near; a melee actor then tries its
 * four neighbours and perhaps the nearest living player, and otherwise square rings are walked
 * outward until one cell decides. The results are written straight into the actor, so the first
 * helper that returns true ends the tick. Random starting directions keep equal choices from
 * falling the same way each time.
 */
#include "svn/loop/AggroModel.h"

#include <climits>
#include <string>

#include "svn/core/MapPoint.h"
#include "svn/core/Random.h"
#include "svn/core/VTLDirection.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr int kDirections = 4;

// Wraps an index into 0 to 3, negative ones too: -1 gives (-1 + 4) % 4 = 3, and 5 gives 1. Callers
// can add steps to a random start without wrapping the sum.
_VTLDirection directionAt(int index) {
    return static_cast<_VTLDirection>(((index % kDirections) + kDirections) % kDirections);
}

// An actor that is no monster gets the empty name, which wantsAmmunition takes as needing none.
const std::string& ammunitionNameOf(const Actor* actor) {
    static const std::string none;
    const auto* monster = dynamic_cast<const Monster*>(actor);
    return monster != nullptr ? monster->getAmmoName() : none;
}

// The actor carries none of its ammunition: no item named exactly so with a count above 0.
bool wantsAmmunition(const Actor* actor) {
    const std::string& ammunition = ammunitionNameOf(actor);
    if (ammunition.empty()) {
        return false;
    }
    for (engine::Ref* entry : *actor->getInventory()) {
        auto* item = dynamic_cast<SuperItem*>(entry);
        if (item != nullptr && item->getDisplayNameWithoutCount() == ammunition && item->getCount() > 0) {
            return false;
        }
    }
    return true;
}

// The item's name only has to contain the ammunition's, while wantsAmmunition compares whole
// names. An empty name would be found in every item, so decideOnCell asks only once
// wantsAmmunition has said yes.
bool liesAmmunition(VTLMap* map, MapPoint cell, const std::string& ammunition) {
    SuperItem* item = map->getTileAtPoint(cell)->getItem();
    return item != nullptr && item->getDisplayNameWithoutCount().find(ammunition) != std::string::npos;
}

void fight(Actor* actor, Actor* enemy) {
    actor->setTarget(enemy);
    actor->setPointOfInterest(enemy->getMapPoint());
}

// Health is not asked here, so a dead player still in its slot keeps nearby monsters deciding.
bool playerNear(VTLMap* map, const Actor* actor) {
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        if (player && cheapDistanceBetweenPoints(player->getMapPoint(), actor->getMapPoint()) <=
                          AggroModel::kAwarenessDistance) {
            return true;
        }
    }
    return false;
}

// The nearest player with health above 0, the first in slot order among equals; none when every
// player is dead or gone.
Player* nearestLivingPlayer(VTLMap* map, const Actor* actor) {
    Player* nearest = nullptr;
    int best = INT_MAX;
    for (const engine::RefPtr<Player>& player : map->getPlayers()) {
        if (!player || player->getHealth() <= 0.0f) {
            continue;
        }
        const int distance = cheapDistanceBetweenPoints(player->getMapPoint(), actor->getMapPoint());
        if (distance < best) {
            best = distance;
            nearest = player.get();
        }
    }
    return nearest;
}

// With no living player the target and the point of interest stay as they are.
bool fightNearestLivingPlayer(VTLMap* map, Actor* actor) {
    Player* player = nearestLivingPlayer(map, actor);
    if (player == nullptr) {
        return false;
    }
    fight(actor, player);
    return true;
}

// Tries each neighbour once from a random start: 2 gives the order 2, 3, 0, 1.
bool fightsAdjacentEnemy(VTLMap* map, Actor* actor) {
    const int start = randomInt(0, kDirections - 1);
    for (int step = 0; step < kDirections; ++step) {
        const MapPoint cell = mapPointInDirection(actor->getMapPoint(), directionAt(start + step));
        if (!map->isPointOnMap(cell)) {
            continue;
        }
        Actor* occupant = map->actorAtPoint(cell);
        // The occupant's original team is held against the actor's present one, so an occupant
        // that began on the actor's side is spared even after changing teams.
        if (occupant != nullptr && static_cast<float>(occupant->getOriginalTeam()) != actor->getTeam() &&
            occupant->getTeam() <= 3.0f) {
            fight(actor, occupant);
            return true;
        }
    }
    return false;
}

bool keepsDistance(const Actor* actor) {
    return actor->getBehaviour() == BehaviourRanged || actor->getBehaviour() == BehaviourCoward;
}

bool enterable(VTLMap* map, MapPoint cell) {
    return map->getTileAtPoint(cell)->canActorEnterTile();
}

// The first cell two steps away, never straight back, through enterable cells, that is farther from
// (or nearer to) the enemy than `distance`; (0, 0) when there is none.
MapPoint twoStepCell(VTLMap* map, MapPoint here, MapPoint enemy, int distance, bool fartherWanted) {
    const int firstStart = randomInt(0, kDirections - 1);
    for (int first = 0; first < kDirections; ++first) {
        const _VTLDirection firstDirection = directionAt(firstStart + first);
        const MapPoint step = mapPointInDirection(here, firstDirection);
        if (!enterable(map, step)) {
            continue;
        }
        const int secondStart = randomInt(0, kDirections - 1);
        for (int second = 0; second < kDirections; ++second) {
            const _VTLDirection secondDirection = directionAt(secondStart + second);
            // Turning back would end on the starting cell, whose distance is `distance` itself, so
            // neither strict comparison below could accept it.
            if (secondDirection == oppositeDirection(firstDirection)) {
                continue;
            }
            const MapPoint cell = mapPointInDirection(step, secondDirection);
            if (!enterable(map, cell)) {
                continue;
            }
            const int away = cheapDistanceBetweenPoints(cell, enemy);
            if (fartherWanted ? away > distance : away < distance) {
                return cell;
            }
        }
    }
    return MapPointMake(0, 0);
}

// A ranged actor stays between 2 and 3 cells from its enemy; a coward as far as 10 and never too far.
void keepDistanceFrom(VTLMap* map, Actor* actor, Actor* enemy) {
    actor->setTarget(enemy);
    const bool coward = actor->getBehaviour() == BehaviourCoward;
    const int distance = cheapDistanceBetweenPoints(actor->getMapPoint(), enemy->getMapPoint());
    const bool tooClose = distance < (coward ? AggroModel::kCowardKeepAway : AggroModel::kRangedKeepAway);
    const bool tooFar = !coward && distance > AggroModel::kRangedReach;
    if (!tooClose && !tooFar) {
        actor->setPointOfInterest(MapPointMake(0, 0));
        return;
    }
    // One of the two flags is set here, so tooClose alone gives the direction. A ranged actor at 1
    // looks for a cell farther than 1, at 4 for one nearer than 4; a coward at 9 still backs off.
    actor->setPointOfInterest(
        twoStepCell(map, actor->getMapPoint(), enemy->getMapPoint(), distance, tooClose));
}

// What one cell of a ring decides for the actor; false when the cell decides nothing.
bool decideOnCell(VTLMap* map, Actor* actor, MapPoint cell, bool wantsAmmo) {
    // Ammunition comes before the occupant: an actor lacking it heads for the item even if an
    // enemy stands on that cell, and its target stays as it was.
    if (wantsAmmo && liesAmmunition(map, cell, ammunitionNameOf(actor))) {
        actor->setPointOfInterest(cell);
        return true;
    }
    Actor* occupant = map->actorAtPoint(cell);
    if (occupant == nullptr) {
        return false;
    }
    if (keepsDistance(actor)) {
        // Here the present teams are compared and the original team is held against the limit, the
        // reverse of the melee test below, so the two conditions are not interchangeable.
        if (occupant->getTeam() != actor->getTeam() && occupant->getOriginalTeam() < TeamUntargetable) {
            keepDistanceFrom(map, actor, occupant);
            return true;
        }
        return false;
    }
    // The melee search still takes an actor of team 4.
    if (static_cast<float>(occupant->getOriginalTeam()) != actor->getTeam() && occupant->getTeam() <= 4.0f) {
        fight(actor, occupant);
        return true;
    }
    return false;
}

// The 8k cells at Chebyshev distance k, walked once from a corner, each tested after its step.
bool searchRing(VTLMap* map, Actor* actor, int k, int r) {
    MapPoint cell = actor->getMapPoint();
    for (int step = 0; step < k; ++step) {
        cell = mapPointInDirection(cell, directionAt(r));
        cell = mapPointInDirection(cell, oppositeDirection(directionAt(r + 1)));
    }
    const bool wantsAmmo = wantsAmmunition(actor);
    for (int side = 0; side < kDirections; ++side) {
        const _VTLDirection direction = directionAt(r + 1 + side);
        for (int step = 0; step < 2 * k; ++step) {
            cell = mapPointInDirection(cell, direction);
            // A ring may run off the map. The walk goes on there to keep its shape, but the cell
            // must be skipped before decideOnCell reads its tile.
            if (map->isPointOnMap(cell) && decideOnCell(map, actor, cell, wantsAmmo)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

AggroModel* AggroModel::createAggroModel() {
    auto* model = new AggroModel();
    model->initBuffModel("aggro", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void AggroModel::tickForActor(Actor* actor) {
    VTLMap* map = VTLMap::getSharedMap();
    if (actor == nullptr || map == nullptr) {
        return;
    }
    // Comes before the distance test, so a peaceful actor drops its target even with no player
    // near. Its point of interest is not touched.
    if (actor->getTeam() >= kPeacefulTeam) {
        actor->setTarget(nullptr);
        return;
    }
    if (!playerNear(map, actor)) {
        return;
    }
    const bool melee = actor->getBehaviour() == BehaviourMelee;
    if (melee) {
        if (fightsAdjacentEnemy(map, actor)) {
            return;
        }
        // The name is tested, not the need: a melee actor that uses ammunition goes on to the
        // rings even while it carries some.
        if (ammunitionNameOf(actor).empty() && fightNearestLivingPlayer(map, actor)) {
            return;
        }
    }
    // All rings share one r and so begin at the same corner. A nearer ring is finished before the
    // next starts, at most 8 + 16 + 24 + 32 = 80 cells.
    const int r = randomInt(0, kDirections - 1);
    for (int k = 1; k <= kRingCount; ++k) {
        if (searchRing(map, actor, k, r)) {
            return;
        }
    }
    if (melee) {
        // Only an actor with an ammunition name can still find a player here; for one without, the
        // same search has already failed above.
        fightNearestLivingPlayer(map, actor);
    } else {
        actor->setPointOfInterest(MapPointMake(0, 0));
    }
}

/*
 * Compares a level's two records of who stands where, from both sides. It first walks the players
 * and monsters, checking their health and that the cells they cover name them, and collects them
 * in sets. It then walks the whole grid and uses those sets to judge the actor found in each cell,
 * so the grid pass must come last. Faults are gathered, not thrown, and an empty list means that
 * the level holds together.
 */
#include "tools/soak/TurnInvariants.h"

#include <algorithm>
#include <set>

#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"

namespace {

std::string describe(const Actor& actor) {
    const MapPoint origin = actor.getMapPoint();
    return actor.getName() + " at (" + std::to_string(origin.x) + ", " + std::to_string(origin.y) + ")";
}

std::string cellName(MapPoint cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// An actor may cover several cells, so all of them are compared, not just its origin.
bool covers(const Actor& actor, MapPoint cell) {
    for (std::size_t index = 0; index < actor.getNumMapPoints(); ++index) {
        if (actor.getMapPointAtIndex(index) == cell) {
            return true;
        }
    }
    return false;
}

void checkHealth(const Actor& actor, std::vector<std::string>& faults) {
    if (actor.getHealth() > actor.getMaxHealth()) {
        faults.push_back(describe(actor) + " has health " + std::to_string(actor.getHealth()) +
                         " over its most " + std::to_string(actor.getMaxHealth()));
    }
}

void checkStanding(VTLMap& map, Actor& actor, std::vector<std::string>& faults) {
    for (std::size_t index = 0; index < actor.getNumMapPoints(); ++index) {
        const MapPoint cell = actor.getMapPointAtIndex(index);
        // Compares identity, so another actor in the cell and an empty cell are both faults. An
        // actor covering four cells can yield four lines.
        if (map.actorAtPoint(cell) != &actor) {
            faults.push_back(describe(actor) + " is not the actor of its cell " + cellName(cell));
        }
    }
}

}  // namespace

std::vector<std::string> TurnInvariants::check(VTLMap& map) {
    std::vector<std::string> faults;
    std::set<const Actor*> known;
    // Holds players only: a dead monster still listed is reported in its own pass and would
    // otherwise be named again for each cell.
    std::set<const Actor*> dead;
    for (const engine::RefPtr<Player>& player : map.getPlayers()) {
        if (!player) {
            continue;
        }
        known.insert(player.get());
        checkHealth(*player, faults);
        // A player who has left the stage need not stand anywhere, but stays in the known set.
        if (player->getHealth() > 0.0f && !player->getExitedStage()) {
            checkStanding(map, *player, faults);
        }
        // A dead player's health may lie below 0, but its body holds no cell.
        if (player->getHealth() <= 0.0f) {
            dead.insert(player.get());
        }
    }
    for (std::size_t index = 0; index < map.getMonsters()->count(); ++index) {
        auto* monster = static_cast<Monster*>(map.getMonsters()->objectAtIndex(index));
        known.insert(monster);
        checkHealth(*monster, faults);
        if (monster->getHealth() <= 0.0f) {
            faults.push_back("dead " + describe(*monster) + " is still among the monsters");
        } else {
            checkStanding(map, *monster, faults);
        }
    }
    for (int y = 0; y < map.getHeight(); ++y) {
        for (int x = 0; x < map.getWidth(); ++x) {
            const MapPoint cell(x, y);
            Actor* actor = map.actorAtPoint(cell);
            if (actor == nullptr) {
                continue;
            }
            // Asked before the known set, because a dead player is in both.
            if (dead.count(actor) > 0) {
                faults.push_back("cell " + cellName(cell) + " still holds the dead " + describe(*actor));
            } else if (known.count(actor) == 0) {
                // Catches an actor removed from the lists while a cell still points to it.
                faults.push_back("cell " + cellName(cell) + " holds " + describe(*actor) +
                                 ", which is neither a player nor a monster of the level");
            } else if (!covers(*actor, cell)) {
                // Finds a stale cell: if an actor moved from (3, 4) to (4, 4) and both cells name
                // it, the check from the actor's side passes and only this one reports (3, 4).
                faults.push_back("cell " + cellName(cell) + " holds " + describe(*actor) +
                                 ", which does not cover it");
            }
        }
    }
    return faults;
}

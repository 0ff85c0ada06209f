/*
 * Chooses the monsters a level starts with and returns them in an array. Level 4 of worlds 1 to 3
 * has a fixed cast at fixed cells, the tutorial has none, and other levels are filled from
 * weighted mob tables. That last path repeats three steps, drawing a mob, finding a centre and
 * placing the group around it, until the budget is used up or no mob or centre is left. It also
 * enters the monsters on their tiles, whereas the fixed casts only receive their map points.
 */
#include "svn/world/MonsterPopulation.h"

#include <algorithm>
#include <climits>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/String.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MapPoint.h"
#include "svn/core/Random.h"
#include "svn/effects/DarkPopeModel.h"
#include "svn/effects/DarkPopeShieldTileAgent.h"
#include "svn/effects/GenieModel.h"
#include "svn/effects/GenieSpawnerTileAgent.h"
#include "svn/effects/SatanModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/LevelData.h"
#include "svn/world/Mob.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

namespace {

// Counts monsters, not groups, and is checked between groups. The last group may overshoot it:
// with 1 left, a group of 5 brings the total to 24.
constexpr int kMonsterBudget = 20;
constexpr int kBossLevel = 4;

// totalMobWeight and mobForRoll must share this test, or the roll would be drawn over a different
// sum than the one searched. It also keeps out mobs without names, from which placeGroup could
// draw nothing.
bool takesPart(const Mob* mob) {
    return mob->getWeight() > 0 && mob->getMonsterNames()->count() > 0;
}

Monster* monsterAt(const char* name, int x, int y) {
    Monster* monster = Monster::createMonsterWithName(name);
    monster->setMapPoint(MapPointMake(x, y));
    return monster;
}

void addAgentAt(VTLMap* map, TileAgent* agent, int x, int y) {
    agent->setInitialMapPoint(MapPointMake(x, y));
    // Without a map the agent is dropped with a log line, and the boss loaders still return their
    // monsters.
    if (map != nullptr) {
        map->addTileAgent(agent);
    } else {
        engine::log("Population: no level for the %s tile", agent->getName().c_str());
    }
}

// Places the group of the mob around the centre: each enterable room-floor cell of the block takes one
// name drawn at random, until every name of the mob has a cell. A monster that covers more cells than
// its origin is kept only where all of them can be entered. Gives the number placed.
int placeGroup(VTLMap* map, Mob* mob, MapPoint centre, std::vector<Mob*>& candidates, engine::Array* placed) {
    engine::Array* names = mob->getMonsterNames();
    const int count = static_cast<int>(names->count());
    int placedHere = 0;
    // The block is 4 by 4 and not symmetric: a centre of (10, 10) covers 8 to 11 on both axes. A
    // mob with more than 16 names can therefore never be placed in full.
    for (int dx = -2; dx <= 1 && placedHere < count; ++dx) {
        for (int dy = -2; dy <= 1 && placedHere < count; ++dy) {
            const MapPoint cell = MapPointMake(centre.x + dx, centre.y + dy);
            VTLTile* tile = map->getTileAtPoint(cell);
            if (!tile->canActorEnterTile() || !tile->isInRoom()) {
                continue;
            }
            // Names are drawn with replacement. A mob of three names gives up to three monsters,
            // but one name may come twice and another not at all.
            auto* name =
                names->objectAtIndexAs<engine::String>(static_cast<std::size_t>(randomInt(0, count - 1)));
            Monster* monster = Monster::createMonsterWithName(name->getString());
            monster->setMapPoint(cell);
            if (!map->canActorMoveToPoint(monster, cell)) {
                engine::log("Population: %s does not fit at (%d, %d); left out", name->getCString(), cell.x,
                            cell.y);
                // The rejected monster does not count towards the group, so the next cell gets a
                // fresh draw.
                continue;
            }
            // The covered tiles are marked at once, not just the origin, before the next cell is
            // tested.
            for (MapPoint covered : monster->getMapPoints()) {
                map->getTileAtPoint(covered)->setActor(monster);
            }
            placed->addObject(monster);
            ++placedHere;
            if (mob->isUnique()) {
                // A unique mob leaves the draw once one of its monsters stands. If none could be
                // placed it stays a candidate. Later passes for the same group find nothing more
                // to erase.
                std::erase(candidates, mob);
            }
        }
    }
    return placedHere;
}

engine::Array* populateFromTables(VTLMap* map) {
    engine::Array* result = engine::Array::create();
    if (!map->hasSpawnPoint() || !map->hasPlayers()) {
        engine::log("Population: a level without spawn points or players gets no monsters");
        return result;
    }
    // The tables own the mobs while the candidates point to them.
    const engine::RefPtr<LevelData> tables(LevelData::create(map->getLevelNum()));
    std::vector<Mob*> candidates;
    for (engine::Ref* mob : *tables->getMobs()) {
        candidates.push_back(static_cast<Mob*>(mob));
    }
    std::vector<MapPoint> centres;
    int budget = kMonsterBudget;
    while (budget > 0) {
        // Added up anew in each round, because placeGroup may have removed a unique mob.
        const std::int64_t total = totalMobWeight(candidates);
        if (total <= 0) {
            break;
        }
        // Weights add up in 64 bits; the draw reaches as far as an int does.
        const int highest = static_cast<int>(std::min<std::int64_t>(total - 1, INT_MAX));
        Mob* mob = mobForRoll(candidates, randomInt(0, highest));
        const MapPoint centre = findValidSpawnPoint(centres);
        // The point (-1, -1) is the answer when no further centre can be found.
        if (centre == MapPointMake(-1, -1)) {
            break;
        }
        // The centre is recorded even if the group then places nobody. The budget does not shrink
        // in that case, so the loop relies on the centres running out.
        centres.push_back(centre);
        budget -= placeGroup(map, mob, centre, candidates, result);
    }
    return result;
}

}  // namespace

std::int64_t totalMobWeight(const std::vector<Mob*>& candidates) {
    std::int64_t total = 0;
    for (const Mob* mob : candidates) {
        total += takesPart(mob) ? mob->getWeight() : 0;
    }
    return total;
}

Mob* mobForRoll(const std::vector<Mob*>& candidates, std::int64_t roll) {
    std::int64_t runningSum = 0;
    Mob* last = nullptr;
    for (Mob* mob : candidates) {
        if (!takesPart(mob)) {
            continue;
        }
        runningSum += mob->getWeight();
        last = mob;
        if (runningSum >= roll) {
            return mob;
        }
    }
    // A roll beyond the sum gives the last mob that takes part. Null comes back only when none
    // does, which populateFromTables rules out by checking the total first.
    return last;
}

engine::Array* loadMonstersOntoMap() {
    VTLMap* map = VTLMap::getSharedMap();
    if (map == nullptr) {
        engine::log("Population: no level to populate");
        return engine::Array::create();
    }
    // The boss level is tested before the tutorial flag and so wins over it. Level 4 of any other
    // world falls through to the usual choice.
    if (map->getLevelNum() == kBossLevel) {
        switch (map->getWorldNum()) {
            case 1:
                return loadGenieMonsters();
            case 2:
                return loadPopeMonsters();
            case 3:
                return loadSatanMonsters();
            default:
                break;
        }
    }
    if (getGameSettings()->inTutorial) {
        return loadTutorialMonsters();
    }
    return populateFromTables(map);
}

engine::Array* loadGenieMonsters() {
    engine::Array* cast = engine::Array::create();
    Monster* genie = monsterAt("Genie", 23, 22);
    genie->getBuffModels()->addObject(GenieModel::createGenieModel());
    cast->addObject(genie);
    cast->addObject(monsterAt("Lamp", 23, 21));
    addAgentAt(VTLMap::getSharedMap(), GenieSpawnerTileAgent::create(), 23, 19);
    return cast;
}

engine::Array* loadPopeMonsters() {
    engine::Array* cast = engine::Array::create();
    Monster* pope = monsterAt("Dark Pope", 15, 26);
    pope->getBuffModels()->addObject(DarkPopeModel::createDarkPopeModel());
    cast->addObject(pope);
    cast->addObject(monsterAt("Acolyte Spawner", 19, 26));
    cast->addObject(monsterAt("Acolyte Spawner", 11, 26));
    VTLMap* map = VTLMap::getSharedMap();
    for (int i = 0; i <= 1; ++i) {
        for (int j = 0; j <= 1; ++j) {
            // The shield tiles land on x 13 and 17 and y 24 and 28, two cells diagonally from the
            // pope at (15, 26). The spawners of the next line land on x 12 and 18 and y 21 and 30.
            addAgentAt(map, DarkPopeShieldTileAgent::createDarkPopeShieldTileAgent(), 13 + 4 * i, 24 + 4 * j);
            cast->addObject(monsterAt("Dark Pope Spawner", 12 + 6 * i, 21 + 9 * j));
        }
    }
    return cast;
}

engine::Array* loadSatanMonsters() {
    engine::Array* cast = engine::Array::create();
    Monster* satan = monsterAt("Satan", 23, 34);
    // The facing is set explicitly for this boss alone; the other casts keep the direction their
    // monsters are created with.
    satan->setDirection(DirectionDown);
    satan->getBuffModels()->addObject(SatanModel::createSatanModel());
    cast->addObject(satan);
    return cast;
}

engine::Array* loadTutorialMonsters() {
    // An empty array and not null, so the result can be handled like that of the other loaders.
    return engine::Array::create();
}

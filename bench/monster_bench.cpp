/*
 * Times the building of monsters from a cached definition and the populating of a fresh level from
 * a world table. prepare sets up both once per process: it registers types, writes a small
 * resource directory and caches four definitions under the names the table uses. The population
 * run builds its level with the clock stopped, times only loadMonstersOntoMap, which works on the
 * shared map, and then takes the level down again. Draining the pool is kept off the clock in both
 * runs.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/io/FileUtils.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitions.h"
#include "svn/world/MonsterPopulation.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

// Nests both bounds, written as strings, under the key: range("Damage", 3, 5) gives a Damage
// dictionary with Min 3 and Max 5.
std::string range(const std::string& key, int least, int most) {
    return "<key>" + key + "</key><dict>" + entry("Min", std::to_string(least)) +
           entry("Max", std::to_string(most)) + "</dict>";
}

// Chance and parameters are fixed, so the buffs of a definition differ only in the key they sit
// under and in their name.
std::string buff(const std::string& key, const std::string& name) {
    return "<key>" + key + "</key><dict>" + entry("Chance to Apply", "25") + "<key>Buff</key><dict>" +
           entry("Name", name) +
           "<key>Parameters</key><array><string>2</string><string>Stack</string></array>" + "</dict></dict>";
}

// A monster with a melee attack, a ranged attack and three abilities (a trait model, a trait name and a
// summoning), cached under its name as a definition file would be.
void cacheDefinition(const std::string& name) {
    // Only the name varies between calls. The four cached monsters are otherwise alike, so which
    // of them a table line names changes little in the work of building it. The parameters of
    // SpawnMonster form an array and are told apart by position, so their order matters.
    const std::string text =
        "<plist><dict>" + entry("Name", name) + range("Health", 20, 30) + range("Energy", 5, 10) +
        "<key>Abilities</key><array>" + "<dict>" + entry("Name", "Fire Step") + "</dict><dict>" +
        entry("Name", "Love") + "</dict><dict>" + entry("Name", "SpawnMonster") +
        "<key>Parameters</key><array><dict>" + entry("Imp", "2") + "</dict><string>3</string>" +
        "<string>1</string><string>SpawnerPlacementTypeOffscreen</string></array></dict></array>" +
        "<key>Melee Attack</key><dict>" + entry("Has Melee Attack", "1") + range("Damage", 3, 5) +
        entry("Tile Mask", "Cross") + "<key>Number of Attacks</key><array><dict>" +
        entry("Number of Marble", "1") + entry("Type of Marble", "1") + "</dict><dict>" +
        entry("Number of Marble", "3") + entry("Type of Marble", "2") + "</dict></array>" +
        buff("Attack Connect Buff", "Poison") + "</dict>" + "<key>Ranged Attack</key><dict>" +
        entry("Has Ranged Attack", "1") + range("Damage", 2, 4) + entry("Projectile Name", "Arrow") +
        buff("Critical Success Buff", "Stun") + "</dict></dict></plist>";
    auto* definition =
        dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
    // Stored under the same name that the text carries; lookups by the names in the table depend
    // on this key.
    sharedMonsterDefinitions()->setObject(definition, name);
}

// A resource root of the benchmarks' own: the bare-hand weapon every actor carries and a table of ten
// mobs for level 2 of the Dungeon.
std::filesystem::path writeResources() {
    // This directory has a name of its own, so these files do not replace those of the level
    // building benchmarks.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vantrels-monster-bench";
    std::filesystem::create_directories(root);
    // The unnamed stream closes at the end of this statement, while the table below is completed
    // when the function returns.
    std::ofstream(root / "Weapons.plist")
        << "<plist><dict><key>Items</key><array><dict>" << entry("Name", "Fist")
        << "<key>Equip Data</key><dict>" << entry("Type", "Weapon") << "<key>Weapon Data</key><dict>"
        << range("Damage", 1, 2) << "</dict></dict></dict></array></dict></plist>";
    std::ofstream table(root / "Dungeon Normal.world");
    // The first block serves level 1. The second is the one wanted here, as the benchmark's map is
    // set to level 2.
    table << "level\nImp\n\n1:1|Imp\nlevel\nBrute\nImp\n\n";
    const char* names[] = {"Brute", "Imp", "Archer", "Shaman"};
    for (int mob = 0; mob < 10; ++mob) {
        // Mob 5 gives "3:2|Imp|1|Archer": 1 + 5 % 3 is 3, 1 + 5 % 4 is 2, and the names are
        // entries 1 and 2. Only the last mob carries the two stars.
        table << 1 + mob % 3 << ":" << 1 + mob % 4 << "|" << names[mob % 4] << "|1|" << names[(mob + 1) % 4]
              << (mob == 9 ? "**" : "") << "\n";
    }
    table << "END\n";
    return root;
}

void prepare() {
    // Runs on the first call only, however often the library enters the benchmarks.
    static const bool prepared = [] {
        registerCoreSerializeableTypes();
        registerItemsSerializeableTypes();
        engine::FileUtils::getInstance().setResourceRoot(writeResources().string());
        for (const char* name : {"Brute", "Imp", "Archer", "Shaman"}) {
            cacheDefinition(name);
        }
        return true;
    }();
    (void)prepared;
}

// The given number of monsters built from the cached definition; releasing them is not timed.
void BM_BuildMonsters(benchmark::State& state) {
    engine::LogCapture quiet;
    prepare();
    const int count = static_cast<int>(state.range(0));
    // Seeded outside the loop, so the draws continue through the iterations and repeat when the
    // benchmark is run again.
    srand48(1);
    for (auto _ : state) {
        for (int built = 0; built < count; ++built) {
            // The pointer is not kept; the monsters wait in the pool until the drain after the
            // batch.
            benchmark::DoNotOptimize(Monster::createMonsterWithName("Brute"));
        }
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    // The size of one batch, to be read beside the time, which also covers the whole batch.
    state.counters["monsters"] = static_cast<double>(count);
}
BENCHMARK(BM_BuildMonsters)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// An 80 x 80 level of room floor with 300 spawn points and a player in the middle.
VTLMap* levelWithSpawnPoints() {
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(80, 80);
    // World and level have to agree with the table written by writeResources, whose second block
    // is the ten mobs.
    map->setWorldNum(2);
    map->setLevelNum(2);
    // Both coordinates run from 6 to 73, which makes a room of 68 x 68 cells with a margin of six
    // on every side.
    for (int y = 6; y < 74; ++y) {
        for (int x = 6; x < 74; ++x) {
            map->getTileAtPoint(MapPoint(x, y))->setInRoom(true);
        }
    }
    for (int point = 0; point < 300; ++point) {
        // The remainders scatter the points but keep both coordinates between 8 and 71, inside the
        // room. Point 10 lands on (14, 10): 70 % 64 is 6 and 130 % 64 is 2.
        map->addSpawnPoint(MapPoint(8 + (point * 7) % 64, 8 + (point * 13) % 64));
    }
    Player* player = Player::create();
    player->setPlayerClass(PlayerClassBruiser);
    player->setMapPoint(MapPoint(40, 40));
    map->setPlayer(player);
    return map;
}

// One population of a new level: reading its table (each name built once) and placing the groups.
void BM_LoadMonstersOntoMap(benchmark::State& state) {
    engine::LogCapture quiet;
    prepare();
    // Set on every entry, after prepare, so that the population does not depend on settings left
    // by earlier code.
    getGameSettings()->difficulty = 1;
    getGameSettings()->inTutorial = false;
    VTLMessageRouter::sharedMessageController()->clear();
    srand48(1);
    long placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The result is dropped on purpose: the map is reached as the shared one, both by the
        // population and by destroySharedMap.
        levelWithSpawnPoints();
        // Frees what the setup left in the pool before the clock starts again.
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
        placed += static_cast<long>(loadMonstersOntoMap()->count());
        state.PauseTiming();
        // Each iteration needs an unpopulated level, so the map is destroyed here and built anew
        // at the top of the loop.
        VTLMap::destroySharedMap();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["monsters"] =
        benchmark::Counter(static_cast<double>(placed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadMonstersOntoMap)->Unit(benchmark::kMillisecond);

}  // namespace

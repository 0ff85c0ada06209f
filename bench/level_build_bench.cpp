/*
 * Times the making of a level, the writing of its run save as text, and the restoring of a saved
 * run. Each benchmark first calls prepare, which does its work once per process: it registers the
 * types, directs file access to temporary directories and caches the monster definitions. A layout
 * reaches the level through a file, so writeLayout has to come before VTLMap::create. The level is
 * shared state, and letLevelGo takes it down between iterations so that the next one starts
 * without it.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/FireTile.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitions.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLMapArchiver.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

std::string entry(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key><string>" + value + "</string>";
}

std::string weapon(const std::string& name) {
    // The four closing tags at the end belong, in order, to Damage, Weapon Data, Equip Data and
    // the item itself.
    return "<dict>" + entry("Name", name) + "<key>Equip Data</key><dict>" + entry("Type", "Weapon") +
           "<key>Weapon Data</key><dict><key>Damage</key><dict>" + entry("Min", "1") + entry("Max", "2") +
           "</dict></dict></dict></dict>";
}

// A square layout of room floor in a ring of wall, `side` cells each way, with the up stairs low on the
// left, the stairs down and the shopkeeper in the top row of the room.
std::string squareLayout(int side) {
    // The text opens with the size, a title, one line for each symbol and an empty line; the rows
    // follow. A symbol placed in the rows below needs its line here.
    std::string text = std::to_string(side) + "," + std::to_string(side) +
                       "\na square room\n.,wall,0,7,1,\n:,ground-room,1,0,5,\n<,stairs-up,0,10,0,\n"
                       ">,stairs-down,0,10,0,\n$,shopkeeper,0,9,0,\n\n";
    for (int row = 0; row < side; ++row) {
        std::string line(static_cast<std::size_t>(side), ':');
        // Both ends of each row are wall; the first and last rows are then overwritten with wall
        // entirely.
        line.front() = line.back() = '.';
        if (row == 0 || row == side - 1) {
            line.assign(static_cast<std::size_t>(side), '.');
        } else if (row == 1) {
            line[2] = '$';
            // With a side of 34 the shopkeeper stands in column 2 and the stairs down in column 31
            // of row 1.
            line[static_cast<std::size_t>(side - 3)] = '>';
        } else if (row == side - 6) {
            line[4] = '<';
        }
        text += line + "\n";
    }
    return text;
}

// The benchmarks' own resources: the bare-hand weapon and a dagger, the shop's table, an 80 x 80 template,
// and a table of ten mobs for level 2 of the Bandit Hole.
std::filesystem::path writeResources() {
    // The directory name is fixed, so a later run finds it again; creating it twice does no harm,
    // and opening the files for writing empties them first.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vantrels-level-build-bench";
    std::filesystem::create_directories(root);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    std::ofstream(root / "Weapons.plist") << "<plist><dict><key>Items</key><array>" << weapon("Fist")
                                          << weapon("Dagger") << "</array></dict></plist>";
    // The table lists only the Dagger, one of the two weapons defined just above.
    std::ofstream(root / "LootTable.vtl") << "Quabbus\nDagger|1\nDagger|2\nDagger|3\n";
    std::ofstream tmx(root / "bandit-hole-blank_spaced.tmx");
    tmx << "<map orientation=\"orthogonal\" width=\"80\" height=\"80\" tilewidth=\"40\" tileheight=\"40\">"
        << "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"40\" tileheight=\"40\">"
        << "<image source=\"tiles_bandit.png\" width=\"440\" height=\"40\"/></tileset>"
        << "<layer name=\"Tile Layer 1\" width=\"80\" height=\"80\"><data encoding=\"csv\">";
    // Writes 6400 zeros with commas between them, none before the first. In this map format a zero
    // stands for an empty cell.
    for (int cell = 0; cell < 80 * 80; ++cell) {
        tmx << (cell == 0 ? "0" : ",0");
    }
    tmx << "</data></layer></map>";
    std::ofstream table(root / "Bandit Hole Normal.world");
    // The first block is level 1 with a single mob; the second opens level 2, which the loop below
    // fills.
    table << "level\nImp\n\n1:1|Imp\nlevel\nBrute\nImp\n\n";
    const char* names[] = {"Brute", "Imp", "Archer", "Shaman"};
    for (int mob = 0; mob < 10; ++mob) {
        // Mob 0 gives "1:1|Brute|1|Imp", and mob 9, the last, gives "1:2|Imp|1|Archer**". The
        // names have to be among those that prepare caches.
        table << 1 + mob % 3 << ":" << 1 + mob % 4 << "|" << names[mob % 4] << "|1|" << names[(mob + 1) % 4]
              << (mob == 9 ? "**" : "") << "\n";
    }
    table << "END\n";
    // The two named streams close when the function returns, so the caller finds both files
    // complete.
    return root;
}

void cacheDefinition(const std::string& name) {
    const std::string text = "<plist><dict>" + entry("Name", name) + "<key>Health</key><dict>" +
                             entry("Min", "20") + entry("Max", "30") + "</dict></dict></plist>";
    auto* definition =
        dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
    // writeResources writes no monster definitions, so the names in its world table rely on these
    // cached ones.
    sharedMonsterDefinitions()->setObject(definition, name);
}

void prepare() {
    // The initializer of a local static runs once, so repeated entries by the library, and the
    // other benchmarks, find the work already done.
    static const bool prepared = [] {
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerItemsSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerMetaSerializeableTypes();
        registerWorldSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(writeResources().string());
        // Saves and layouts get a directory apart from the resources, so writing them leaves the
        // resource files alone.
        files.setWritablePath(
            (std::filesystem::temp_directory_path() / "vantrels-level-build-bench-save").string());
        for (const char* name : {"Brute", "Imp", "Archer", "Shaman"}) {
            cacheDefinition(name);
        }
        getGameSettings()->difficulty = 1;
        getGameSettings()->inTutorial = false;
        return true;
    }();
    (void)prepared;
}

void writeLayout(int side) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The file name is always the same, so each call replaces the layout of the benchmark before
    // it.
    files.writeFileAtomically(files.getWritablePath() + VTLMap::kLayoutFile, squareLayout(side));
}

void letLevelGo() {
    VTLMap::destroySharedMap();
    VTLMessageRouter::sharedMessageController()->clear();
    // The drain comes last, so that objects the two steps above leave in the pool are freed as
    // well.
    engine::AutoreleasePool::getInstance().drain();
}

// A new level read from a square layout (its side given, border excluded), furnished and populated.
void BM_CreateLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    prepare();
    const int side = static_cast<int>(state.range(0));
    writeLayout(side);
    // Seeded once, not in each iteration: the draws go on from level to level, but the whole
    // sequence repeats when the benchmark is run again.
    srand48(1);
    for (auto _ : state) {
        VTLMap* level = VTLMap::create(2, 1);
        level->addMonsters();
        benchmark::DoNotOptimize(level->getNumMonsters());
        state.PauseTiming();
        // Taking the level down is not timed, but it has to happen before the next VTLMap::create.
        letLevelGo();
        state.ResumeTiming();
    }
    // The border adds six cells on each side: 34 gives 46 x 46 = 2116 cells, and 68 gives 80 x 80
    // = 6400.
    state.counters["cells"] = static_cast<double>((side + 12) * (side + 12));
}
BENCHMARK(BM_CreateLevel)->Arg(34)->Arg(68)->Unit(benchmark::kMillisecond);

// A 68 x 68 level with 4 players, 60 monsters carrying 3 items each, 100 items on cells and 20 agents,
// times the scale in monsters, carried and lying items.
VTLMap* crowdedLevel(int scale) {
    writeLayout(68);
    VTLMap* level = VTLMap::create(2, 1);
    const PlayerClass classes[] = {PlayerClassCrusader, PlayerClassWizard, PlayerClassScoundrel,
                                   PlayerClassBruiser};
    for (int slot = 0; slot < 4; ++slot) {
        Player* player = Player::create();
        player->setPlayerClass(classes[slot]);
        player->setMaxHealth(20);
        player->setHealth(20);
        player->setMapPoint(MapPoint(10 + slot, 12));
        level->setPlayer(player);
    }
    // The level's own addMonsters is not called; the monsters added here are set up by hand, so
    // their number follows the scale exactly.
    for (int index = 0; index < 60 * scale; ++index) {
        Monster* monster = Monster::create();
        monster->setName("Brute");
        monster->setMaxHealth(20);
        monster->setHealth(20);
        // Rows of 60 from x = 8 to 67, one row for each step of scale: scale 2 fills y = 20 and
        // 21.
        monster->setMapPoint(MapPoint(8 + index % 60, 20 + index / 60));
        for (int item = 0; item < 3; ++item) {
            monster->addItemToInventory(itemWithName("Dagger", true));
        }
        level->spawnNewMonster(monster);
    }
    for (int index = 0; index < 100 * scale; ++index) {
        // Also rows of 60, starting at y = 40: 100 items end in row 41 and 200 in row 43. Up to a
        // scale of 12 they stay below the agents' row at y = 60.
        level->addItem(itemWithName("Dagger", true), MapPoint(8 + index % 60, 40 + index / 60));
    }
    for (int index = 0; index < 20; ++index) {
        FireTile* fire = FireTile::create();
        fire->setInitialMapPoint(MapPoint(8 + index, 60));
        level->addTileAgent(fire);
    }
    return level;
}

// The text of the run save of the crowded level; nothing is written to the disk.
void BM_SaveText(benchmark::State& state) {
    engine::LogCapture quiet;
    prepare();
    srand48(1);
    // Built once, before the clock starts; every iteration writes this same level.
    VTLMap* level = crowdedLevel(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        ArchiveWriter writer;
        bytes = writer.buildArchiveText(level).size();
        benchmark::DoNotOptimize(bytes);
        state.PauseTiming();
        // Whatever is staged on the level is cleared between passes, off the clock, so that each
        // pass begins from the same state.
        level->clearStaged();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    letLevelGo();
}
BENCHMARK(BM_SaveText)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Restoring the crowded level's run: the file read and rebuilt, its layout read again and the level drawn.
void BM_LoadMap(benchmark::State& state) {
    engine::LogCapture quiet;
    prepare();
    srand48(1);
    // The returned pointer is not needed, as saveMap takes no argument and works on the shared
    // level.
    crowdedLevel(static_cast<int>(state.range(0)));
    VTLMapArchiver::saveMap();
    // The level that was saved is let go, so that the loads below rebuild it from the file and not
    // beside a live one.
    letLevelGo();
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + VTLMap::kRunSaveFile;
    const long bytes = engine::FileUtils::getInstance().getFileSize(path);
    // A trial load before timing: if the save cannot be restored, the benchmark reports an error
    // instead of timing failed loads.
    if (VTLMapArchiver::loadMap() == nullptr) {
        state.SkipWithError("the saved run does not restore");
        return;
    }
    // The trial level goes too, so the first timed load starts under the same conditions as the
    // later ones.
    letLevelGo();
    for (auto _ : state) {
        // This also needs the layout file that crowdedLevel wrote, which stays in the writable
        // directory.
        benchmark::DoNotOptimize(VTLMapArchiver::loadMap());
        state.PauseTiming();
        letLevelGo();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadMap)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Populates maps from the fixtures' monster tables and checks who appears and on which cells.
 * LevelData and readMonsterTable turn one level's block of a table into monster names and weighted
 * mobs, totalMobWeight and mobForRoll choose among the mobs, and loadMonstersOntoMap places groups
 * on the room floor around spawn points. World and level come from the map, difficulty and the
 * tutorial flag from the shared game settings, so a test has to set them before it loads. Level 4
 * of worlds 1 to 3 gets a fixed cast on fixed cells instead of groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "engine/data/String.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/LevelData.h"
#include "svn/world/Mob.h"
#include "svn/world/MonsterPopulation.h"
#include "svn/world/MonsterTables.h"

namespace {

// The cast is unchecked, so the array may hold engine strings and nothing else.
std::vector<std::string> namesOf(engine::Array* strings) {
    std::vector<std::string> names;
    for (engine::Ref* name : *strings) {
        names.push_back(static_cast<engine::String*>(name)->getString());
    }
    return names;
}

// Names come out in array order, which lets a test check the order of placement along with the
// cast.
std::vector<std::string> monsterNames(engine::Array* monsters) {
    std::vector<std::string> names;
    for (engine::Ref* monster : *monsters) {
        names.push_back(static_cast<Monster*>(monster)->getName());
    }
    return names;
}

// An empty list of names gives a mob that has a weight but nobody to place, a case the roll test
// needs.
Mob* mobOf(int weight, std::vector<std::string> names) {
    Mob* mob = Mob::create();
    mob->setWeight(weight);
    for (const std::string& name : names) {
        mob->addMonster(name);
    }
    return mob;
}

// The level of the fixtures' tables (Hell, Normal, unless a test says otherwise) with a player far from
// every group centre.
class MonsterPopulationTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        // The settings are reached through a global accessor and outlast the test, so both values
        // are set here and put back in TearDown.
        getGameSettings()->difficulty = 1;
        getGameSettings()->inTutorial = false;
        map->setWorldNum(3);
        map->setLevelNum(1);
        map->setPlayer(playerOfClass(PlayerClassBruiser, MapPointMake(36, 36)));
    }
    void TearDown() override {
        // A test that raised the difficulty or switched the tutorial on would otherwise change the
        // tables used by tests after it in the same process.
        getGameSettings()->difficulty = 1;
        getGameSettings()->inTutorial = false;
        MonsterTest::TearDown();
    }

    // The 4 x 4 block of a group centre made room floor.
    void roomAround(MapPoint centre) {
        // The block reaches two cells below the centre and one above, so a centre at 10 covers 8
        // to 11 on both axes.
        for (int dx = -2; dx <= 1; ++dx) {
            for (int dy = -2; dy <= 1; ++dy) {
                map->getTileAtPoint(MapPointMake(centre.x + dx, centre.y + dy))->setInRoom(true);
            }
        }
    }
    // These bounds repeat those of roomAround and have to change with them.
    static bool inBlock(MapPoint cell, MapPoint centre) {
        return cell.x >= centre.x - 2 && cell.x <= centre.x + 1 && cell.y >= centre.y - 2 &&
               cell.y <= centre.y + 1;
    }
};

TEST_F(MonsterPopulationTest, ATableGivesTheBlockOfItsLevel) {
    map->setWorldNum(2);
    map->setLevelNum(2);
    // With -1 the level is taken from the map, here 2; the calls below name theirs and override
    // it.
    LevelData* second = LevelData::create(-1);
    EXPECT_EQ(namesOf(second->getMonsterNames()), (std::vector<std::string>{"Bat"}));
    ASSERT_EQ(second->getMobs()->count(), 1u);
    auto* mob = static_cast<Mob*>(second->getMobs()->objectAtIndex(0));
    EXPECT_EQ(mob->getWeight(), 2);
    EXPECT_TRUE(mob->isUnique());
    EXPECT_EQ(namesOf(mob->getMonsterNames()), (std::vector<std::string>{"Bat", "Rat"}));
    LevelData* first = LevelData::create(1);
    EXPECT_EQ(namesOf(first->getMonsterNames()), (std::vector<std::string>{"Rat"}));
    ASSERT_EQ(first->getMobs()->count(), 1u);
    EXPECT_FALSE(static_cast<Mob*>(first->getMobs()->objectAtIndex(0))->isUnique());
    EXPECT_EQ(namesOf(static_cast<Mob*>(first->getMobs()->objectAtIndex(0))->getMonsterNames()),
              (std::vector<std::string>{"Rat", "Rat"}));
    // A level without entries gives empty lists, not null ones.
    LevelData* third = LevelData::create(3);
    EXPECT_EQ(third->getMobs()->count(), 0u);
    EXPECT_EQ(third->getMonsterNames()->count(), 0u);
}

TEST_F(MonsterPopulationTest, AWorldOrTableThatDoesNotExistGivesNothing) {
    engine::LogCapture log;
    map->setWorldNum(4);
    LevelData* none = LevelData::create(1);
    EXPECT_EQ(none->getMobs()->count(), 0u);
    EXPECT_TRUE(log.contains("world 4"));
    // Worlds count from 1 and difficulties from 0, so (1, 0) is the first table. The two calls
    // that must give no name, world 0 and difficulty 3, lie just outside those ranges.
    EXPECT_EQ(monsterTableFileName(1, 0), "Bandit Hole Easy.world");
    EXPECT_EQ(monsterTableFileName(2, 1), "Dungeon Normal.world");
    EXPECT_EQ(monsterTableFileName(3, 2), "Hell Vantrel.world");
    EXPECT_FALSE(monsterTableFileName(0, 1));
    EXPECT_FALSE(monsterTableFileName(1, 3));
    // World 1 has a valid table name, but the load still ends with no mobs, and populating the map
    // from it gives an empty array.
    map->setWorldNum(1);
    EXPECT_EQ(LevelData::create(1)->getMobs()->count(), 0u);
    EXPECT_TRUE(loadMonstersOntoMap()->count() == 0);
}

TEST_F(MonsterPopulationTest, TableLinesReadAsTheirParts) {
    engine::LogCapture log;
    engine::Array* mobs = engine::Array::create();
    engine::Array* names = engine::Array::create();
    // The block starts after the first level line. Names run up to a blank line; the second blank
    // line already belongs to the mobs and reads as one of weight 0 with nobody in it, which is
    // why five written mobs give six entries.
    readMonsterTable(
        "ignored\nlevel\nGhost\nRat\n\n\n3:2|Rat|1|Ghost|1\n1:5000000000|Bat\n-4:1|Rat\nRat\n1:1|Rat|2", 1,
        mobs, names);
    // Ghost has no definition and is dropped from the names. It is also listed in a mob, yet its
    // missing file is logged once.
    EXPECT_EQ(namesOf(names), (std::vector<std::string>{"Rat"}));
    EXPECT_EQ(log.count("\"Ghost Def.plist\""), 1);
    ASSERT_EQ(mobs->count(), 6u);
    // The number before the colon is the weight, kept even when negative. A line without a colon,
    // such as the bare Rat, gives weight 0 and nobody.
    const std::vector<int> weights = {0, 3, 1, -4, 0, 1};
    // The number after the colon is the group size: 1:1|Rat|2 makes one monster, not two. The size
    // 5000000000 is held to 1000.
    const std::vector<std::size_t> sizes = {0, 2, 1000, 1, 0, 1};
    for (std::size_t index = 0; index < mobs->count(); ++index) {
        auto* mob = static_cast<Mob*>(mobs->objectAtIndex(index));
        EXPECT_EQ(mob->getWeight(), weights[index]) << index;
        EXPECT_EQ(mob->getMonsterNames()->count(), sizes[index]) << index;
        EXPECT_FALSE(mob->isUnique());
    }
    EXPECT_TRUE(log.contains("held to 1000"));
}

TEST_F(MonsterPopulationTest, AMobIsPickedWhereTheRunningSumReachesTheRoll) {
    Mob* empty = mobOf(0, {});
    Mob* light = mobOf(1, {"Rat"});
    Mob* heavy = mobOf(3, {"Bat"});
    Mob* nameless = mobOf(5, {});
    const std::vector<Mob*> candidates = {empty, light, nameless, heavy};
    // Mobs without names do not count, whatever their weight: 1 + 3 = 4, and the 5 of the nameless
    // mob is left out.
    EXPECT_EQ(totalMobWeight(candidates), 4);
    // The running sum is 1 after the light mob, which reaches the rolls 0 and 1, and 4 after the
    // heavy one, which reaches 2 and 3. So a weight of 1 against 3 still gets half of the four
    // rolls.
    const Mob* expected[] = {light, light, heavy, heavy};
    for (int roll = 0; roll < 4; ++roll) {
        EXPECT_EQ(mobForRoll(candidates, roll), expected[roll]) << roll;
    }
    EXPECT_EQ(totalMobWeight({empty, nameless}), 0);
    // With nobody to place there is no mob to return, so callers have to expect null.
    EXPECT_EQ(mobForRoll({empty, nameless}, 0), nullptr);
    // The sum passes 2147483647, so the total has to be counted in 64 bits.
    EXPECT_EQ(totalMobWeight({mobOf(2000000000, {"Rat"}), mobOf(2000000000, {"Bat"})}), 4000000000LL);
}

// Sixteen names for a block with a wall, a chest, an actor and cells outside the room: every other
// cell of the block takes one, nothing outside it does.
TEST_F(MonsterPopulationTest, AGroupStandsOnTheRoomFloorOfItsBlock) {
    const MapPoint centre = MapPointMake(10, 10);
    map->addSpawnPoint(centre);
    roomAround(centre);
    // Lays room floor outside the block of the spawn point. A monster found there would mean that
    // placement follows the room and not the block.
    roomAround(MapPointMake(12, 12));
    map->getTileAtPoint(MapPointMake(8, 8))->setTraversable(false);
    map->getTileAtPoint(MapPointMake(9, 8))->setHasTreasure(true);
    actorOnMap("Guard", MapPointMake(10, 9));
    // This has to come after both roomAround calls: the second one covers 10 to 13 on both axes
    // and would make (11, 11) room floor again.
    map->getTileAtPoint(MapPointMake(11, 11))->setInRoom(false);
    engine::Array* placed = loadMonstersOntoMap();
    // Sixteen cells less the wall, the chest, the Guard and the cell outside the room leave
    // twelve. The four names left over are not placed elsewhere.
    ASSERT_EQ(placed->count(), 12u);
    for (engine::Ref* entry : *placed) {
        auto* monster = static_cast<Monster*>(entry);
        const MapPoint cell = monster->getMapPoint();
        EXPECT_TRUE(inBlock(cell, centre)) << cell.x << "," << cell.y;
        EXPECT_EQ(map->getTileAtPoint(cell)->getActor(), monster);
        EXPECT_TRUE(map->getTileAtPoint(cell)->isInRoom());
        EXPECT_EQ(monster->getName(), "Rat");
    }
}

// Two cells side by side fit only at x = 10 of the block: x = 8 would cover the wall at x = 9, and once
// x = 10 is taken, x = 11 would cover a monster.
TEST_F(MonsterPopulationTest, ATwoCellMonsterNeverCoversABlockedCell) {
    // Difficulty 2 selects another table for the same world and level, one that holds monsters two
    // cells wide.
    getGameSettings()->difficulty = 2;
    const MapPoint centre = MapPointMake(10, 10);
    map->addSpawnPoint(centre);
    roomAround(centre);
    // The wall splits the block into a single column at 8 and a pair at 10 and 11.
    for (int y = 8; y <= 11; ++y) {
        map->getTileAtPoint(MapPointMake(9, y))->setTraversable(false);
    }
    engine::Array* placed = loadMonstersOntoMap();
    // One monster for each of the four rows, y = 8 to 11.
    ASSERT_EQ(placed->count(), 4u);
    for (engine::Ref* entry : *placed) {
        auto* wide = static_cast<Monster*>(entry);
        EXPECT_EQ(wide->getMapPoint().x, 10);
        // Both cells of the body are checked, as each must be free ground and must name this
        // monster as its actor.
        for (MapPoint cell : wide->getMapPoints()) {
            EXPECT_TRUE(map->getTileAtPoint(cell)->getTraversable());
            EXPECT_EQ(map->getTileAtPoint(cell)->getActor(), wide);
        }
    }
}

// The unique mob is the only one: it places one group, and until then it stays a candidate even when a
// centre without room floor gave it no cell.
TEST_F(MonsterPopulationTest, AUniqueMobPlacesOneGroup) {
    map->setLevelNum(2);
    // Six seeds, so that the result does not hang on one sequence of draws.
    for (long seed = 1; seed <= 6; ++seed) {
        srand48(seed);
        // Each pass needs a new map, because placed monsters and spawn points would stay on the
        // old one.
        engine::RefPtr<VTLMap> level = VTLMap::createForLoading();
        // roomAround works on the fixture's map pointer, so that pointer has to move to the new
        // map, which then needs the size, world, level and player again.
        map = level;
        map->setMapSize(40, 40);
        map->setWorldNum(3);
        map->setLevelNum(2);
        map->setPlayer(playerOfClass(PlayerClassBruiser, MapPointMake(36, 36)));
        map->addSpawnPoint(MapPointMake(10, 10));
        map->addSpawnPoint(MapPointMake(25, 10));
        // Just the second centre gets room floor. At (10, 10) the mob finds no cell, and that
        // attempt must not use it up.
        roomAround(MapPointMake(25, 10));
        engine::Array* placed = loadMonstersOntoMap();
        ASSERT_EQ(placed->count(), 1u) << seed;
        EXPECT_TRUE(
            inBlock(static_cast<Monster*>(placed->objectAtIndex(0))->getMapPoint(), MapPointMake(25, 10)));
    }
}

// 15 Rats from the unique mob first (its weight reaches every roll of 0 and 1), then groups of four Bats:
// the second group starts at 19 placed and places all four.
TEST_F(MonsterPopulationTest, TheBudgetIsTestedBeforeEachGroup) {
    map->setLevelNum(3);
    // One centre for each expected group: 15 Rats, then twice four Bats.
    for (MapPoint centre : {MapPointMake(6, 6), MapPointMake(20, 6), MapPointMake(6, 20)}) {
        map->addSpawnPoint(centre);
        roomAround(centre);
    }
    engine::Array* placed = loadMonstersOntoMap();
    // 15 + 4 + 4 = 23. A budget that was tested for each monster could cut the last group short
    // and leave fewer than eight Bats.
    std::vector<std::string> expected(15, "Rat");
    expected.insert(expected.end(), 8, "Bat");
    EXPECT_EQ(monsterNames(placed), expected);
}

TEST_F(MonsterPopulationTest, NoCentreEndsThePopulation) {
    // The centre is two columns and one row from the player at (36, 36), too close to be used.
    // Room floor is laid all the same, so that a lack of cells cannot be the reason for the empty
    // result.
    map->addSpawnPoint(MapPointMake(34, 35));
    roomAround(MapPointMake(34, 35));
    EXPECT_EQ(loadMonstersOntoMap()->count(), 0u);
}

TEST_F(MonsterPopulationTest, TheTutorialGetsNoMonstersFromTheTables) {
    map->addSpawnPoint(MapPointMake(10, 10));
    roomAround(MapPointMake(10, 10));
    // Centre and room would do for a group, so the flag alone keeps the map empty.
    getGameSettings()->inTutorial = true;
    EXPECT_EQ(loadMonstersOntoMap()->count(), 0u);
    EXPECT_EQ(loadTutorialMonsters()->count(), 0u);
}

TEST_F(MonsterPopulationTest, TheGenieWaitsWithItsLampAndSpawner) {
    map->setWorldNum(1);
    map->setLevelNum(4);
    engine::Array* cast = loadMonstersOntoMap();
    ASSERT_EQ(monsterNames(cast), (std::vector<std::string>{"Genie", "Lamp"}));
    auto* genie = static_cast<Monster*>(cast->objectAtIndex(0));
    EXPECT_EQ(genie->getMapPoint(), MapPointMake(23, 22));
    // The level adds its own buff after creation, so it follows aggro, the last one a definition
    // gives.
    EXPECT_EQ(buffNames(genie), (std::vector<std::string>{"aggro", "GenieBuff"}));
    EXPECT_EQ(static_cast<Monster*>(cast->objectAtIndex(1))->getMapPoint(), MapPointMake(23, 21));
    // The spawner is a tile agent, not a monster, so it is found on the map and not in the
    // returned array.
    ASSERT_EQ(map->getTileAgents().size(), 1u);
    EXPECT_EQ(map->getTileAgents()[0]->getName(), "Genie Spawner");
    EXPECT_EQ(map->getTileAgents()[0]->getMapPoint(), MapPointMake(23, 19));
}

TEST_F(MonsterPopulationTest, ThePopesCastAndShieldsStandInOrder) {
    map->setWorldNum(2);
    map->setLevelNum(4);
    engine::Array* cast = loadMonstersOntoMap();
    EXPECT_EQ(monsterNames(cast), (std::vector<std::string>{"Dark Pope", "Acolyte Spawner", "Acolyte Spawner",
                                                            "Dark Pope Spawner", "Dark Pope Spawner",
                                                            "Dark Pope Spawner", "Dark Pope Spawner"}));
    // In the order of the names: the Pope at (15, 26), the acolyte spawners four cells to either
    // side of him, then his own spawners at the corners of a rectangle around him.
    const std::vector<MapPoint> cells = {{15, 26}, {19, 26}, {11, 26}, {12, 21},
                                         {12, 30}, {18, 21}, {18, 30}};
    // The name check above does not stop the test, so the loop is bounded by both sizes and a
    // short cast is not read past its end.
    for (std::size_t index = 0; index < cells.size() && index < cast->count(); ++index) {
        EXPECT_EQ(static_cast<Monster*>(cast->objectAtIndex(index))->getMapPoint(), cells[index]) << index;
    }
    EXPECT_EQ(buffNames(static_cast<Monster*>(cast->objectAtIndex(0))),
              (std::vector<std::string>{"aggro", "DarkPope"}));
    // The four diagonal cells two steps from the Pope: 15 - 2 and 15 + 2 with 26 - 2 and 26 + 2.
    const std::vector<MapPoint> shields = {{13, 24}, {13, 28}, {17, 24}, {17, 28}};
    ASSERT_EQ(map->getTileAgents().size(), shields.size());
    for (std::size_t index = 0; index < shields.size(); ++index) {
        EXPECT_EQ(map->getTileAgents()[index]->getName(), "DarkPopeShieldTile");
        EXPECT_EQ(map->getTileAgents()[index]->getMapPoint(), shields[index]);
    }
}

// No spawn point is added here, so the cell comes from the level's fixed cast and not from a group
// centre.
TEST_F(MonsterPopulationTest, SatanFacesDown) {
    map->setWorldNum(3);
    map->setLevelNum(4);
    engine::Array* cast = loadMonstersOntoMap();
    ASSERT_EQ(monsterNames(cast), (std::vector<std::string>{"Satan"}));
    auto* satan = static_cast<Monster*>(cast->objectAtIndex(0));
    EXPECT_EQ(satan->getMapPoint(), MapPointMake(23, 34));
    EXPECT_EQ(satan->getDirection(), DirectionDown);
    EXPECT_EQ(buffNames(satan), (std::vector<std::string>{"aggro", "Satan"}));
}

}  // namespace

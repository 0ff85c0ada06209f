/*
 * Works the level map directly: its cell geometry and border, and the bookkeeping that ties
 * actors, agents, items, players and spawn points to tiles. An actor's place is held both by the
 * actor and by each tile it covers, so tests of moving, swapping and removing look at the tiles as
 * well. Cells off the grid are expected to give a blank tile or a log line instead of a failure.
 * Several checks repeat a question through VTLLevel, whose current level is set and cleared
 * together with the shared map.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/LineTracing.h"
#include "svn/core/VTLLevel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Monster.h"

namespace {

class VTLMapTest : public LevelTest {};

TEST_F(VTLMapTest, CellCentresAndTheEdgesOfTheMap) {
    EXPECT_EQ(VTLMap::centerAtPoint(0, 0), engine::Vec2(20, 20));
    // Cells are 40 wide and their centres lie 20 in: 23 * 40 + 20 is 940 and 22 * 40 + 20 is 900.
    EXPECT_EQ(VTLMap::centerAtPoint(23, 22), engine::Vec2(940, 900));
    EXPECT_EQ(VTLMap::centerOfPoint(MapPoint(23, 22)), engine::Vec2(940, 900));

    // The grid runs from 0 to 39, but row 0 and column 0 do not count as part of the map, so (0,
    // 5) is on the grid only.
    const struct {
        MapPoint cell;
        bool onMap;
        bool onGrid;
    } cases[] = {
        {{0, 5}, false, true},   {{5, 0}, false, true},  {{1, 1}, true, true},
        {{40, 1}, false, false}, {{39, 39}, true, true}, {{-1, 3}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(map->isPointOnMap(c.cell), c.onMap) << c.cell.x << "," << c.cell.y;
        EXPECT_EQ(map->isOnGrid(c.cell), c.onGrid) << c.cell.x << "," << c.cell.y;
    }

    TestActor* rat = TestActor::create();
    // The actor is written straight into the tile to show that actorAtPoint ignores cells that are
    // on the grid but not on the map.
    map->getTileAtPoint(MapPoint(0, 5))->setActor(rat);
    EXPECT_EQ(map->actorAtPoint(MapPoint(0, 5)), nullptr);
    map->getTileAtPoint(MapPoint(1, 5))->setActor(rat);
    EXPECT_EQ(map->actorAtPoint(MapPoint(1, 5)), rat);
}

TEST_F(VTLMapTest, OffGridTilesAreBlankAndForgetWhatIsWrittenToThem) {
    SuperItem* sword = itemWithName("Sword", true);
    for (MapPoint cell : {MapPoint(-1, 3), MapPoint(40, 0), MapPoint(3, 40), MapPoint(-100000, -7)}) {
        VTLTile* tile = map->getTileAtPoint(cell);
        ASSERT_NE(tile, nullptr);
        EXPECT_FALSE(tile->getTraversable());
        EXPECT_FALSE(tile->canActorEnterTile());
        EXPECT_EQ(tile->getActor(), nullptr);
        EXPECT_EQ(tile->getItem(), nullptr);
        // The writes land on a tile that is really there, so the cell is fetched again to see that
        // nothing of them shows.
        tile->setTraversable(true);
        tile->setItem(sword);
        EXPECT_FALSE(map->getTileAtPoint(cell)->getTraversable());
        EXPECT_EQ(map->getTileAtPoint(cell)->getItem(), nullptr);
    }
    // Core sees the same wall.
    const VTLCell outside = VTLLevel::getCurrentLevel()->cellAt(MapPoint(40, 0));
    EXPECT_FALSE(outside.onGrid || outside.traversable || outside.enterable || outside.occupant != nullptr);
}

TEST_F(VTLMapTest, OperationsOnCellsOffTheGridSkipThemWithALogLine) {
    engine::LogCapture log;
    // The bat covers a second cell to its right, at (40, 5), one past the last column. The cell
    // that fits is still taken.
    TestActor* hanging = actorOnMap("Bat", MapPoint(39, 5), {MapPoint(1, 0)});
    EXPECT_EQ(map->getTileAtPoint(MapPoint(39, 5))->getActor(), hanging);
    EXPECT_EQ(log.count("(40, 5) is off the grid"), 1);
    map->moveActorToPoint(hanging, MapPoint(39, 6));
    map->removeActorFromMap(hanging);
    // One line came from placing the bat. Moving and removing add three, which fits leaving (40,
    // 5), entering (40, 6) and leaving that in turn.
    EXPECT_EQ(log.count("is off the grid"), 4);
    EXPECT_EQ(map->getTileAtPoint(MapPoint(39, 6))->getActor(), nullptr);

    // Four calls on cells off the grid add one line each, which takes the count from 4 to 8.
    EXPECT_FALSE(map->addItem(itemWithName("Sword", true), MapPoint(-1, 2)));
    map->openDoorAtLocation(MapPoint(-1, 2));
    map->closeDoorAtLocation(MapPoint(2, -1));
    map->openTreasureAtLocation(MapPoint(2, 40));
    EXPECT_EQ(log.count("is off the grid"), 8);
}

TEST_F(VTLMapTest, SizeLinesGiveTheLayoutAndItsBorder) {
    const struct {
        const char* line;
        int width;
        int height;
    } good[] = {{"30,20", 42, 32}, {"30,20\n", 42, 32}, {"7x,5y", 19, 17}, {"1,1", 13, 13}};
    for (const auto& c : good) {
        ASSERT_TRUE(map->initSize(c.line)) << c.line;
        EXPECT_EQ(map->getWidth(), c.width) << c.line;
        EXPECT_EQ(map->getHeight(), c.height) << c.line;
        // The far corner must be a real cell of the new grid, because an off-grid tile would not
        // be traversable.
        EXPECT_TRUE(map->getTileAtPoint(MapPoint(c.width - 1, c.height - 1))->getTraversable());
    }

    engine::LogCapture log;
    const char* bad[] = {"",     "30", ",20", "0,5", "5,0", "a,5", "-3,4", "5,-4", "99999999999999999999,5",
                         "300,5"};
    for (const char* line : bad) {
        EXPECT_FALSE(map->initSize(line)) << line;
        // The last good line was "1,1", so a width of 13 shows that a refused line leaves the old
        // grid alone.
        EXPECT_EQ(map->getWidth(), 13) << line;
    }
    EXPECT_EQ(log.count("no grid is made"), static_cast<int>(std::size(bad)));
}

// A two-cell ogre at (10, 10) and (11, 10), with agents on its origin, its goal and next to its goal.
class SeveralCellsTest : public VTLMapTest {
protected:
    void SetUp() override {
        VTLMapTest::SetUp();
        for (const auto& [label, cell] :
             {std::pair{"A", MapPoint(10, 10)}, {"B", MapPoint(20, 10)}, {"C", MapPoint(21, 10)}}) {
            // A life of -1 keeps the agents in place however many turns a test ends.
            map->addTileAgent(JournalAgent::create(label, cell, -1, &journal));
        }
        ogre = actorOnMap("Ogre", MapPoint(10, 10), {MapPoint(1, 0)});
        // Drops what the agents noted while the ogre was being placed, so each test starts with an
        // empty journal.
        journal.clear();
    }

    std::vector<std::string> journal;
    TestActor* ogre = nullptr;
};

TEST_F(SeveralCellsTest, EveryCoveredCellMustBeEnterableIncludingItsOwn) {
    EXPECT_EQ(journal, std::vector<std::string>{});
    // The ogre covers (10, 10) and (11, 10). A step to either side would overlap one of its own
    // cells, which still count as taken, while a step up needs two free ones.
    EXPECT_FALSE(map->canActorMoveToPoint(ogre, MapPoint(11, 10)));
    EXPECT_FALSE(map->canActorMoveToPoint(ogre, MapPoint(9, 10)));
    EXPECT_TRUE(map->canActorMoveToPoint(ogre, MapPoint(10, 11)));
    // From x 38 the second cell is 39, the last column; from x 39 it would be 40, off the grid.
    EXPECT_TRUE(map->canActorMoveToPoint(ogre, MapPoint(38, 10)));
    EXPECT_FALSE(map->canActorMoveToPoint(ogre, MapPoint(39, 10)));
    // Blocks only the second cell of the goal, as the chest at (17, 11) does for the goal after
    // it.
    map->getTileAtPoint(MapPoint(21, 11))->setTraversable(false);
    EXPECT_FALSE(map->canActorMoveToPoint(ogre, MapPoint(20, 11)));
    map->getTileAtPoint(MapPoint(17, 11))->setHasTreasure(true);
    EXPECT_FALSE(map->canActorMoveToPoint(ogre, MapPoint(16, 11)));
}

TEST_F(SeveralCellsTest, MovingTellsOnlyTheOriginAgentsOncePerCell) {
    // Two covered cells give two exits at the old origin and two entries at the new one. C lies
    // under the ogre's second cell and hears nothing.
    map->moveActorToPoint(ogre, MapPoint(20, 10));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A exit Ogre", "A exit Ogre", "B enter Ogre", "B enter Ogre"}));
    EXPECT_EQ(map->getTileAtPoint(MapPoint(10, 10))->getActor(), nullptr);
    EXPECT_EQ(map->getTileAtPoint(MapPoint(11, 10))->getActor(), nullptr);
    EXPECT_EQ(map->actorAtPoint(MapPoint(20, 10)), ogre);
    EXPECT_EQ(map->actorAtPoint(MapPoint(21, 10)), ogre);
    // Height less y plus 2 gives 32, so an actor in a lower row is drawn in front of one above it.
    EXPECT_EQ(ogre->getZOrder(), 40 - 10 + 2);
    EXPECT_EQ(ogre->getPosition(), engine::Vec2()) << "the caller animates the node";

    journal.clear();
    map->updateTileAgents();
    // At the end of a turn each agent looks at its own tile, so here C does meet the ogre.
    EXPECT_EQ(journal, (std::vector<std::string>{"A tick", "B tick Ogre", "C tick Ogre"}));

    journal.clear();
    map->removeActorFromMap(ogre);
    EXPECT_EQ(journal, (std::vector<std::string>{"B exit Ogre", "B exit Ogre"}));
    EXPECT_EQ(map->actorAtPoint(MapPoint(20, 10)), nullptr);
    EXPECT_EQ(map->actorAtPoint(MapPoint(21, 10)), nullptr);
}

TEST_F(SeveralCellsTest, RemovalClearsOnlyTilesHoldingTheActorAndSwapsExchangeOrigins) {
    TestActor* rat = actorOnMap("Rat", MapPoint(5, 5));
    // Puts the rat on the ogre's second tile by hand. Only the first tile still holds the ogre, so
    // its removal gives one exit instead of two and leaves the rat where it is.
    map->getTileAtPoint(MapPoint(11, 10))->setActor(rat);
    journal.clear();
    map->removeActorFromMap(ogre);
    EXPECT_EQ(journal, std::vector<std::string>{"A exit Ogre"});
    EXPECT_EQ(map->actorAtPoint(MapPoint(11, 10)), rat);

    TestActor* ogre2 = actorOnMap("Ogre", MapPoint(10, 10), {MapPoint(1, 0)});
    // The ogre moves to (5, 5) and covers (6, 5) as well, while the rat needs just (10, 10). The
    // ogre's former second cell must end up empty.
    map->swapActors(ogre2, rat);
    EXPECT_EQ(ogre2->getMapPoint(), MapPoint(5, 5));
    EXPECT_EQ(rat->getMapPoint(), MapPoint(10, 10));
    EXPECT_EQ(map->actorAtPoint(MapPoint(6, 5)), ogre2);
    EXPECT_EQ(map->actorAtPoint(MapPoint(10, 10)), rat);
    EXPECT_EQ(map->actorAtPoint(MapPoint(11, 10)), nullptr);
}

TEST_F(VTLMapTest, RemovedActorsLiveToTheEndOfTheFrameAndTheDeadLieOnTheFloor) {
    engine::WeakRef<Monster> watched;
    {
        Monster* monster = Monster::create();
        monster->setMapPoint(MapPoint(4, 4));
        map->spawnNewMonster(monster);
        watched = monster;
    }
    // With the pool's hold gone, the monster lives on only because the map keeps it.
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(watched);
    EXPECT_EQ(map->actorAtPoint(MapPoint(4, 4)), watched.get());
    EXPECT_EQ(watched->getZOrder(), 40 - 4 + 2);
    EXPECT_EQ(watched->getPosition(), VTLMap::centerAtPoint(4, 4));

    // Takes the monster out of the count but leaves its node on the map at the depth for the dead.
    map->removeDeadActorFromMap(watched.get());
    EXPECT_EQ(map->getNumMonsters(), 0);
    EXPECT_EQ(watched->getZOrder(), VTLMap::kDeadZ);
    // Detaching the node drops the scene's hold, and what then keeps it alive ends with the next
    // drain.
    watched->removeFromParentAndCleanup(true);
    EXPECT_TRUE(watched) << "kept until the frame ends";
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(watched);
}

TEST_F(VTLMapTest, PlayersTakeTheirClassSlots) {
    Player* crusader = playerOfClass(PlayerClassCrusader, MapPoint(10, 10));
    Player* nobody = playerOfClass(NoPlayerClass, MapPoint(10, 12));
    Player* bruiser = playerOfClass(PlayerClassBruiser, MapPoint(13, 11));
    map->setPlayer(crusader);
    EXPECT_EQ(map->getPlayer(PlayerClassCrusader), crusader);
    map->setPlayer(nobody);
    map->setPlayer(bruiser);
    // A player without a class goes into slot 0, the Crusader's, and so pushes the Crusader out.
    EXPECT_EQ(map->getPlayers()[0].get(), nobody);
    EXPECT_EQ(map->getPlayers()[3].get(), bruiser);
    EXPECT_EQ(map->getPlayer(PlayerClassCrusader), nobody);
    EXPECT_EQ(map->getPlayer(PlayerClassWizard), nullptr);
    EXPECT_TRUE(map->isPlayer(bruiser));
    EXPECT_FALSE(map->isPlayer(crusader));

    EXPECT_EQ(bruiser->getParent(), map.get());
    // Players get height less y, 29 here, without the 2 that is added for monsters.
    EXPECT_EQ(bruiser->getZOrder(), 40 - 11);
    EXPECT_EQ(bruiser->getPosition(), VTLMap::centerAtPoint(13, 11));
    EXPECT_EQ(map->actorAtPoint(MapPoint(13, 11)), bruiser);

    // A new Crusader at (10, 10) replaces the classless player; it and the Bruiser average.
    map->setPlayer(playerOfClass(PlayerClassCrusader, MapPoint(10, 10)));
    // Cell averages drop the fraction: x is 23 / 2, giving 11, and y is 21 / 2, giving 10. The
    // pixel average keeps it, so (480, 440) is not the centre of that cell.
    EXPECT_EQ(map->getAveragedPlayerMapPoint(), MapPoint(11, 10));
    EXPECT_EQ(VTLLevel::getCurrentLevel()->getAveragedPlayerMapPoint(), MapPoint(11, 10));
    EXPECT_EQ(map->getAveragePlayerPosition(), engine::Vec2((420 + 540) / 2.0f, (420 + 460) / 2.0f));
}

TEST_F(VTLMapTest, WithoutPlayersTheAveragesGiveTheirFailureValues) {
    // The map answers with (-1, -1), whereas VTLLevel gives an empty optional for the same
    // question. Callers of the map must check for that value themselves.
    EXPECT_EQ(map->getAveragedPlayerMapPoint(), MapPoint(-1, -1));
    EXPECT_EQ(map->getAveragePlayerPosition(), engine::Vec2(0, 0));
    EXPECT_FALSE(VTLLevel::getCurrentLevel()->getAveragedPlayerMapPoint().has_value());
    EXPECT_FALSE(isValidSpawnPoint(MapPoint(5, 5), 0));
}

TEST_F(VTLMapTest, SpawnPointsCycleThroughEveryFreePointThenStartOver) {
    for (MapPoint point : {MapPoint(5, 5), MapPoint(6, 8), MapPoint(9, 9)}) {
        map->addSpawnPoint(point);
    }
    EXPECT_TRUE(VTLLevel::getCurrentLevel()->hasSpawnPoint());
    srand48(7);
    // Three draws must give three different points. The second round shows that the points become
    // free again once all have been handed out.
    for (int round = 0; round < 2; ++round) {
        std::set<std::pair<int, int>> handedOut;
        for (int draw = 0; draw < 3; ++draw) {
            const MapPoint point = map->randomSpawnPoint();
            handedOut.emplace(point.x, point.y);
        }
        EXPECT_EQ(handedOut.size(), 3u) << "round " << round;
    }
}

TEST_F(VTLMapTest, WithoutSpawnPointsNoneIsGivenAndNothingIsDrawn) {
    engine::LogCapture log;
    srand48(11);
    // Notes the first number after this seed. If the failed call had drawn one, the next lrand48
    // would give the second number instead.
    const long expected = (srand48(11), lrand48());
    srand48(11);
    EXPECT_EQ(map->randomSpawnPoint(), MapPoint(-1, -1));
    EXPECT_EQ(lrand48(), expected);
    EXPECT_EQ(log.count("no spawn point"), 1);
    EXPECT_FALSE(VTLLevel::getCurrentLevel()->hasSpawnPoint());
}

TEST_F(VTLMapTest, ItemsStackWithTheirNameAndRefuseAnyOtherLyingItem) {
    SuperItem* arrows = itemWithName("Arrow", true);
    ASSERT_TRUE(map->addItem(arrows, MapPoint(4, 6)));
    EXPECT_EQ(arrows->getMapPoint(), MapPoint(4, 6));
    ASSERT_NE(arrows->getDropSprite(false), nullptr);
    EXPECT_EQ(arrows->getDropSprite(false)->getZOrder(), VTLMap::kTemplateZ + 3);
    EXPECT_EQ(arrows->getDropSprite(false)->getPosition(), VTLMap::centerAtPoint(4, 6));

    SuperItem* more = itemWithName("Arrow", true);
    EXPECT_TRUE(map->addItem(more, MapPoint(4, 6)));
    // The two stacks are alike, so 6 is 3 and 3. The item already lying there takes up the count
    // and stays on the tile.
    EXPECT_EQ(arrows->getCount(), 6);
    EXPECT_EQ(map->getTileAtPoint(MapPoint(4, 6))->getItem(), arrows);
    EXPECT_EQ(more->getMapPoint(), MapPoint(0, 0)) << "the merged item is not placed";

    engine::LogCapture log;
    SuperItem* sword = itemWithName("Sword", true);
    // A different name cannot stack, and the item already lying there must stay.
    EXPECT_FALSE(map->addItem(sword, MapPoint(4, 6)));
    EXPECT_EQ(log.count("it is not placed"), 1);
    EXPECT_EQ(map->getTileAtPoint(MapPoint(4, 6))->getItem(), arrows);

    map->removeItem(arrows);
    EXPECT_EQ(map->getTileAtPoint(MapPoint(4, 6))->getItem(), nullptr);
    // Removal puts the map point back to (0, 0), the value of an item that was never placed.
    EXPECT_EQ(arrows->getMapPoint(), MapPoint(0, 0));
}

TEST_F(VTLMapTest, CreatingAndDestroyingTheSharedLevelInstallsAndClearsCoresLevel) {
    engine::LogCapture log;
    // Making a level replaces the shared one, but the fixture still holds the old map. It is freed
    // when that last hold is cleared on the next line, hence one log line.
    VTLMap* second = VTLMap::create(3, 2);
    map = nullptr;
    EXPECT_EQ(log.count("deallocating Map"), 1);
    EXPECT_EQ(VTLMap::getSharedMap(), second);
    EXPECT_EQ(second->getLevelNum(), 3);
    EXPECT_EQ(second->getWorldNum(), 2);
    EXPECT_EQ(VTLLevel::getCurrentLevel()->getLevelNode(), second);
    EXPECT_EQ(second->getNumbersLayer()->getZOrder(), VTLMap::kNumbersLayerZ);

    // The test keeps only a plain pointer to this level, so destroying it frees it at once and
    // core is left without a current level.
    VTLMap::destroySharedMap();
    EXPECT_EQ(VTLMap::getSharedMap(), nullptr);
    EXPECT_EQ(VTLLevel::getCurrentLevel(), nullptr);
    EXPECT_EQ(log.count("deallocating Map"), 2);
}

}  // namespace

/*
 * Checks how layout text becomes a level and how generateRandomMap chooses a layout, writes it and
 * falls back. Reading tests pass a small text to an empty level and look at single tiles;
 * generating tests compare the written layout file with a fixture or with FallbackLayout. Tests
 * about random draws seed the shared generator, replay the expected draws by hand, then seed it
 * again and run the code. The last two tests carry the layout on into VTLMap::create and beyond.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/TileMapLayer.h"
#include "svn/core/Random.h"
#include "svn/world/FallbackLayout.h"
#include "svn/world/LayoutFile.h"
#include "svn/world/VTLMapArchiver.h"

namespace {

class LevelLayoutTest : public LayoutLevelTest {
protected:
    // A level to read layouts into, without any dressing.
    VTLMap* emptyLevel(int world = 1) {
        VTLMap* level = VTLMap::createForLoading();
        level->setWorldNum(world);
        return level;
    }
    // A seed whose first randomInt(1, 43) is the number.
    static long seedDrawing(int number) {
        // Each try reseeds the generator, so a number always leads to the same seed. One draw is
        // already spent on return, so callers pass the result to srand48 before drawing. The
        // number must lie in 1 to kRandomLayouts, or no draw can match it.
        for (long seed = 1;; ++seed) {
            srand48(seed);
            if (randomInt(1, VTLMap::kRandomLayouts) == number) {
                return seed;
            }
        }
    }
};

const char* const kMarkedCorners =
    "30,20\n"
    "corners\n"
    ".,wall,0,7,0,\n"
    "a,ground-room,1,0,0,\n"
    "b,torch,0,7,0,\n"
    "\n";

TEST_F(LevelLayoutTest, RowsAreReadTopDownIntoABorderedGridThatGrowsUpward) {
    std::string text = kMarkedCorners;
    for (int row = 0; row < 20; ++row) {
        // 'a' stands in the first text row and 'b' in the last, both in column 0. With a border of
        // 6 cells on each side, 'a' lands at y = 6 + 19 = 25 and 'b' at y = 6.
        text += std::string(1, row == 0 ? 'a' : row == 19 ? 'b' : '.') + std::string(29, '.') + "\n";
    }
    VTLMap* level = emptyLevel();
    std::vector<MapPoint> rooms;
    ASSERT_TRUE(level->readMapFromText(text, "corners", rooms));
    EXPECT_EQ(level->getWidth(), 42);
    EXPECT_EQ(level->getHeight(), 32);
    EXPECT_EQ(rooms, std::vector<MapPoint>{MapPoint(6, 25)});
    EXPECT_TRUE(level->getTileAtPoint(MapPoint(6, 25))->isInRoom());
    EXPECT_TRUE(level->getTileAtPoint(MapPoint(6, 6))->getHasTorch());
    EXPECT_FALSE(level->getTileAtPoint(MapPoint(5, 6))->getHasTorch());
}

TEST_F(LevelLayoutTest, NamesGiveDoorsTorchesStairsAndTheShop) {
    const std::string text =
        "6,1\n"
        "names\n"
        ".,wall,0,7,0,\n"
        "d,oak-door,1,6,0,\n"
        "t,torch-wall,0,7,0,\n"
        "u,stairs-up,1,10,0,\n"
        "v,stairs-down,0,10,0,\n"
        "s,shopkeeper,0,9,0,\n"
        "\n"
        "dtuvsu\n";
    VTLMap* level = emptyLevel();
    std::vector<MapPoint> rooms;
    ASSERT_TRUE(level->readMapFromText(text, "names", rooms));
    const VTLTile* door = level->getTileAtPoint(MapPoint(6, 6));
    // The legend gives the door a 1 just like the walkable stairs-up, yet its name makes it a
    // closed door that blocks. The name 'torch-wall' in the next cell sets no torch, unlike plain
    // 'torch'.
    EXPECT_FALSE(door->getTraversable());
    EXPECT_EQ(level->getClosedDoors(), std::vector<MapPoint>{MapPoint(6, 6)});
    EXPECT_FALSE(level->getTileAtPoint(MapPoint(7, 6))->getHasTorch());
    EXPECT_TRUE(level->getTileAtPoint(MapPoint(8, 6))->getTraversable());
    EXPECT_FALSE(level->getTileAtPoint(MapPoint(9, 6))->getTraversable());
    // The later stairs-up cell wins.
    EXPECT_EQ(level->getStairsUpLocation(), MapPoint(11, 6));
    EXPECT_EQ(level->getStairsDownLocation(), MapPoint(9, 6));
    EXPECT_EQ(level->getShopLocation(), MapPoint(10, 6));
}

TEST_F(LevelLayoutTest, EachCellDrawsItsPictureThenRoomFloorDrawsAgain) {
    struct Case {
        int roll;
        int index;
    };
    const Case cases[] = {{0, 10},  {59, 10}, {60, 11}, {69, 11}, {70, 12}, {84, 13},
                          {85, 14}, {89, 14}, {90, 12}, {98, 12}, {99, 7},  {100, 7}};
    for (const Case& entry : cases) {
        EXPECT_EQ(VTLMap::groundTileIndexForRoll(10, 7, entry.roll), entry.index) << entry.roll;
    }

    // One room cell in a 1 x 1 layout: every border cell draws randomInt(7, 8) in reading order, the room
    // cell draws randomInt(0, 5) and then its room-floor roll.
    const std::string text = "1,1\nx\n.,wall,0,7,1,\n:,ground-room,1,0,5,\n\n:\n";
    srand48(11);
    // The grid is 13 x 13 with the room cell at (6, 6), so 84 border cells are drawn before it and
    // 84 after it. The value taken after this replay marks the place in the sequence; one draw
    // more or less while reading would change it.
    for (int cell = 0; cell < 6 * 13 + 6; ++cell) {
        randomInt(7, 8);
    }
    randomInt(0, 5);
    const int expected = VTLMap::groundTileIndexForRoll(0, 5, randomInt(0, 100));
    for (int cell = 0; cell < 6 + 6 * 13; ++cell) {
        randomInt(7, 8);
    }
    const long next = lrand48();
    srand48(11);
    VTLMap* level = emptyLevel();
    std::vector<MapPoint> rooms;
    ASSERT_TRUE(level->readMapFromText(text, "one room", rooms));
    EXPECT_EQ(level->getTileAtPoint(MapPoint(6, 6))->getTileAtlasIndex(), expected);
    EXPECT_EQ(lrand48(), next);
}

TEST_F(LevelLayoutTest, ABrokenTextIsRefusedWithOneLineBeforeAnyTileIsMade) {
    VTLMap* level = emptyLevel();
    level->setMapSize(5, 5);
    engine::LogCapture log;
    std::vector<MapPoint> rooms;
    EXPECT_FALSE(level->readMapFromText("3,2\nx\n.,wall,0,7,0,\n\n...\n..\n", "short.map", rooms));
    EXPECT_EQ(log.count("layout short.map refused: short.map:6: rule 3:"), 1);
    EXPECT_EQ(level->getWidth(), 5);
    EXPECT_FALSE(level->readMapFromFile("nowhere.map", rooms));
    EXPECT_EQ(log.count("nowhere.map is missing"), 1);
}

TEST_F(LevelLayoutTest, CellsOutsideTheTemplateAreSkippedWithOneLine) {
    std::string text =
        "70,2\nwide\n.,wall,0,7,0,\n\n" + std::string(70, '.') + "\n" + std::string(70, '.') + "\n";
    VTLMap* level = emptyLevel();
    level->makeTMXMap();
    std::vector<MapPoint> rooms;
    ASSERT_TRUE(level->readMapFromText(text, "wide", rooms));
    engine::LogCapture log;
    level->loadQuadsFromTiles();
    EXPECT_EQ(log.count("has no place in the template"), 1);
    engine::TileMapLayer* layer = level->getTileMapTemplate()->layerNamed("Tile Layer 1");
    // The grid is 82 x 14, so the columns past 79 are skipped. Layer rows count from the top: y =
    // 0 goes to row 79, y = 13 to row 66, and row 65 stays empty. Picture 7 is stored as 8, since
    // 0 means no tile.
    EXPECT_EQ(layer->tileGIDAt(79, 79), 8u);
    EXPECT_EQ(layer->tileGIDAt(0, 79 - 13), 8u);
    EXPECT_EQ(layer->tileGIDAt(0, 79 - 14), 0u);
}

TEST_F(LevelLayoutTest, ARefusedRandomLayoutGivesWayToTheNextNumberWithoutANewDraw) {
    srand48(seedDrawing(7));
    // Replays the number and then the mirroring. Layout 8 replaces the refused 7, yet the
    // generator must stand where these two draws leave it.
    randomInt(1, VTLMap::kRandomLayouts);
    const bool mirrored = d100Check(50);
    const long next = lrand48();
    srand48(seedDrawing(7));
    engine::LogCapture log;
    VTLMap::generateRandomMap("");
    EXPECT_EQ(log.count("layout randomDungeon_7.map"), 1);
    EXPECT_EQ(lrand48(), next);
    const std::string eight = fixture("randomDungeon_8.map");
    EXPECT_EQ(readWritten(VTLMap::kLayoutFile), mirrored ? LayoutFile::mirroredText(eight) : eight);
}

TEST_F(LevelLayoutTest, WithoutAnyPassingLayoutTheFallbackIsWritten) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/level");
    engine::LogCapture log;
    VTLMap::generateRandomMap("");
    EXPECT_EQ(log.count("is missing or cannot be read"), VTLMap::kRandomLayouts);
    EXPECT_EQ(readWritten(VTLMap::kLayoutFile), FallbackLayout::textFor(LayoutKind::Random));
    VTLMap::generateRandomMap("SatanBossLevel");
    EXPECT_EQ(readWritten(VTLMap::kLayoutFile), FallbackLayout::textFor(LayoutKind::Satan));
}

TEST_F(LevelLayoutTest, BossLayoutsAreNeverMirroredAndEveryLayoutEmptiesTheRunSave) {
    // Several seeds give the even chance of mirroring room to show itself on the boss layout. The
    // save is refilled before each call, so each call has to empty it on its own.
    for (int seed = 1; seed <= 8; ++seed) {
        srand48(seed);
        write(VTLMap::kRunSaveFile, std::string(200, 'x'));
        VTLMap::generateRandomMap("GenieBossLevel");
        EXPECT_EQ(readWritten(VTLMap::kLayoutFile), fixture("GenieBossLevel.map"));
        EXPECT_EQ(readWritten(VTLMap::kRunSaveFile), "");

        write(VTLMap::kRunSaveFile, std::string(200, 'x'));
        VTLMap::generateRandomMap("");
        EXPECT_EQ(readWritten(VTLMap::kRunSaveFile), "");
    }
}

TEST_F(LevelLayoutTest, ABrokenBossLayoutBuildsTheFallbackRoom) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/level");
    VTLMap::generateRandomMap("GenieBossLevel");
    // create reads back the fallback that was just written. As that write succeeded, the level has
    // no layout left to write.
    VTLMap* level = VTLMap::create(4, 1);
    EXPECT_EQ(level->getLayoutText(), FallbackLayout::textFor(LayoutKind::Genie));
    EXPECT_EQ(level->getStairsUpLocation(), FallbackLayout::kStairsUp);
    EXPECT_TRUE(level->getTileAtPoint(MapPoint(23, 22))->isInRoom());
    EXPECT_FALSE(level->layoutNeedsWriting());

    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/layouts");
    level->addMonsters();
    ASSERT_GE(level->getNumMonsters(), 1);
    auto* genie = level->getMonsters()->objectAtIndexAs<Monster>(0);
    EXPECT_EQ(genie->getName(), "Genie");
    EXPECT_EQ(genie->getMapPoint(), MapPoint(23, 22));
    EXPECT_EQ(level->actorAtPoint(MapPoint(23, 22)), genie);
}

TEST_F(LevelLayoutTest, ALayoutThatCannotBeWrittenIsKeptAndWrittenWithTheRun) {
    // A folder in the way makes every write of the layout fail.
    std::filesystem::create_directories(writablePath(VTLMap::kLayoutFile));
    engine::LogCapture log;
    VTLMap::generateRandomMap("DarkPope");
    EXPECT_EQ(log.count("could not be written"), 1);
    VTLMap* level = VTLMap::create(4, 2);
    EXPECT_EQ(level->getLayoutText(), fixture("DarkPope.map"));
    EXPECT_TRUE(level->layoutNeedsWriting());
    level->setPlayer(playerAt(PlayerClassCrusader, MapPoint(10, 12)));

    // The save gives up on the run while its layout cannot be written, so no run is left behind
    // without one. Once the folder is gone, the same call writes both.
    EXPECT_FALSE(VTLMapArchiver::saveMap());
    EXPECT_EQ(log.count("no run is saved"), 1);
    EXPECT_FALSE(VTLMap::saveDataExists());

    removeWritten(VTLMap::kLayoutFile);
    EXPECT_TRUE(VTLMapArchiver::saveMap());
    EXPECT_EQ(readWritten(VTLMap::kLayoutFile), fixture("DarkPope.map"));
    EXPECT_TRUE(VTLMap::saveDataExists());
}

}  // namespace

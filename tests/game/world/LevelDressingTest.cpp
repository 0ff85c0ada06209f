/*
 * Checks what is put into a level once its cells are known: chests, spawn points, shop goods,
 * doors, torches, stair frames, arriving players and monsters. Two routes lead to a level.
 * levelFrom and VTLMap::create build a complete new one, with random choices, while drawnLevel
 * reads and draws a text and leaves those choices out. Tests that need exact cells use the second
 * route or call one step directly on an empty map. The level is then examined through its getters
 * and its child sprites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/Random.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Monster.h"

namespace {

class LevelDressingTest : public LayoutLevelTest {
protected:
    // A level read from a layout text and drawn, without the new level's chests, spawn points and shop.
    VTLMap* drawnLevel(const std::string& text, int level = 1, int world = 1) {
        // The level and world numbers go in before anything is drawn, because the pictures depend
        // on them: level 3 is dimmed, and world 2 shows other stairs. The text is read after the
        // map is made, and populate comes last since it draws the cells that were read. The room
        // cells are collected only because the reader asks for a list.
        VTLMap* drawn = VTLMap::createForLoading();
        drawn->setLevelNum(level);
        drawn->setWorldNum(world);
        drawn->makeTMXMap();
        std::vector<MapPoint> rooms;
        EXPECT_TRUE(drawn->readMapFromText(text, "test layout", rooms));
        drawn->populate();
        return drawn;
    }
    static std::vector<engine::Sprite*> spritesNamed(VTLMap* level, const std::string& name) {
        std::vector<engine::Sprite*> found;
        // The result keeps the order of the children, so tests can pick a sprite by its index.
        // Children that aren't sprites are passed over.
        for (const engine::RefPtr<engine::Node>& child : level->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite != nullptr && sprite->getDisplayName() == name) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // A health of 0 makes a summon that is already dead when the players arrive.
    static Monster* summonWithHealth(Player* player, float health) {
        Monster* summon = Monster::create();
        summon->setMaxHealth(5);
        summon->setHealth(health);
        player->addSummon(summon);
        return summon;
    }
};

TEST_F(LevelDressingTest, ChestsStandFarFromTheStairsAndOnlyOnOrdinaryLevels) {
    for (int seed = 1; seed <= 6; ++seed) {
        // Each round has its own fixed seed, so the choices differ between rounds but a failing
        // one can be repeated.
        srand48(seed);
        VTLMap* level = levelFrom(fixture("random-small.map"), 2, 1);
        const std::vector<MapPoint>& chests = level->getTreasures();
        EXPECT_GE(chests.size(), 7u);
        EXPECT_LE(chests.size(), 9u);
        for (MapPoint chest : chests) {
            // The distance must be more than 7, so a chest exactly 7 away from the stairs up
            // fails.
            EXPECT_GT(cheapDistanceBetweenPoints(chest, level->getStairsUpLocation()), 7);
            EXPECT_TRUE(level->getTileAtPoint(chest)->getHasTreasure());
            EXPECT_EQ(level->getChestPicture(chest)->getDisplayName(), "treasure-chest_01.png");
            // Counting each chest in its own list must give 1, which rules out two chests in one
            // cell.
            EXPECT_EQ(std::count(chests.begin(), chests.end(), chest), 1);
        }
    }
    VTLMap::generateRandomMap("GenieBossLevel");
    EXPECT_TRUE(VTLMap::create(4, 1)->getTreasures().empty());

    // The setting is read while the level is created, so it must be switched on first; the
    // tutorial then has its one chest at a fixed cell.
    getGameSettings()->inTutorial = true;
    EXPECT_EQ(VTLMap::create(1, 1)->getTreasures(), std::vector<MapPoint>{MapPoint(21, 20)});
}

TEST_F(LevelDressingTest, EverySecondEvenRoomCellWithoutAChestIsASpawnPoint) {
    VTLMap* level = VTLMap::createForLoading();
    level->setMapSize(30, 30);
    // Only (8, 8) has both coordinates even. (7, 7) and (9, 9) are odd in both, and (10, 9) is odd
    // in one.
    level->chooseSpawnPoints({MapPoint(7, 7), MapPoint(8, 8), MapPoint(9, 9), MapPoint(10, 9)});
    EXPECT_EQ(level->getFreeSpawnPoints(), std::vector<MapPoint>{MapPoint(8, 8)});

    VTLMap* chested = VTLMap::createForLoading();
    chested->setMapSize(30, 30);
    // The chest has to be there before the choice is made: it rules out (8, 8), and (10, 10) is
    // taken instead.
    chested->addTreasure(MapPoint(8, 8));
    chested->chooseSpawnPoints({MapPoint(7, 7), MapPoint(8, 8), MapPoint(9, 9), MapPoint(10, 10)});
    EXPECT_EQ(chested->getFreeSpawnPoints(), std::vector<MapPoint>{MapPoint(10, 10)});

    VTLMap::generateRandomMap("GenieBossLevel");
    VTLMap* genie = VTLMap::create(4, 1);
    ASSERT_FALSE(genie->getFreeSpawnPoints().empty());
    for (MapPoint point : genie->getFreeSpawnPoints()) {
        // In the genie's level the points must lie in the square of 7 x 7 cells from (19, 16) to
        // (25, 22).
        EXPECT_TRUE(point.x >= 19 && point.x <= 25 && point.y >= 16 && point.y <= 22)
            << point.x << "," << point.y;
    }
}

TEST_F(LevelDressingTest, TheShopSellsAFoodFirstAndSkipsWhatItsTableCannotMake) {
    // The rolls stand on both sides of a change where they can: 9 and 10 part the first two foods,
    // 39 and 40 the next two, 69 and 70 the last two.
    const std::pair<int, const char*> foods[] = {
        {1, "Rotten Food"}, {9, "Rotten Food"},       {10, "Drumstick"},
        {39, "Drumstick"},  {40, "Gingerbread Head"}, {55, "Heal Meal"},
        {69, "Heal Meal"},  {70, "Roasted Food"},     {100, "Roasted Food"}};
    for (const auto& [roll, food] : foods) {
        EXPECT_STREQ(VTLMap::shopFoodForRoll(roll), food) << roll;
    }
    srand48(3);
    VTLMap* level = levelFrom(fixture("random-small.map"), 1, 1);
    // One food and five goods from the loot table make six.
    ASSERT_EQ(level->getShopItems()->count(), 6u);
    const std::string first = level->getShopItems()->objectAtIndexAs<SuperItem>(0)->getName();
    EXPECT_NE(std::find_if(std::begin(foods), std::end(foods),
                           [&first](const auto& food) { return first == food.second; }),
              std::end(foods))
        << first;

    resetLootTables();
    // None of the three names can be made into an item, so all five goods drop out with a log line
    // each and only the food is left. The log capture must exist before the level is built.
    readLootTablesFromText("Quabbus\nNo Such Thing|1\nNor This|2\nNor That|3\n");
    engine::LogCapture log;
    EXPECT_EQ(levelFrom(fixture("random-small.map"), 1, 1)->getShopItems()->count(), 1u);
    EXPECT_EQ(log.count("the shop sells one less"), 5);
}

TEST_F(LevelDressingTest, DoorsFaceTheFirstRoomFloorUpRightDownOrLeft) {
    const std::string text =
        "7,3\n"
        "doors\n"
        ".,wall,0,7,0,\n"
        ":,ground-room,1,0,0,\n"
        "D,door,0,6,0,\n"
        "\n"
        ".:.....\n"
        ".D:.:D.\n"
        ".....D.\n";
    // The level is 7 + 12 wide and 3 + 12 high, so the middle row lies at y 15 - 7 - 1 = 7 and its
    // doors at x 7 and 11. The door at (7, 7) has room floor above and to the right, and up wins
    // with no turn. The one at (11, 7) has it only on the left and turns by 270. The one at (11,
    // 6) has none beside it and keeps 0.
    VTLMap* level = drawnLevel(text);
    const engine::Sprite* upAndRight = level->getDoorPicture(MapPoint(7, 7));
    const engine::Sprite* leftOnly = level->getDoorPicture(MapPoint(11, 7));
    const engine::Sprite* noRoom = level->getDoorPicture(MapPoint(11, 6));
    ASSERT_TRUE(upAndRight != nullptr && leftOnly != nullptr && noRoom != nullptr);
    EXPECT_EQ(upAndRight->getRotation(), 0.0f);
    EXPECT_EQ(leftOnly->getRotation(), 270.0f);
    EXPECT_EQ(noRoom->getRotation(), 0.0f);
    EXPECT_EQ(upAndRight->getDisplayName(), "door_01.png");
    EXPECT_EQ(upAndRight->getZOrder(), level->getHeight() + 100);
    const std::vector<engine::Sprite*> frames = spritesNamed(level, "door-overhang-bandithole.png");
    ASSERT_EQ(frames.size(), 3u);
    // The second frame belongs to the door at (11, 7) and must turn with it; its z order puts it
    // well above the door itself.
    EXPECT_EQ(frames[1]->getRotation(), 270.0f);
    EXPECT_EQ(frames[1]->getZOrder(), level->getHeight() + 501);
}

TEST_F(LevelDressingTest, TorchesAndStairFramesAreDimmedOnThirdLevels) {
    const std::string text = fixture("Tutorial.map");
    for (int levelNumber : {1, 3}) {
        VTLMap* level = drawnLevel(text, levelNumber, 1);
        // 191 is about three quarters of the full 255, and it applies equally to red, green and
        // blue, so the tint stays grey.
        const std::uint8_t expected = levelNumber == 3 ? 191 : 255;
        const std::vector<engine::Sprite*> torches = spritesNamed(level, "torches.png");
        const std::vector<engine::Sprite*> stairFrames = spritesNamed(level, "stair-overhangs_01.png");
        ASSERT_EQ(torches.size(), 1u);
        ASSERT_EQ(stairFrames.size(), 2u);
        for (const engine::Sprite* sprite : {torches[0], stairFrames[0], stairFrames[1]}) {
            EXPECT_EQ(sprite->getColor().r, expected);
            EXPECT_EQ(sprite->getColor().g, expected);
            EXPECT_EQ(sprite->getColor().b, expected);
        }
        // The darkness overlay goes with the dimming: level 3 has one and level 1 has none.
        EXPECT_EQ(level->getDarknessOverlay() != nullptr, levelNumber == 3);
    }
}

TEST_F(LevelDressingTest, PlayersArriveBelowTheStairsAndTheirLivingSummonsBesideThem) {
    std::string text = "30,30\narrivals\n.,wall,0,7,0,\n:,ground-room,1,0,0,\n<,stairs-up,0,10,0,\n\n";
    for (int row = 0; row < 30; ++row) {
        // The up stairs stand at (20, 30): layout row 42 - 7 - 30 = 5, column 20 - 6 = 14.
        text +=
            row == 5 ? std::string(14, ':') + "<" + std::string(15, ':') + "\n" : std::string(30, ':') + "\n";
    }
    VTLMap* level = drawnLevel(text);
    ASSERT_EQ(level->getStairsUpLocation(), MapPoint(20, 30));
    // All four start at (1, 1), away from the stairs, so a player who wasn't moved is noticed.
    Player* crusader = playerAt(PlayerClassCrusader, MapPoint(1, 1));
    Player* wizard = playerAt(PlayerClassWizard, MapPoint(1, 1));
    Player* scoundrel = playerAt(PlayerClassScoundrel, MapPoint(1, 1));
    Player* bruiser = playerAt(PlayerClassBruiser, MapPoint(1, 1));
    Monster* first = summonWithHealth(wizard, 5);
    Monster* dead = summonWithHealth(wizard, 0);
    Monster* second = summonWithHealth(scoundrel, 5);
    Monster* third = summonWithHealth(bruiser, 1);
    // The list has one place for each class in this order, with null for a class that isn't
    // playing.
    level->addPlayersToNewMap({crusader, wizard, scoundrel, bruiser});

    EXPECT_EQ(crusader->getMapPoint(), MapPoint(20, 29));
    EXPECT_EQ(wizard->getMapPoint(), MapPoint(21, 29));
    EXPECT_EQ(scoundrel->getMapPoint(), MapPoint(21, 28));
    EXPECT_EQ(bruiser->getMapPoint(), MapPoint(22, 27));
    // The three living summons fill the column left of the stairs, from y 27 up to 29, in the
    // order of their owners. The dead one takes no cell, so the scoundrel's summon directly
    // follows the wizard's first.
    EXPECT_EQ(first->getMapPoint(), MapPoint(19, 27));
    EXPECT_EQ(second->getMapPoint(), MapPoint(19, 28));
    EXPECT_EQ(third->getMapPoint(), MapPoint(19, 29));
    EXPECT_FALSE(wizard->getSummons()->containsObject(dead));
    // Only living summons count as monsters of the level, and the dead one also leaves its owner's
    // list.
    EXPECT_EQ(level->getNumMonsters(), 3);
    EXPECT_EQ(level->actorAtPoint(MapPoint(19, 28)), second);
    EXPECT_EQ(level->getPlayer(PlayerClassBruiser), bruiser);

    // A single player stands right below the stairs.
    VTLMap* alone = drawnLevel(text);
    Player* only = playerAt(PlayerClassBruiser, MapPoint(1, 1));
    alone->addPlayersToNewMap({nullptr, nullptr, nullptr, only});
    // With company the bruiser stands at (22, 27); alone he gets the cell at (20, 29), so the
    // place depends on who else arrives and not on the class alone.
    EXPECT_EQ(only->getMapPoint(), MapPoint(20, 29));
}

TEST_F(LevelDressingTest, MonstersComeOnceUnlessOnlySummonsAreThere) {
    VTLMap::generateRandomMap("GenieBossLevel");
    VTLMap* level = VTLMap::create(4, 1);
    Player* wizard = playerAt(PlayerClassWizard, MapPoint(1, 1));
    Monster* familiar = summonWithHealth(wizard, 5);
    level->addPlayersToNewMap({nullptr, wizard, nullptr, nullptr});
    // The familiar is already counted before any monster is added, which is the case where a plain
    // check for an empty list would leave the level without its genie.
    ASSERT_EQ(level->getNumMonsters(), 1);
    level->addMonsters();
    // Two monsters join the familiar, which keeps index 0. The second call finds more than summons
    // and must add neither monsters nor another tile agent.
    ASSERT_EQ(level->getNumMonsters(), 3);
    EXPECT_EQ(level->getMonsters()->objectAtIndex(0), familiar);
    EXPECT_EQ(level->getMonsters()->objectAtIndexAs<Monster>(1)->getName(), "Genie");
    EXPECT_EQ(level->getTileAgents().size(), 1u);
    level->addMonsters();
    EXPECT_EQ(level->getNumMonsters(), 3);
    EXPECT_EQ(level->getTileAgents().size(), 1u);
}

TEST_F(LevelDressingTest, TheStairsCrumbleOnceOrShowThemselvesCrumbled) {
    VTLMap* level = drawnLevel(fixture("Tutorial.map"));
    // The level has to hang in the running scene, or the director's loop wouldn't reach the
    // actions of its stairs.
    director().getRunningScene()->addChild(level);
    engine::Sprite* stairs = level->getUpStairsOverhang();
    EXPECT_EQ(stairs->getDisplayName(), "map-overhangs_02.png");
    level->crumbleStairs();
    // A hundred steps of 0.01 make one second, enough for the crumble to reach its last frame and
    // for its action to end.
    for (int frame = 0; frame < 100; ++frame) {
        director().mainLoop(0.01f);
    }
    EXPECT_EQ(stairs->getDisplayName(), "map-overhangs_23.png");
    EXPECT_EQ(stairs->numberOfRunningActions(), 0u);

    VTLMap* restored = drawnLevel(fixture("Tutorial.map"));
    // A restored level shows the last frame at once, without an action and without being in a
    // scene.
    restored->setStairsCrumbled();
    EXPECT_EQ(restored->getUpStairsOverhang()->getDisplayName(), "map-overhangs_23.png");
    EXPECT_EQ(restored->getUpStairsOverhang()->numberOfRunningActions(), 0u);

    // The dungeon has no crumble in these fixtures: one line, and the stairs stay as they are.
    engine::LogCapture log;
    VTLMap* dungeon = drawnLevel(fixture("Tutorial.map"), 1, 2);
    dungeon->crumbleStairs();
    dungeon->setStairsCrumbled();
    // Both calls look for the missing animation, yet the line may appear only once. The capture is
    // made before the level so that a line logged while drawing would count too.
    EXPECT_EQ(log.count("no animation stair-crumble for the up stairs"), 1);
    EXPECT_EQ(dungeon->getUpStairsOverhang()->getDisplayName(), "map-overhangs_10.png");
}

}  // namespace

/*
 * Takes a level through VTLMapArchiver and checks what comes back, what is refused and what is
 * left on disk. The fixture builds a small level holding one player and one monster, and
 * saveAndRestore writes it, destroys the shared map and loads it again. The refusal tests spoil
 * either the live level before saving or the saved text afterwards, then expect no level, a logged
 * cause and the same bytes under a name ending in .bad. Loading also needs the layout file beside
 * the run, so a run cannot be restored from its own file alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "LayoutTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/Random.h"
#include "svn/items/SuperItem.h"
#include "svn/world/FireTile.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMapArchiver.h"

namespace {

// The small random layout with a second door in the wall between its rooms.
const MapPoint kLeftDoor(8, 13);
// In the patched wall row the original D sits at index 6 and the added one at index 2, four cells
// apart, which matches x 12 here and x 8 for the left door.
const MapPoint kRightDoor(12, 13);
const MapPoint kPlayerCell(11, 10);
const MapPoint kMonsterCell(15, 8);

class RunSaveTest : public LayoutLevelTest {
protected:
    void SetUp() override {
        LayoutLevelTest::SetUp();
        // Seeding before the level is built makes later draws, such as the spawn points, repeat
        // from run to run.
        srand48(5);
        layout = fixture("random-small.map");
        // Both strings are 14 characters long, so the row keeps its width. The search has to
        // succeed, because replace throws std::out_of_range when it is given npos.
        layout.replace(layout.find("......D......."), 14, "..D...D.......");
        level = levelFrom(layout, 1, 1);
        player = playerAt(PlayerClassCrusader, kPlayerCell);
        level->setPlayer(player);
        monster = Monster::create();
        monster->setName("Rat");
        monster->setMaxHealth(4);
        monster->setHealth(4);
        // The cell must be set before spawning, since the monster is placed on the tile of its own
        // map point.
        monster->setMapPoint(kMonsterCell);
        level->spawnNewMonster(monster);
    }

    VTLMap* saveAndRestore() {
        // EXPECT is used because a failed ASSERT returns without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_TRUE(VTLMapArchiver::saveMap());
        VTLMap::destroySharedMap();
        // The old map is gone by now, so the member is cleared before the new level is returned.
        level = nullptr;
        return VTLMapArchiver::loadMap();
    }

    std::string layout;
    VTLMap* level = nullptr;
    Player* player = nullptr;
    Monster* monster = nullptr;
};

TEST_F(RunSaveTest, ARunIsAFileOfMoreThanFortyNineBytes) {
    EXPECT_FALSE(VTLMap::saveDataExists());
    // The limit is strict: 49 bytes do not count as a run, while 50 do, whatever they contain.
    write(VTLMap::kRunSaveFile, std::string(49, 'x'));
    EXPECT_FALSE(VTLMap::saveDataExists());
    write(VTLMap::kRunSaveFile, std::string(50, 'x'));
    EXPECT_TRUE(VTLMap::saveDataExists());
    VTLMap::deleteMapFile();
    // An absent file reads as "<missing>", as the last check here shows, so the empty string means
    // that deleting leaves an empty file behind.
    EXPECT_EQ(readWritten(VTLMap::kRunSaveFile), "");
    EXPECT_FALSE(VTLMap::saveDataExists());
    // An empty run gives no level either, but it is not kept aside as a broken one would be.
    EXPECT_EQ(VTLMapArchiver::loadMap(), nullptr);
    EXPECT_EQ(readWritten(std::string(VTLMap::kRunSaveFile) + ".bad"), "<missing>");
}

TEST_F(RunSaveTest, ARestoredLevelIsTheSavedOne) {
    level->openDoorAtLocation(kLeftDoor);
    level->openDoorAtLocation(kRightDoor);
    // Opened and closed again, this door must come back closed, which leaves the left door alone
    // in the restored list of open doors.
    level->closeDoorAtLocation(kRightDoor);
    // The two ends of the list serve as the opened and the untouched chest, so the layout must
    // hold at least two chests.
    const MapPoint openedChest = level->getTreasures().front();
    const MapPoint closedChest = level->getTreasures().back();
    level->openTreasureAtLocation(openedChest);
    monster->setDirection(DirectionUp);
    monster->setTint(255, 0, 0, 255);
    FireTile* fire = FireTile::create();
    fire->setInitialMapPoint(MapPoint(9, 9));
    level->addTileAgent(fire);
    // One turn takes the fire from six turns to five. A restore that started it afresh would show
    // 6 instead.
    level->updateTileAgents();
    ASSERT_EQ(fire->getDuration(), 5);
    ASSERT_TRUE(level->addItem(itemWithName("Dagger", true), MapPoint(8, 8)));
    SuperItem* sword = itemWithName("Sword", false);
    ASSERT_EQ(sword->getEquipBuffs()->count(), 2u);
    player->getInventory()->addObject(sword);
    // An empty string means that the item was put on.
    ASSERT_EQ(player->changeEquipItem(sword, ItemSlotAutomatic, false), "");
    // The count is taken before two points are drawn, and the restored level is expected to have
    // this full count.
    const std::size_t spawnPoints = level->getFreeSpawnPoints().size();
    level->randomSpawnPoint();
    level->randomSpawnPoint();

    VTLMap* restored = saveAndRestore();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(VTLMap::getSharedMap(), restored);
    EXPECT_EQ(restored->getArchiveId(), -1);

    EXPECT_EQ(restored->getOpenDoors(), std::vector<MapPoint>{kLeftDoor});
    EXPECT_TRUE(restored->getTileAtPoint(kLeftDoor)->getTraversable());
    EXPECT_EQ(restored->getDoorPicture(kLeftDoor)->getDisplayName(), "door_02.png");
    EXPECT_TRUE(restored->isClosedDoorAtLocation(kRightDoor));
    EXPECT_FALSE(restored->getTileAtPoint(kRightDoor)->getTraversable());

    EXPECT_FALSE(restored->isTreasureAtLocation(openedChest));
    EXPECT_FALSE(restored->getTileAtPoint(openedChest)->getHasTreasure());
    EXPECT_TRUE(restored->isTreasureAtLocation(closedChest));
    EXPECT_FALSE(restored->getTileAtPoint(closedChest)->canActorEnterTile());
    EXPECT_EQ(restored->getChestPicture(closedChest)->getDisplayName(), "treasure-chest_01.png");

    ASSERT_EQ(restored->getNumMonsters(), 1);
    auto* rat = restored->getMonsters()->objectAtIndexAs<Monster>(0);
    EXPECT_NE(rat, monster);
    EXPECT_EQ(rat->getDirection(), DirectionUp);
    EXPECT_EQ(rat->getTintR(), 255);
    EXPECT_EQ(rat->getTintG(), 0);
    EXPECT_EQ(rat->getTintB(), 0);
    EXPECT_EQ(restored->actorAtPoint(kMonsterCell), rat);
    EXPECT_EQ(rat->getParent(), restored);

    ASSERT_EQ(restored->getTileAgents().size(), 1u);
    EXPECT_EQ(restored->getTileAgents()[0]->getDuration(), 5);
    EXPECT_EQ(restored->getTileAgents()[0]->getMapPoint(), MapPoint(9, 9));
    ASSERT_NE(restored->getTileAtPoint(MapPoint(8, 8))->getItem(), nullptr);
    EXPECT_EQ(restored->getTileAtPoint(MapPoint(8, 8))->getItem()->getName(), "Dagger");
    EXPECT_EQ(restored->getFreeSpawnPoints().size(), spawnPoints);
    EXPECT_EQ(restored->getShopItems()->count(), 6u);

    Player* crusader = restored->getPlayer(PlayerClassCrusader);
    ASSERT_NE(crusader, nullptr);
    EXPECT_EQ(restored->actorAtPoint(kPlayerCell), crusader);
    SuperItem* worn = crusader->getWeapon();
    ASSERT_EQ(worn->getName(), "Sword");
    ASSERT_EQ(worn->getEquipBuffs()->count(), 2u);
    LevelMessageTap* tap = LevelMessageTap::create({MessageTypeBuffModelUnapplied});
    // Registering just before the sword comes off keeps earlier messages out, so the two messages
    // match its two buffs. The pointer check that follows shows that the worn sword's buff and the
    // applied one were restored as a single object, not as two equal copies.
    tap->registerForMessages();
    crusader->unequipItem(worn, -1);
    ASSERT_EQ(tap->messages.size(), 2u);
    EXPECT_EQ(tap->messages[0]->objectForArg(MessageArgBuff), worn->getEquipBuffs()->objectAtIndex(0));
}

TEST_F(RunSaveTest, SavingAgainGivesTheSameBytes) {
    // Two saves of the same live level must match, so saving may not alter anything it writes. The
    // later save of the restored level must match too, so loading may not lose or reorder
    // anything.
    ASSERT_TRUE(VTLMapArchiver::saveMap());
    const std::string first = readWritten(VTLMap::kRunSaveFile);
    ASSERT_TRUE(VTLMapArchiver::saveMap());
    EXPECT_EQ(readWritten(VTLMap::kRunSaveFile), first);
    ASSERT_NE(first.find("#tL:{\n##::"), std::string::npos);

    VTLMap* restored = saveAndRestore();
    ASSERT_NE(restored, nullptr);
    ASSERT_TRUE(VTLMapArchiver::saveMap());
    EXPECT_EQ(readWritten(VTLMap::kRunSaveFile), first);
}

// One way to spoil a run. Each table entry sets just one of the two functions and leaves the other
// null, so the test checks each before calling it.
struct BadRun {
    // Becomes the end of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* cause;
    // Spoils the level before it is saved, or the saved bytes after.
    std::function<void(VTLMap*, Player*)> spoilLevel;
    std::function<std::string(const std::string&)> spoilBytes;
};

std::string replacedFirst(const std::string& text, const std::string& pattern, const std::string& with) {
    // Without a match the text comes back unchanged. The run would then load, and the case would
    // fail on its null check.
    return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
}

const BadRun kBadRuns[] = {
    {"SettingsFile", "could not be restored", nullptr,
     [](const std::string&) {
         // The saved text is ignored: this is a well-formed archive whose root is a settings
         // object instead of a level.
         ArchiveWriter writer;
         return writer.buildArchiveText(GameSettings::create());
     }},
    {"WidthOneOff", "saved 27 x 24 cells large", nullptr,
     [](const std::string& text) { return replacedFirst(text, "#width:26\n", "#width:27\n"); }},
    {"TileFarOff", "a saved tile at (500,", nullptr,
     [](const std::string& text) { return replacedFirst(text, "#tileLocX:[0-9]+\n", "#tileLocX:500\n"); }},
    {"TwoTilesOnOneCell", "two saved tiles lie on (11, 10)", nullptr,
     [](const std::string& text) {
         // Every saved tile is moved to x 11 and y 10, so the second one read collides with the
         // first.
         return std::regex_replace(
             std::regex_replace(text, std::regex("#tileLocX:[0-9]+\n"), "#tileLocX:11\n"),
             std::regex("#tileLocY:[0-9]+\n"), "#tileLocY:10\n");
     }},
    {"PlayerOffTheLevel", "at (-3, 9) lies off the level",
     [](VTLMap*, Player* player) { player->setMapPoint(MapPoint(-3, 9)); }, nullptr},
    {"DoorInAWall", "the door at (1, 1) is no door of its layout",
     [](VTLMap* level, Player*) { level->addClosedDoor(MapPoint(1, 1)); }, nullptr},
    {"WorldSeven", "world 7, level 1 is no level", nullptr,
     [](const std::string& text) { return replacedFirst(text, "#wN:1\n", "#wN:7\n"); }},
    {"NoLivingPlayer", "no player is alive", [](VTLMap*, Player* player) { player->setHealth(0.0f); },
     nullptr},
};

class BadRunTest : public RunSaveTest, public testing::WithParamInterface<BadRun> {};

TEST_P(BadRunTest, GivesNoLevelAndKeepsTheFileAside) {
    const BadRun& bad = GetParam();
    if (bad.spoilLevel) {
        bad.spoilLevel(level, player);
    }
    // Saving must succeed even for a spoiled level, because it is loading that refuses it.
    ASSERT_TRUE(VTLMapArchiver::saveMap());
    std::string bytes = readWritten(VTLMap::kRunSaveFile);
    if (bad.spoilBytes) {
        bytes = bad.spoilBytes(bytes);
        write(VTLMap::kRunSaveFile, bytes);
    }
    // With no shared map left, the null check after loading shows that a refused run leaves no
    // half-built level installed.
    VTLMap::destroySharedMap();
    // Capturing starts after the save, so the cause found in the log comes from loading.
    engine::LogCapture log;
    EXPECT_EQ(VTLMapArchiver::loadMap(), nullptr);
    EXPECT_TRUE(log.contains(bad.cause)) << bad.name;
    EXPECT_EQ(VTLMap::getSharedMap(), nullptr);
    EXPECT_EQ(readWritten(std::string(VTLMap::kRunSaveFile) + ".bad"), bytes);
    EXPECT_FALSE(VTLMap::saveDataExists());
    // A refused run must not block a new one: a fresh layout and level can still be made.
    VTLMap::generateRandomMap("");
    EXPECT_NE(VTLMap::create(1, 1), nullptr);
}

std::string badRunName(const testing::TestParamInfo<BadRun>& tested) {
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryCause, BadRunTest, testing::ValuesIn(kBadRuns), badRunName);

TEST_F(RunSaveTest, ARunWithoutItsLayoutIsRefused) {
    ASSERT_TRUE(VTLMapArchiver::saveMap());
    const std::string bytes = readWritten(VTLMap::kRunSaveFile);
    // The empty string stands for no layout file at all; the other text is a file with a size line
    // but no usable rows.
    for (const char* layoutText : {"", "26,20\nnot this level\n"}) {
        VTLMap::destroySharedMap();
        // Each refused load moves the run aside, so the bytes are written again on every pass.
        write(VTLMap::kRunSaveFile, bytes);
        removeWritten(VTLMap::kLayoutFile);
        if (*layoutText != '\0') {
            write(VTLMap::kLayoutFile, layoutText);
        }
        engine::LogCapture log;
        EXPECT_EQ(VTLMapArchiver::loadMap(), nullptr);
        EXPECT_EQ(log.count("its layout \"randomDungeon.map\" is missing or broken"), 1);
        EXPECT_EQ(readWritten(std::string(VTLMap::kRunSaveFile) + ".bad"), bytes);
    }
}

}  // namespace

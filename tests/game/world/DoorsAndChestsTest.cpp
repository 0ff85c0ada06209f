/*
 * Checks how the map opens and closes doors and opens treasure chests, including the pictures,
 * sounds, messages and items that go with them. The fixture puts the map into a running scene,
 * points the item and loot data at the level fixtures, records audio calls and taps two kinds of
 * message. A door or chest is put together by hand from its map entry, its tile state and its
 * picture, because the map keeps these apart. Tests then call the map and read the results from
 * the tiles, the sprites, the recorded sounds and the tapped messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/String.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/LootTables.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/GameSettings.h"

namespace {

// The level in a running scene, with the door and chest frames, the level's item fixtures (a "Wand", a
// "Sword" in the Dungeon's treasure, "Arrow"s in Hell's, an unknown item in the Bandit Hole's) and a
// recording audio device.
class DoorsAndChestsTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The resource root has to be set before the two resets, so that items and loot tables are
        // read from the level fixtures and not from the folder used before.
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/level");
        resetItemDict();
        resetLootTables();
        engine::Texture* sheet = engine::Texture::createWithSize("door-treasure.png", engine::Size(160, 40));
        const char* frames[] = {"door_01.png", "door_02.png", "treasure-chest_01.png",
                                "treasure-chest_02.png"};
        for (int index = 0; index < 4; ++index) {
            // Each frame is 40 points wide, so index 3 starts at 120 and ends at the sheet's width
            // of 160. The order of the names decides which part each one gets.
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(sheet, engine::Rect(40.0f * index, 0, 40, 40)), frames[index]);
        }
        director().runWithScene(engine::Scene::create());
        director().mainLoop(0.0f);
        director().getRunningScene()->addChild(map.get());
        engine::AudioEngine::getInstance().setDevice(&audio);
        getGameSettings()->inTutorial = false;
        listener = tap({MessageTypeItemDropped, MessageTypeLogRequested});
    }
    void TearDown() override {
        getGameSettings()->inTutorial = false;
        // The audio engine holds a pointer to a member of this fixture, so the device is taken
        // away before the fixture is destroyed.
        engine::AudioEngine::getInstance().setDevice(nullptr);
        resetLootTables();
        resetItemDict();
        LevelTest::TearDown();
        director().mainLoop(0.0f);
        director().end();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    void advance(float seconds) {
        // The frame count is rounded to the nearest whole number: 0.49 seconds gives 49 frames of
        // 0.01. Plain truncation could lose a frame when the product falls just short.
        for (int frame = 0; frame < static_cast<int>(seconds * 100.0f + 0.5f); ++frame) {
            director().mainLoop(0.01f);
        }
    }
    // Adds the sprite to the map at the cell's centre but does not tie it to a door or chest; the
    // caller must register it with setDoorPicture() or setChestPicture().
    engine::Sprite* picture(const char* frame, MapPoint cell, int z) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        sprite->setPosition(VTLMap::centerOfPoint(cell));
        map->addChild(sprite, z);
        return sprite;
    }
    // A complete chest needs the map's treasure entry, the tile's flag and a registered picture.
    // Opening clears the first two and changes the third.
    engine::Sprite* chestAt(MapPoint cell) {
        map->addTreasure(cell);
        map->getTileAtPoint(cell)->setHasTreasure(true);
        engine::Sprite* sprite = picture("treasure-chest_01.png", cell, VTLMap::kTemplateZ + 1);
        map->setChestPicture(cell, sprite);
        return sprite;
    }
    int soundsNamed(const std::string& name) const {
        int played = 0;
        for (const engine::AudioCall& call : audio.calls()) {
            played += call.name == "playEffect" && call.fileName() == name ? 1 : 0;
        }
        return played;
    }
    // Gives the item of the first drop message, or null if there is none. A test that opens a
    // second chest has to clear the messages first, or it sees the old item again.
    SuperItem* droppedItem() const {
        for (const auto& message : listener->messages) {
            if (message->getType() == MessageTypeItemDropped) {
                return dynamic_cast<SuperItem*>(message->objectForArg(MessageArgItem));
            }
        }
        return nullptr;
    }
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& message : listener->messages) {
            if (message->getType() == MessageTypeLogRequested) {
                lines.push_back(
                    static_cast<engine::String*>(message->objectForArg(MessageArgText))->getCString());
            }
        }
        return lines;
    }

    engine::RecordingAudioDevice audio;
    LevelMessageTap* listener = nullptr;
};

// The bat is set to fly and stands next to the door, so being refused shows that a closed door
// also stops flying actors.
TEST_F(DoorsAndChestsTest, ClosedDoorsBlockEveryActorAndOpenDoorsShowTheOpenPicture) {
    const MapPoint door(5, 5);
    map->addClosedDoor(door);
    map->getTileAtPoint(door)->setTraversable(false);
    engine::Sprite* sprite = picture("door_01.png", door, map->getHeight() + 100);
    map->setDoorPicture(door, sprite);
    TestActor* bat = actorOnMap("Bat", MapPoint(5, 4));
    bat->setFlying(true);
    EXPECT_TRUE(map->isClosedDoorAtLocation(door));
    EXPECT_FALSE(map->canActorMoveToPoint(bat, door));

    map->openDoorAtLocation(door);
    EXPECT_FALSE(map->isClosedDoorAtLocation(door));
    EXPECT_EQ(map->getOpenDoors(), std::vector<MapPoint>{door});
    EXPECT_TRUE(map->canActorMoveToPoint(bat, door));
    EXPECT_EQ(sprite->getDisplayName(), "door_02.png");
    // Opening lowers the picture to just above the template layer, and closing raises it to 200
    // above that layer.
    EXPECT_EQ(sprite->getZOrder(), VTLMap::kTemplateZ + 1);

    // Opening an open door changes no list but still shows it open and passable.
    map->getTileAtPoint(door)->setTraversable(false);
    sprite->setDisplayFrame(engine::SpriteFrameCache::getInstance().spriteFrameByName("door_01.png"));
    map->openDoorAtLocation(door);
    EXPECT_EQ(map->getOpenDoors(), std::vector<MapPoint>{door});
    EXPECT_TRUE(map->getClosedDoors().empty());
    EXPECT_TRUE(map->getTileAtPoint(door)->getTraversable());
    EXPECT_EQ(sprite->getDisplayName(), "door_02.png");

    map->closeDoorAtLocation(door);
    EXPECT_TRUE(map->isClosedDoorAtLocation(door));
    EXPECT_TRUE(map->getOpenDoors().empty());
    EXPECT_FALSE(map->canActorMoveToPoint(bat, door));
    EXPECT_EQ(sprite->getDisplayName(), "door_01.png");
    EXPECT_EQ(sprite->getZOrder(), VTLMap::kTemplateZ + 200);

    // Without a picture only the lists change.
    const MapPoint bare(8, 8);
    map->addClosedDoor(bare);
    map->getTileAtPoint(bare)->setTraversable(false);
    map->openDoorAtLocation(bare);
    EXPECT_FALSE(map->isClosedDoorAtLocation(bare));
    // With no picture registered, the door moves between the lists but its tile stays blocked, so
    // code that opens such a door cannot count on a free cell.
    EXPECT_FALSE(map->getTileAtPoint(bare)->getTraversable());
}

TEST_F(DoorsAndChestsTest, AChestOpensWithItsSoundLineAndItemThenItsPictureFades) {
    // World 2 draws from the Dungeon's treasure, which holds the sword in these fixtures.
    map->setWorldNum(2);
    const MapPoint cell(7, 7);
    engine::Sprite* sprite = chestAt(cell);
    EXPECT_FALSE(map->getTileAtPoint(cell)->canActorEnterTile());

    map->openTreasureAtLocation(cell);
    EXPECT_EQ(soundsNamed("treasure-open.wav"), 1);
    SuperItem* item = droppedItem();
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getName().find("Sword"), std::string::npos) << item->getName();
    EXPECT_EQ(item->getMapPoint(), cell);
    EXPECT_EQ(logLines(), std::vector<std::string>{"Found " + item->getDisplayName() + " in chest."});
    // The order matters as well: the log line is sent before the item drops.
    EXPECT_EQ(listener->types(), (std::vector<int>{MessageTypeLogRequested, MessageTypeItemDropped}));
    EXPECT_FALSE(map->isTreasureAtLocation(cell));
    EXPECT_TRUE(map->getTileAtPoint(cell)->getTraversable());
    EXPECT_FALSE(map->getTileAtPoint(cell)->getHasTreasure());
    EXPECT_EQ(sprite->getDisplayName(), "treasure-chest_02.png");

    // The open chest stays opaque through 0.49 seconds, is partly faded at 0.69 and is hidden by
    // 0.91. The tile is already free and the treasure entry gone by then, so the fade is only for
    // show.
    advance(0.49f);
    EXPECT_EQ(sprite->getOpacity(), 255);
    advance(0.2f);
    EXPECT_LT(sprite->getOpacity(), 255);
    EXPECT_TRUE(sprite->isVisible());
    advance(0.22f);
    EXPECT_FALSE(sprite->isVisible());
}

TEST_F(DoorsAndChestsTest, TreasureTablesFollowTheWorldAndTheTutorialGivesAWand) {
    // World 5 draws from Hell's treasure, where the fixtures have arrows.
    map->setWorldNum(5);
    chestAt(MapPoint(7, 7));
    map->openTreasureAtLocation(MapPoint(7, 7));
    ASSERT_NE(droppedItem(), nullptr);
    EXPECT_NE(droppedItem()->getName().find("Arrow"), std::string::npos);

    listener->messages.clear();
    audio.clearCalls();
    // The world number is still 5, so getting a wand shows that the tutorial overrides the loot
    // table. A tutorial chest also makes no sound and writes no log line.
    getGameSettings()->inTutorial = true;
    chestAt(MapPoint(9, 9));
    map->openTreasureAtLocation(MapPoint(9, 9));
    ASSERT_NE(droppedItem(), nullptr);
    EXPECT_NE(droppedItem()->getName().find("Wand"), std::string::npos);
    EXPECT_EQ(soundsNamed("treasure-open.wav"), 0);
    EXPECT_TRUE(logLines().empty());
}

TEST_F(DoorsAndChestsTest, AChestWithoutAnItemStillOpensButDropsAndSaysNothing) {
    engine::LogCapture log;
    // The Bandit Hole's table names an item that the catalogue does not know, so no item can be
    // made. The chest still opens and frees its cell, or it would block the way for good.
    map->setWorldNum(1);
    chestAt(MapPoint(7, 7));
    map->openTreasureAtLocation(MapPoint(7, 7));
    EXPECT_TRUE(listener->messages.empty());
    EXPECT_EQ(log.count("found nothing in Treasure-BanditHole"), 1);
    EXPECT_TRUE(map->getTileAtPoint(MapPoint(7, 7))->canActorEnterTile());

    // A tutorial without a "Wand" in its catalogue.
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
    // The catalogue must be reset after the root changes; otherwise the wand read from the level
    // fixtures would still be found.
    resetItemDict();
    getGameSettings()->inTutorial = true;
    chestAt(MapPoint(9, 9));
    map->openTreasureAtLocation(MapPoint(9, 9));
    EXPECT_TRUE(listener->messages.empty());
    EXPECT_EQ(log.count("has no Wand"), 1);
    EXPECT_FALSE(map->isTreasureAtLocation(MapPoint(9, 9)));

    // A chest cell without a picture is left alone.
    map->addTreasure(MapPoint(3, 3));
    map->openTreasureAtLocation(MapPoint(3, 3));
    EXPECT_TRUE(map->isTreasureAtLocation(MapPoint(3, 3)));
}

}  // namespace

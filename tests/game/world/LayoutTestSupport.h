/*
 * Sets up and clears the shared state that a real level needs, and gives tests short ways to make
 * players, read and write files and build levels. Much of that state lives in singletons: the
 * object factory, the message router, the settings, the item and loot tables, the frame cache and
 * the director. SetUp therefore brings each test to a known start after the base class has run,
 * and TearDown undoes it around the base class's own clearing. Files written by a test go to the
 * writable path, apart from the fixtures.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "LevelTestSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/LootTables.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"

// Levels built from the layout fixtures: the layouts, templates, items, loot tables and the stairs'
// crumble (bandit hole only) in tests/fixtures/layouts; the frames the dressing shows in the sprite-frame
// cache; no run save or written layout left from an earlier test; a running scene for the actions.
class LayoutLevelTest : public WorldTest {
protected:
    void SetUp() override {
        // The base class comes first, because the lines below replace parts of what it sets up,
        // such as the type registered for the test actor.
        WorldTest::SetUp();
        // Monsters restore as monsters here, not as the test actor.
        ObjectFactory::getInstance().unregisterType(TestActor::kType);
        ObjectFactory::getInstance().registerEngineType<Monster>(TestActor::kType, "Monster");
        registerWorldSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerLoopSerializeableTypes();
        VTLMessageRouter::sharedMessageController()->clear();
        // Set before the tables are reset and the frames are added, so that what is read from here
        // on comes from the layout fixtures.
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/layouts");
        resetItemDict();
        resetLootTables();
        addFrames();
        getGameSettings()->inTutorial = false;
        removeWritten(VTLMap::kRunSaveFile);
        removeWritten(VTLMap::kLayoutFile);
        removeWritten(std::string(VTLMap::kRunSaveFile) + ".bad");
        director().runWithScene(engine::Scene::create());
        // A turn of the loop with no time passing comes after the scene is handed over, before the
        // test body begins.
        director().mainLoop(0.0f);
    }
    void TearDown() override {
        getGameSettings()->inTutorial = false;
        VTLMessageRouter::sharedMessageController()->clear();
        // The shared map goes while the base class's state is still there; the director is given a
        // last turn and ended after that.
        VTLMap::destroySharedMap();
        resetLootTables();
        resetItemDict();
        WorldTest::TearDown();
        director().mainLoop(0.0f);
        director().end();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }

    static std::string fixture(const std::string& name) {
        std::ifstream file(std::string(VTL_FIXTURES_DIR "/layouts/") + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static std::string writablePath(const std::string& name) {
        return engine::FileUtils::getInstance().getWritablePath() + name;
    }
    // The placeholder lets a test tell an absent file from an empty one.
    static std::string readWritten(const std::string& name) {
        return engine::FileUtils::getInstance().getFileData(writablePath(name)).value_or("<missing>");
    }
    static void write(const std::string& name, const std::string& bytes) {
        // A fatal assertion leaves only this function. The caller carries on, so a level may then
        // be built from whatever layout file is there.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomically(writablePath(name), bytes));
    }
    static void removeWritten(const std::string& name) {
        // With an error code the removal doesn't throw, and a file that was never written is no
        // error.
        std::error_code ignored;
        std::filesystem::remove_all(writablePath(name), ignored);
    }
    // Health defaults to the maximum of 10; a test passes less for a wounded player.
    static Player* playerAt(PlayerClass playerClass, MapPoint origin, float health = 10.0f) {
        Player* player = Player::create();
        player->setPlayerClass(playerClass);
        player->setMaxHealth(10);
        player->setHealth(health);
        player->setMapPoint(origin);
        return player;
    }
    // A new level built from a layout text, as the game builds one after choosing its layout.
    static VTLMap* levelFrom(const std::string& layout, int level, int world) {
        // VTLMap::create gets only the two numbers, so the layout has to be in its file before the
        // call.
        write(VTLMap::kLayoutFile, layout);
        return VTLMap::create(level, world);
    }

private:
    static void addFrames() {
        engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
        engine::Texture* overhangs =
            engine::Texture::createWithSize("map-overhangs.png", engine::Size(960, 40));
        // The names run from 01 to 23 with two digits, and each rectangle starts at 40 times its
        // number. Number 23 covers 920 to 960, exactly the end of the 960-wide texture; the first
        // 40 points belong to no frame.
        for (int index = 1; index <= 23; ++index) {
            char name[32];
            std::snprintf(name, sizeof(name), "map-overhangs_%02d.png", index);
            cache.addSpriteFrame(engine::SpriteFrame::create(
                                     overhangs, engine::Rect(40.0f * static_cast<float>(index), 0, 40, 40)),
                                 name);
        }
        engine::Texture* doors = engine::Texture::createWithSize("door-treasure.png", engine::Size(320, 40));
        const char* doorFrames[] = {"door_01.png",
                                    "door_02.png",
                                    "treasure-chest_01.png",
                                    "treasure-chest_02.png",
                                    "stair-overhangs_01.png",
                                    "stair-overhangs_02.png",
                                    "stair-overhangs_03.png",
                                    "door-overhang-bandithole.png"};
        // The count must match the list of names; eight frames of 40 fill the 320-wide texture.
        for (int index = 0; index < 8; ++index) {
            cache.addSpriteFrame(engine::SpriteFrame::create(
                                     doors, engine::Rect(40.0f * static_cast<float>(index), 0, 40, 40)),
                                 doorFrames[index]);
        }
    }
};

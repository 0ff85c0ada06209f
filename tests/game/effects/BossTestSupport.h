/*
 * Stages a boss fight without a running game, steps it by posted messages and short frames, and
 * lets a test read back what the scripts did. openArena writes the layout, creates the level and
 * ends in registerControllers; from then on the message router links the actors' controllers, the
 * monster side and the recorder. Settings, router and shared map outlive a test object, so SetUp
 * and TearDown reset them around it. saveAndRestore swaps the level for one read from disk and
 * runs registerControllers again.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "support/TurnTestSupport.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLMapArchiver.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace boss_test {

using turn_test::advance;
using turn_test::Recorder;
using turn_test::testClock;

constexpr float kFrame = 1.0f / 30.0f;

// The part of the level's monster side the boss scripts meet: a monster announced with 34 is put on
// the level and gets a registered controller, a corpse that decays (36) leaves the level, and every
// turn end (32) lets the tile agents act.
class MonsterSide : public VTLController {
public:
    // The new object belongs to the autorelease pool, so a caller that needs it past the next
    // drain must hold a RefPtr, as the fixture does with side.
    static MonsterSide* create() {
        auto* side = new MonsterSide();
        side->autorelease();
        return side;
    }
    void initializeDefaultRegistry() override {
        addMessageTypeToRegistry(MessageTypeAgentSpawned);
        addMessageTypeToRegistry(MessageTypeActorDecayed);
        addMessageTypeToRegistry(MessageTypeTurnEnded);
    }
    // The actor may be missing or of another class, and the cast then gives null: spawn and decay
    // do nothing, while a turn end, which endTurn posts without an actor, still reaches the map.
    void updateWithMessage(VTLMessage* message) override {
        VTLMap* map = VTLMap::getSharedMap();
        auto* monster = dynamic_cast<Monster*>(message->objectForArg(MessageArgActor));
        if (map == nullptr) {
            return;
        }
        switch (message->getType()) {
            case MessageTypeAgentSpawned:
                if (monster != nullptr) {
                    map->spawnNewMonster(monster);
                    ActorController* controller = ActorController::create(monster);
                    controller->registerForMessages();
                    controllers.emplace_back(controller);
                }
                break;
            case MessageTypeActorDecayed:
                if (monster != nullptr) {
                    monster->removeFromParentAndCleanup(true);
                }
                break;
            case MessageTypeTurnEnded:
                map->updateTileAgents();
                break;
            default:
                break;
        }
    }

    // Keeps a reference to the controller of each monster spawned during the fight. Entries stay
    // after the monster decays, so controllerOf can still find them; registerControllers starts
    // over with a new MonsterSide.
    std::vector<engine::RefPtr<ActorController>> controllers;
};

// A boss arena built as the game builds level 4 of its world: the fixture layout of
// tests/fixtures/bosses, the arena's cast from the loader with the fixture definitions (frail bosses
// marked "Boss", plain melee), one Crusader, a registered controller for the player and for every
// monster in list order (so the boss's script comes through the restore path), the monster side and
// a recorder of the scripts' messages last. Frames step at 1/30 s; every sound asked for is kept.
class BossArenaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Controllers left registered by an earlier test would otherwise hear this test's messages
        // too.
        VTLMessageRouter::sharedMessageController()->clear();
        registerCoreSerializeableTypes();
        registerWorldSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerLoopSerializeableTypes();
        registerItemsSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        // The resource root is set before the item dictionary is filled, so files looked up under
        // it come from the boss fixtures.
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/bosses");
        resetItemDict();
        initItemDict();
        addFrames();
        GameSettings* settings = getGameSettings();
        settings->noAnimationToggled = false;
        settings->inTutorial = false;
        settings->difficulty = 0;
        settings->killedSatan = false;
        settings->currentRun.killedSatan = false;
        removeWritten(VTLMap::kRunSaveFile);
        removeWritten(VTLMap::kLayoutFile);
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(engine::Scene::create());
        // openArena adds its map to the running scene, so a scene must be in place by now; the
        // pass of zero seconds runs the director once without moving time.
        director.mainLoop(0.0f);
        testClock() = 0.0;
        audio.clearCalls();
        engine::AudioEngine::getInstance().setDevice(&audio);
        // A fixed seed makes the drand48 family give the same numbers in each test, so choices
        // drawn from it repeat.
        srand48(7);
    }

    void TearDown() override {
        // The engine must let go of the device first, because audio is a member of the fixture and
        // is destroyed with it.
        engine::AudioEngine::getInstance().setDevice(nullptr);
        VTLMessageRouter::sharedMessageController()->clear();
        recorder = nullptr;
        side = nullptr;
        controllers.clear();
        player = nullptr;
        VTLMap::destroySharedMap();
        resetItemDict();
        engine::Director::getInstance().end();
        // Drained after the references and the map are dropped, so autoreleased objects of this
        // test do not linger into the next.
        engine::AutoreleasePool::getInstance().drain();
    }

    // Level 4 of the world on its arena, the player at the cell, everything registered.
    VTLMap* openArena(int world, MapPoint playerCell) {
        // world runs from 1 to 3 and picks the entry one below it: world 2 reads arenas[1],
        // DarkPope.map. Another value would index outside the array.
        const char* arenas[] = {"GenieBossLevel.map", "DarkPope.map", "SatanBossLevel.map"};
        // The layout has to be on disk before the map is created, as create is given a level and a
        // world but no layout text.
        write(VTLMap::kLayoutFile, fixture(arenas[world - 1]));
        VTLMap* map = VTLMap::create(4, world);
        engine::Director::getInstance().getRunningScene()->addChild(map);
        player = Player::create();
        player->setPlayerClass(PlayerClassCrusader);
        player->setMaxHealth(40.0f);
        player->setHealth(40.0f);
        player->setSprite("Hero", "Hero", "Hero");
        player->setMapPoint(playerCell);
        map->setPlayer(player.get());
        map->addMonsters();
        registerControllers(map);
        return map;
    }

    // A fresh set of controllers for the shared level, as a new scene builds them.
    void registerControllers(VTLMap* map) {
        // Old registrations go first; otherwise a second call on the same level would leave two
        // controllers answering for one actor.
        VTLMessageRouter::sharedMessageController()->clear();
        controllers.clear();
        // Empty player slots are skipped. Players register before monsters, and both before the
        // monster side.
        for (const engine::RefPtr<Player>& slot : map->getPlayers()) {
            if (slot) {
                registerFor(slot.get());
            }
        }
        for (engine::Ref* monster : *map->getMonsters()) {
            registerFor(static_cast<Monster*>(monster));
        }
        side = MonsterSide::create();
        side->registerForMessages();
        // This replaces the previous recorder, so a test must check earlier messages before it
        // calls registerControllers or saveAndRestore again.
        recorder = Recorder::create({MessageTypeHoldTurns, MessageTypeReleaseTurns, MessageTypeCutsceneBegan,
                                     MessageTypeCutsceneEnded, MessageTypeCutsceneTextRequested,
                                     MessageTypeAgentSpawned, MessageTypeActorDied, MessageTypeLogRequested,
                                     MessageTypeItemDropped, MessageTypeGenieSpawnerOccupied,
                                     MessageTypeBuffModelApplied, MessageTypeTurnEnded});
    }

    ActorController* registerFor(Actor* actor) {
        ActorController* controller = ActorController::create(actor);
        controller->registerForMessages();
        controllers.emplace_back(controller);
        return controller;
    }

    // Searches the controllers built by registerControllers, then those the monster side made for
    // later spawns, and gives null if neither list has the actor. It reads side, so
    // registerControllers must have run.
    ActorController* controllerOf(const Actor* actor) const {
        for (const auto& controller : controllers) {
            if (controller->getActor() == actor) {
                return controller.get();
            }
        }
        for (const auto& controller : side->controllers) {
            if (controller->getActor() == actor) {
                return controller.get();
            }
        }
        return nullptr;
    }

    // The first buff model of that class on the actor.
    template <typename T>
    static T* modelOn(Actor* actor) {
        for (engine::Ref* model : *actor->getBuffModels()) {
            if (auto* found = dynamic_cast<T*>(model)) {
                return found;
            }
        }
        return nullptr;
    }

    // The boss's script model replaced by one restored from the record's extra key lines, before any
    // controller is built; for a fight already under way.
    template <typename T>
    static void giveSavedModel(Actor* boss, const char* name, const std::string& keys) {
        // If the text does not restore to a T, the function stops here with the boss's own model
        // still in place. openArena builds controllers before it returns, so a swap made after it
        // needs another registerControllers call to have them built from the new model.
        T* restored = restoredModel<T>(name, keys);
        ASSERT_NE(restored, nullptr);
        engine::Array* models = boss->getBuffModels();
        models->removeObject(modelOn<T>(boss));
        models->addObject(restored);
    }
    // Writes a one-object archive by hand and reads it back. For a type number of 57 and the name
    // Hex, the text opens with 1:57{ and a #name:Hex line, then come the fixed keys, the extra
    // keys and the closing brace. Each extra key must end in a newline, or the brace would join
    // its value. The result is null if the restore fails or yields another class.
    template <typename T>
    static T* restoredModel(const char* name, const std::string& keys) {
        const std::string text = "1:" + std::to_string(T::kSerializeableType) + "{\n#name:" + name +
                                 "\n#dur:-1\n#period:1\n#currentPointInPeriod:1\n#iconName:\n" + keys + "}\n";
        return dynamic_cast<T*>(restoreObjectFromArchiveText(text, ArchivePolicy(T::kSerializeableType, {})));
    }

    // nth counts from zero among monsters of that name. The name is tested first, so other
    // monsters do not use up the count: with nth 1, the first match lowers it to 0 and the second
    // is returned. Too few matches give null.
    static Monster* monsterNamed(const std::string& name, int nth = 0) {
        for (engine::Ref* entry : *VTLMap::getSharedMap()->getMonsters()) {
            auto* monster = static_cast<Monster*>(entry);
            if (monster->getName() == name && nth-- == 0) {
                return monster;
            }
        }
        return nullptr;
    }

    static void post(_messageType type, engine::Ref* actor = nullptr) { turn_test::post(type, actor); }
    static void endTurn() { post(MessageTypeTurnEnded); }
    static void endActionOf(Actor* actor) { post(MessageTypeActorActionEnded, actor); }
    static void frames(double seconds) { advance(seconds, kFrame); }
    // Kills the actor as a blow would, through its controller's death check.
    static void kill(Actor* actor) {
        actor->setHealth(0.0f);
        postActorDied(actor);
    }

    // The file names of every music track started, in order.
    std::vector<std::string> musicPlayed() const {
        std::vector<std::string> tracks;
        for (const engine::AudioCall& call : audio.calls()) {
            if (call.name == "playMusic") {
                tracks.push_back(call.fileName());
            }
        }
        return tracks;
    }
    // Reports the loop flag of the track's first start and ignores later ones. A track that was
    // not started also gives false, so a test expecting false should check musicPlayed as well.
    bool musicLoops(const std::string& track) const {
        for (const engine::AudioCall& call : audio.calls()) {
            if (call.name == "playMusic" && call.fileName() == track) {
                return call.loop;
            }
        }
        return false;
    }
    int timesPlayed(const std::string& sound) const {
        int times = 0;
        for (const std::string& played : audio.effectsPlayed()) {
            times += played == sound ? 1 : 0;
        }
        return times;
    }

    static std::string fixture(const std::string& name) {
        std::ifstream file(std::string(VTL_FIXTURES_DIR "/bosses/") + name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static std::string writablePath(const std::string& name) {
        return engine::FileUtils::getInstance().getWritablePath() + name;
    }
    static void write(const std::string& name, const std::string& bytes) {
        // ASSERT_TRUE returns from this function alone, so after a failed write the test counts as
        // failed but the caller carries on.
        ASSERT_TRUE(engine::FileUtils::getInstance().writeFileAtomically(writablePath(name), bytes));
    }
    static void removeWritten(const std::string& name) {
        std::error_code ignored;
        std::filesystem::remove_all(writablePath(name), ignored);
    }

    // The run saved and restored as the title and Continue do it, with fresh controllers.
    VTLMap* saveAndRestore() {
        // The save needs the live level, so it comes before the teardown below. EXPECT is used
        // because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(VTLMapArchiver::saveMap());
        VTLMessageRouter::sharedMessageController()->clear();
        controllers.clear();
        side = nullptr;
        player = nullptr;
        VTLMap::destroySharedMap();
        // The references and the shared map are gone by now, and the drain releases what still
        // waits in the pool before the level is loaded. Pointers a test took earlier to the map,
        // its monsters or controllers belong to the old level and must be fetched again.
        engine::AutoreleasePool::getInstance().drain();
        VTLMap* restored = VTLMapArchiver::loadMap();
        if (restored == nullptr) {
            ADD_FAILURE() << "the run did not restore";
            return nullptr;
        }
        engine::Director::getInstance().getRunningScene()->addChild(restored);
        player = restored->getPlayer(PlayerClassCrusader);
        registerControllers(restored);
        return restored;
    }

    engine::RecordingAudioDevice audio;
    engine::RefPtr<Player> player;
    std::vector<engine::RefPtr<ActorController>> controllers;
    engine::RefPtr<MonsterSide> side;
    engine::RefPtr<Recorder> recorder;

private:
    static void addFrames() {
        // Doubles as the mark that the frames are in the shared cache: the first test of the
        // process adds them, later ones return at once.
        static engine::RefPtr<engine::Texture> texture;
        if (texture) {
            return;
        }
        texture = engine::Texture::createWithSize("boss-frames.png", engine::Size(192, 32));
        const char* prefixes[] = {"Hero",
                                  "Genie",
                                  "Lamp",
                                  "Peace Beetle",
                                  "Love Beetle",
                                  "Golden Beetle",
                                  "Dark Pope",
                                  "Acolyte Spawner",
                                  "Dark Pope Spawner",
                                  "Acolyte",
                                  "Skeleton",
                                  "Satan",
                                  "Satan Vampire Bat",
                                  "genie-tail",
                                  "projectile",
                                  "explosion",
                                  "pope-projector",
                                  "flour-explosion",
                                  "health-orb",
                                  "tile-popeshield",
                                  "tile-geniespawner",
                                  "Pope_Shield"};
        for (const char* prefix : prefixes) {
            // Six frames of 32 pixels fill the 192 pixel width. Numbers start at 1 and take two
            // digits, so frame 3 of Hero is Hero_03.png at x 64.
            for (int frame = 1; frame <= 6; ++frame) {
                char name[64];
                std::snprintf(name, sizeof(name), "%s_%02d.png", prefix, frame);
                engine::SpriteFrameCache::getInstance().addSpriteFrame(
                    engine::SpriteFrame::create(texture.get(), engine::Rect(32.0f * (frame - 1), 0, 32, 32)),
                    name);
            }
        }
    }
};

}  // namespace boss_test

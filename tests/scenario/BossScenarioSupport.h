#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/Array.h"
#include "engine/data/String.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "jni/JniTypes.h"
#include "support/ControllerRecords.h"
#include "support/FlowResources.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

// A boss fight played as a player meets it: the stairs of level 3 lead a Crusader onto level 4 of the
// world, built by a `GameScene` on the boss fixtures (tests/fixtures/bosses: small arenas, frail bosses
// marked "Boss"). Inputs go through the activity's controller entries on pad 1, frames step at 1/30 s
// under a fixed lrand48 seed, every delivered message is tapped off the bus with its frame, and every
// sound asked for is kept by the recording audio device.
namespace boss_scenario {

constexpr float kFrame = 1.0f / 30.0f;
constexpr long kSeed = 20240624;
constexpr int kTurnFrames = 150;

struct Tapped {
    int type;
    std::string text;
    std::string actor;
    int frame;
    bool operator==(const Tapped& other) const {
        return type == other.type && text == other.text && actor == other.actor && frame == other.frame;
    }
};

class BossScenario : public ::testing::Test {
protected:
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->setTap(nullptr);
        resetControllerRecords();
        flow_test::closeFlowResources();
    }

    // Level 4 of the world, the Crusader arriving by the stairs.
    void begin(int world) {
        tapped.clear();
        frame_ = 0;
        flow_test::openFlowResources(audio);
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/bosses");
        addFrames();
        resetControllerRecords();
        srand48(kSeed);
        GameSettings* settings = getGameSettings();
        settings->difficulty = 0;
        settings->killedSatan = false;
        settings->currentRun = HighScoreEntry();
        settings->killDictionary = engine::Dictionary::create();
        VTLMessageRouter::sharedMessageController()->setTap([this](VTLMessage& message) {
            auto* text = dynamic_cast<engine::String*>(message.objectForArg(MessageArgText));
            auto* actor = dynamic_cast<Actor*>(message.objectForArg(MessageArgActor));
            tapped.push_back({message.getType(), text != nullptr ? text->getString() : "",
                              actor != nullptr ? actor->getName() : "", frame_});
        });
        VTLMap* left = VTLMap::createForLoading();
        left->setLevelNum(3);
        left->setWorldNum(world);
        Player* crusader = Player::create();
        crusader->initWithPlayerClass(PlayerClassCrusader);
        // Hardy enough to outlast any boss's cast while the frail boss falls.
        crusader->setMaxHealth(500.0f);
        crusader->setHealth(500.0f);
        engine::Array* arriving = engine::Array::create();
        arriving->addObject(crusader);
        auto* scene = new GameScene(arriving);
        scene->autorelease();
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ++frame_;
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    int frame() const { return frame_; }

    static void report(bool faceLeft, bool home) {
        Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, faceLeft,
                                                           false, false, false, false, false, false, false,
                                                           false, home, 99);
    }
    void pressU() {
        waitForTheRecord();
        report(true, false);
        frames(1);
        report(false, false);
    }
    void pressHome() {
        waitForTheRecord();
        report(false, true);
        frames(1);
        report(false, false);
    }
    // One stick push for a frame, let go, then the frames until the turn is over.
    void step(_VTLDirection direction) {
        waitForTheRecord();
        const MapPoint offset = mapPointInDirection(MapPoint(0, 0), direction);
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
            nullptr, nullptr, 1, static_cast<float>(offset.x), static_cast<float>(offset.y), 0, 0, 0, 0);
        frames(1);
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, 1, 0, 0, 0, 0, 0, 0);
        settle();
    }
    // A report made while the record is locked from the last one would be dropped.
    void waitForTheRecord() {
        for (int i = 0; i < 30 && getController(1)->getLockTimer() > 0.0f; ++i) {
            frames(1);
        }
    }
    // Frames until a turn ends or the turns are held, at most a few seconds' worth.
    void settle() {
        const std::size_t before = tapped.size();
        for (int i = 0; i < kTurnFrames; ++i) {
            frames(1);
            for (std::size_t index = before; index < tapped.size(); ++index) {
                if (tapped[index].type == MessageTypeTurnEnded ||
                    tapped[index].type == MessageTypeHoldTurns) {
                    frames(1);
                    return;
                }
            }
        }
    }
    // Walks over free floor until the player stands on `goal`, at most `turns` steps.
    bool walkTo(MapPoint goal, int turns = 60) {
        for (int turn = 0; turn < turns && player()->getMapPoint() != goal; ++turn) {
            const std::optional<_VTLDirection> way = wayTo(goal);
            if (!way) {
                return false;
            }
            step(*way);
        }
        return player()->getMapPoint() == goal;
    }
    // One step on the shortest walk to a free cell beside `target`; whether there is one.
    bool stepBeside(MapPoint target) {
        for (int d = 0; d < 4; ++d) {
            const MapPoint beside = mapPointInDirection(target, static_cast<_VTLDirection>(d));
            if (const std::optional<_VTLDirection> way = wayTo(beside)) {
                step(*way);
                return true;
            }
        }
        return false;
    }
    // Walks beside the monster and strikes it until it dies, at most `turns`; when the way is shut,
    // strikes whatever monster stands next to the player instead.
    void hunt(Monster* monster, int turns = 120) {
        for (int turn = 0; turn < turns && monster->getHealth() > 0.0f && player() != nullptr; ++turn) {
            const MapPoint at = player()->getMapPoint();
            if (at.isAdjacent(monster->getMapPoint())) {
                step(directionToPoint(at, monster->getMapPoint()));
            } else if (!stepBeside(monster->getMapPoint()) && !strikeANeighbour()) {
                pressU();
                settle();
            }
        }
    }
    bool strikeANeighbour() {
        const MapPoint at = player()->getMapPoint();
        for (int d = 0; d < 4; ++d) {
            const auto direction = static_cast<_VTLDirection>(d);
            auto* neighbour =
                dynamic_cast<Monster*>(level()->actorAtPoint(mapPointInDirection(at, direction)));
            if (neighbour != nullptr && neighbour->getHealth() > 0.0f && neighbour->getPlayerCanTarget()) {
                step(direction);
                return true;
            }
        }
        return false;
    }
    // Blows at the monster beside the player until it dies, at most `turns`.
    void strikeUntilDead(Monster* monster, int turns = 40) {
        for (int turn = 0; turn < turns && monster->getHealth() > 0.0f && level() != nullptr &&
                           player() != nullptr && player()->getHealth() > 0.0f;
             ++turn) {
            step(directionToPoint(player()->getMapPoint(), monster->getMapPoint()));
        }
    }

    // The frame of the nth message of the type since `from`, or -1.
    int frameOf(int type, int nth = 0, std::size_t from = 0) const {
        for (std::size_t index = from; index < tapped.size(); ++index) {
            if (tapped[index].type == type && nth-- == 0) {
                return tapped[index].frame;
            }
        }
        return -1;
    }
    int countOf(int type, std::size_t from = 0) const {
        return static_cast<int>(std::count_if(tapped.begin() + static_cast<std::ptrdiff_t>(from),
                                              tapped.end(),
                                              [type](const Tapped& entry) { return entry.type == type; }));
    }
    std::vector<std::string> textsOf(int type) const {
        std::vector<std::string> texts;
        for (const Tapped& entry : tapped) {
            if (entry.type == type) {
                texts.push_back(entry.text);
            }
        }
        return texts;
    }
    int timesPlayed(const std::string& sound) const {
        const std::vector<std::string> played = audio.effectsPlayed();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    std::vector<std::string> musicPlayed() const {
        std::vector<std::string> tracks;
        for (const engine::AudioCall& call : audio.calls()) {
            if (call.name == "playMusic") {
                tracks.push_back(call.fileName());
            }
        }
        return tracks;
    }

    static VTLMap* level() { return VTLMap::getSharedMap(); }
    static Player* player() { return level()->getPlayer(PlayerClassCrusader); }
    static Monster* monsterNamed(const std::string& name) {
        for (engine::Ref* entry : *level()->getMonsters()) {
            auto* monster = static_cast<Monster*>(entry);
            if (monster->getName() == name) {
                return monster;
            }
        }
        return nullptr;
    }
    template <typename T>
    static T* running() {
        return dynamic_cast<T*>(engine::Director::getInstance().getRunningScene());
    }

    std::vector<Tapped> tapped;
    engine::RecordingAudioDevice audio;

private:
    // The first step of a shortest walk over free floor onto `goal`, or none.
    static std::optional<_VTLDirection> wayTo(MapPoint goal) {
        VTLMap* map = level();
        const MapPoint start = player()->getMapPoint();
        std::map<std::pair<int, int>, _VTLDirection> firstStep;
        std::deque<MapPoint> open{start};
        firstStep[{start.x, start.y}] = DirectionNone;
        while (!open.empty()) {
            const MapPoint cell = open.front();
            open.pop_front();
            if (cell == goal) {
                return firstStep[{cell.x, cell.y}];
            }
            for (int d = 0; d < 4; ++d) {
                const auto direction = static_cast<_VTLDirection>(d);
                const MapPoint next = mapPointInDirection(cell, direction);
                const bool free =
                    map->getTileAtPoint(next)->canActorEnterTile() && map->actorAtPoint(next) == nullptr;
                if (!free || firstStep.count({next.x, next.y}) > 0) {
                    continue;
                }
                firstStep[{next.x, next.y}] = cell == start ? direction : firstStep[{cell.x, cell.y}];
                open.push_back(next);
            }
        }
        return std::nullopt;
    }

    // The fixtures ship no sheets: every actor's and effect's frames are made up in the cache.
    static void addFrames() {
        for (const char* prefix : {"Hero",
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
                                   "Pope_Shield"}) {
            flow_test::addFrames(prefix, 6);
        }
    }

    int frame_ = 0;
};

}  // namespace boss_scenario

#pragma once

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
#include "svn/items/ItemCatalogue.h"
#include "svn/loop/ActorController.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace turn_test {

// A shared level of open floor in a running scene, its actors placed on cells with the "fighter"
// animations of the turn fixtures and a registered controller each, and every sound asked for kept.
//
// The fighter's animations: idle in every facing but left (which mirrors right), "hurt-<facing>"
// 0.3 s (no "hurt-none"), "attack-<facing>" 0.6 s, "attack-right3" and "attack-up3" 0.6 s,
// "melee-right" 0.5 s, "move-<facing>" 0.2 s, "cast-right" 0.8 s, "dead-down" and "dead-right" 0.5 s,
// "resurrect-down" and "resurrect-right" 0.4 s, "block-right" 0.2 s.
class LevelStage {
public:
    void open(int width = 16, int height = 16) {
        VTLMessageRouter::sharedMessageController()->clear();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/turn");
        resetItemDict();
        initItemDict();
        addFighterFrames();
        engine::Director& director = engine::Director::getInstance();
        director.runWithScene(engine::Scene::create());
        director.mainLoop(0.0f);
        testClock() = 0.0;
        GameSettings* settings = getGameSettings();
        settings->noAnimationToggled = false;
        settings->inTutorial = false;
        map_ = VTLMap::createForLoading();
        map_->setMapSize(width, height);
        director.getRunningScene()->addChild(map_.get());
        audio.clearCalls();
        engine::AudioEngine::getInstance().setDevice(&audio);
    }

    void close() {
        engine::AudioEngine::getInstance().setDevice(nullptr);
        VTLMessageRouter::sharedMessageController()->clear();
        controllers_.clear();
        map_ = nullptr;
        VTLMap::destroySharedMap();
        getGameSettings()->noAnimationToggled = false;
        getGameSettings()->inTutorial = false;
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().drain();
    }

    VTLMap* map() const { return map_.get(); }

    // On the level at the cell, node centred on it, recorded on its tiles and idling; with a controller
    // registered for it unless told otherwise.
    template <typename T>
    T* place(T* actor, MapPoint cell, bool withController = true) {
        actor->setSprite("fighter", "fighter", "fighter");
        map_->addChild(actor, map_->getHeight() - cell.y + 2);
        actor->setMapPoint(cell);
        actor->setPosition(VTLMap::centerOfPoint(cell));
        map_->addActor(actor);
        actor->idle();
        if (withController) {
            ActorController* controller = ActorController::create(actor);
            controller->registerForMessages();
            controllers_.emplace_back(controller);
        }
        return actor;
    }

    ActorController* controllerOf(const Actor* actor) const {
        for (const engine::RefPtr<ActorController>& controller : controllers_) {
            if (controller->getActor() == actor) {
                return controller.get();
            }
        }
        return nullptr;
    }

    void wall(MapPoint cell) { map_->getTileAtPoint(cell)->setTraversable(false); }

    // How often the effect of that file name was asked for.
    int timesPlayed(const std::string& sound) const {
        int times = 0;
        for (const std::string& played : audio.effectsPlayed()) {
            times += played == sound ? 1 : 0;
        }
        return times;
    }

    engine::RecordingAudioDevice audio;

private:
    static void addFighterFrames() {
        static engine::RefPtr<engine::Texture> texture;
        if (texture) {
            return;
        }
        texture = engine::Texture::createWithSize("fighter-frames.png", engine::Size(128, 32));
        for (int frame = 1; frame <= 4; ++frame) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture.get(), engine::Rect(32.0f * (frame - 1), 0, 32, 32)),
                "fighter_0" + std::to_string(frame) + ".png");
        }
    }

    engine::RefPtr<VTLMap> map_;
    std::vector<engine::RefPtr<ActorController>> controllers_;
};

}  // namespace turn_test

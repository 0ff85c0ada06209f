#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/headless/HeldImageLoader.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextInput.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Director.h"
#include "jni/JniTypes.h"
#include "support/ControllerRecords.h"
#include "support/ScratchFolder.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/VTLMap.h"

// The whole program's screens as a headless run has them: a writable folder of the test's own with no
// settings yet, the controller records as a new process has them, a recording renderer (so that the
// scenes' draw, where they poll, runs every frame), the recording audio device, a 1280 x 720 window and
// every background picture load held until the test lets it go.
class SceneStage : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

protected:
    void SetUp() override {
        ArchiveWriter::setEchoToStandardOutput(false);
        registerMetaSerializeableTypes();
        static int run = 0;
        folder_ = scratchFolder("scenes-" + std::to_string(++run));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::FileUtils& files = engine::FileUtils::getInstance();
        oldRoot_ = files.getResourceRoot();
        files.setResourceRoot(resourceRoot());
        files.setWritablePath(folder_);
        resetGameSettings();
        resetControllerRecords();
        VTLMessageRouter::sharedMessageController()->clear();
        engine::View& view = engine::View::getInstance();
        view.setFrameSize(engine::View::kDefaultDesignSize);
        view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
        engine::Director& director = engine::Director::getInstance();
        view.applyTo(director);
        director.setRenderer(&renderer);
        engine::AudioEngine::getInstance().setDevice(&audio);
        engine::TextureCache::getInstance().setAsyncLoader(&loads);
        srand48(7);
    }

    void TearDown() override {
        engine::Director& director = engine::Director::getInstance();
        director.end();
        director.setRenderer(nullptr);
        engine::AudioEngine::getInstance().setDevice(nullptr);
        engine::TextureCache::getInstance().setAsyncLoader(nullptr);
        VTLMap::destroySharedMap();
        VTLMessageRouter::sharedMessageController()->clear();
        resetControllerRecords();
        resetGameSettings();
        engine::AutoreleasePool::getInstance().drain();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setWritablePath("");
        files.setResourceRoot(oldRoot_);
        std::filesystem::remove_all(folder_);
    }

    // The pictures and tables the scenes read; the built resources when a test program has them.
    virtual std::string resourceRoot() const {
#ifdef VTL_BUILD_RESOURCES_DIR
        return VTL_BUILD_RESOURCES_DIR;
#else
        return VTL_FIXTURES_DIR "/scenes";
#endif
    }

    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    static void show(engine::Scene* scene) {
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
    }
    template <typename T>
    static T* running() {
        return dynamic_cast<T*>(engine::Director::getInstance().getRunningScene());
    }

    // Typed characters reach whichever delegate holds the keyboard.
    static void type(const std::string& text) {
        for (char c : text) {
            engine::TextInputHook::getInstance().insertText(&c, 1);
        }
    }

    // One report of a controller's buttons, through the activity's entry, as the host makes it.
    struct Buttons {
        bool faceUp = false, faceDown = false, faceRight = false, faceLeft = false;
        bool dPadDown = false, dPadUp = false, dPadRight = false, dPadLeft = false;
        bool l1 = false, l2 = false, r1 = false, r2 = false, home = false;
    };
    static void report(int player, const Buttons& b) {
        Java_com_cindral_VTL_VantrelsOuya_updateController(
            nullptr, nullptr, player, b.faceUp, b.faceDown, b.faceRight, b.faceLeft, b.dPadDown, b.dPadUp,
            b.dPadRight, b.dPadLeft, b.l1, b.l2, b.r1, b.r2, b.home, 0);
    }
    static void pressO(int player) {
        Buttons b;
        b.faceDown = true;
        report(player, b);
    }
    static void stick(int player, float x, float y) {
        Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(nullptr, nullptr, player, x, y, 0.0f,
                                                                    0.0f, 0.0f, 0.0f);
    }

    std::string writable(const std::string& name) const {
        return folder_ + "/" + name;
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(writable(name), std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const {
        return std::filesystem::exists(writable(name));
    }

    // The music calls since the last look, as "play <track> loop|once" (the file without its ending:
    // an ".mp3" name plays the ".ogg" the build makes), "volume <v>" and "stop".
    std::vector<std::string> takeMusic() {
        std::vector<std::string> music;
        for (const engine::AudioCall& call : audio.calls()) {
            if (call.name == "playMusic") {
                const std::string file = call.fileName();
                music.push_back("play " + file.substr(0, file.rfind('.')) + (call.loop ? " loop" : " once"));
            } else if (call.name == "setMusicVolume") {
                music.push_back("volume " + std::to_string(call.volume).substr(0, 4));
            } else if (call.name == "stopMusic") {
                music.push_back("stop");
            }
        }
        audio.clearCalls();
        return music;
    }

    engine::RecordingRenderer renderer;
    engine::RecordingAudioDevice audio;
    engine::HeldImageLoader loads;

private:
    std::string folder_;
    std::string oldRoot_;
};

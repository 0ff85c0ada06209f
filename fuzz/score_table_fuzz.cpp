// Feeds bytes as "gameSettings.vtl", restores them as the program start does, and runs a score scene on
// them: the tally, the commit and the save, then the table with its scroll and highlight. The same
// settings then go through a title's table, switched through all four tables and scrolled to the end.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/OuyaControllerButton.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/HighScoreTable.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/ScoreScene.h"
#include "svn/world/VTLMap.h"

namespace {

// One step of the simulated clock, about 0.033 seconds; the frame counts below are multiples of
// it.
constexpr float kFrame = 1.0f / 30.0f;

// Both recorders live at namespace scope because prepare hands their addresses to the director and
// the audio engine, which go on using them for every later input.
engine::RecordingRenderer renderer;
engine::RecordingAudioDevice audio;

void prepare() {
    registerMetaSerializeableTypes();
    ArchiveWriter::setEchoToStandardOutput(false);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vantrels-score-table-fuzz";
    std::filesystem::create_directories(folder);
    engine::FileUtils::getInstance().setWritablePath(folder.string());
    engine::View& view = engine::View::getInstance();
    view.setFrameSize(engine::View::kDefaultDesignSize);
    // Frame and design size are set to the same value, and both before applyTo passes the view on
    // to the director.
    view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
    engine::Director& director = engine::Director::getInstance();
    view.applyTo(director);
    director.setRenderer(&renderer);
    engine::AudioEngine::getInstance().setDevice(&audio);
}

// Drops the recordings after each frame; the recorders outlive the inputs, so drawing and sound
// calls would otherwise pile up over the whole run.
void frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Director::getInstance().mainLoop(kFrame);
        renderer.clear();
        audio.clearCalls();
    }
}

// One report of controller 1 with one button down, then one with none, a lock period apart.
void press(_ouyaControllerButton button) {
    // True for the pressed button alone: press(OuyaButtonO) sends false, true and then only false.
    // The arguments below must keep the order of the function's parameters.
    const auto is = [button](_ouyaControllerButton b) -> jboolean { return button == b; };
    Java_com_cindral_VTL_VantrelsOuya_updateController(
        nullptr, nullptr, 1, is(OuyaButtonY), is(OuyaButtonO), is(OuyaButtonA), is(OuyaButtonU),
        is(OuyaButtonDpadDown), is(OuyaButtonDpadUp), is(OuyaButtonDpadRight), is(OuyaButtonDpadLeft),
        is(OuyaButtonL1), is(OuyaButtonL2), is(OuyaButtonR1), is(OuyaButtonR2), false, 0);
    // The button stays down for one frame, so the scene gets a step in which to see it before the
    // release.
    frames(1);
    Java_com_cindral_VTL_VantrelsOuya_updateController(nullptr, nullptr, 1, false, false, false, false, false,
                                                       false, false, false, false, false, false, false, false,
                                                       0);
    // Eight frames of 1/30 make about 0.27 seconds between the release and the next press.
    frames(8);
}

// Needs a director without a running scene, which the end() call after each input provides for the
// next one.
void runScoreScene() {
    engine::Director::getInstance().runWithScene(ScoreScene::create());
    frames(2);
    press(OuyaButtonO);
    for (int i = 0; i < 7; ++i) {
        press(OuyaButtonDpadDown);
    }
    press(OuyaButtonDpadUp);
}

// Runs after runScoreScene, as it replaces the scene started there.
void runTitleTable() {
    engine::Scene* scene = engine::Scene::create();
    HighScoreTable* table = HighScoreTable::create(true);
    scene->addChild(table);
    engine::Director::getInstance().replaceScene(scene);
    frames(1);
    for (_ouyaControllerButton shoulder : {OuyaButtonL1, OuyaButtonL2, OuyaButtonR1, OuyaButtonR2}) {
        // Calls the table directly instead of going through the controller, so no release has to
        // be reported.
        table->buttonPressed(shoulder);
        for (int i = 0; i < 7; ++i) {
            table->buttonPressed(OuyaButtonDpadDown);
            // Seven frames, about 0.23 seconds, pass after each step down.
            frames(7);
        }
        // Starts below the first valid index and asks for each one without checking that the table
        // has such a cell.
        for (int index : {-1, 0, 3, 9, 10}) {
            table->highlightCellAtIndex(index);
            frames(1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = (prepare(), true);
    (void)prepared;
    // Lives until the function returns, so it also covers the cleanup.
    engine::LogCapture quiet;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.writeFileAtomically(files.getWritablePath() + "gameSettings.vtl",
                              std::string_view(reinterpret_cast<const char*>(data), size));
    // Comes after the write, so that settings kept from before do not stand in for this input's
    // file.
    resetGameSettings();
    runScoreScene();
    runTitleTable();
    // The scenes are ended before the shared state they may use is cleared.
    engine::Director::getInstance().end();
    VTLMessageRouter::sharedMessageController()->clear();
    VTLMap::destroySharedMap();
    // Controllers count from 1, and the last number is included. A button or lock timer left over
    // would make the next input's result depend on this one.
    for (int n = 1; n <= ConsoleController::kControllers; ++n) {
        getController(n)->clear();
        getController(n)->setLockTimer(0.0f);
    }
    // Drops the settings this input restored and the scenes changed.
    resetGameSettings();
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}

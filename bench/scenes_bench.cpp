// Costs of the screens between runs: switching the score table shown, a long picture show with an
// instant loader (linear in its pictures), and one title frame with its four controllers polled and a
// typed character routed, drawn into the recording renderer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/data/String.h"
#include "engine/headless/HeldImageLoader.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextInput.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Director.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/meta/Cutscene.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/HighScoreTable.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/TitleScene.h"

namespace {

using engine::RefPtr;

constexpr float kFrame = 1.0f / 30.0f;

// The scenes' pictures from the test fixtures, a writable folder of the run's own, a 1280 x 720 window,
// the recording renderer and audio device, and a background loader that the benchmark releases.
class Stage {
public:
    Stage() {
        ArchiveWriter::setEchoToStandardOutput(false);
        registerMetaSerializeableTypes();
        const std::string source = __FILE__;
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setResourceRoot(source.substr(0, source.rfind("/bench/")) + "/tests/fixtures/scenes");
        std::string writable = (std::filesystem::temp_directory_path() / "vtl-scenes-bench-XXXXXX").string();
        if (mkdtemp(writable.data()) != nullptr) {
            folder_ = writable;
            files.setWritablePath(folder_);
        }
        engine::View& view = engine::View::getInstance();
        view.setFrameSize(engine::View::kDefaultDesignSize);
        view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
        engine::Director& director = engine::Director::getInstance();
        view.applyTo(director);
        director.setRenderer(&renderer_);
        engine::AudioEngine::getInstance().setDevice(&audio_);
        engine::TextureCache::getInstance().setAsyncLoader(&loads);
        resetGameSettings();
    }
    ~Stage() {
        engine::Director& director = engine::Director::getInstance();
        director.end();
        director.setRenderer(nullptr);
        engine::AudioEngine::getInstance().setDevice(nullptr);
        engine::TextureCache::getInstance().setAsyncLoader(nullptr);
        resetGameSettings();
        engine::AutoreleasePool::getInstance().drain();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    static void show(engine::Scene* scene) {
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    void drainRecording() {
        renderer_.clear();
        audio_.clearCalls();
    }

    engine::HeldImageLoader loads;

private:
    engine::RecordingRenderer renderer_;
    engine::RecordingAudioDevice audio_;
    std::string folder_;
};

// Shows every table of a full set of seeded tables in turn, as the shoulders switch them, one switch a
// frame (the frame's end drains the pool).
void BM_TableSwitches(benchmark::State& state) {
    Stage stage;
    const int switches = static_cast<int>(state.range(0));
    engine::Scene* scene = engine::Scene::create();
    HighScoreTable* table = HighScoreTable::create(false);
    scene->addChild(table);
    Stage::show(scene);
    for (auto _ : state) {
        for (int i = 0; i < switches; ++i) {
            table->refresh((i & 1) != 0, (i & 2) != 0 ? GameModeEndless : GameModeAdventure);
            engine::AutoreleasePool::getInstance().drain();
        }
        benchmark::DoNotOptimize(table->getRows().size());
    }
    state.SetItemsProcessed(state.iterations() * switches);
}
BENCHMARK(BM_TableSwitches)->Arg(1)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// A show of many frames, each listing the same few pictures; every frame ends as soon as it starts.
class LongShow : public engine::Scene, public Cutscene {
public:
    static LongShow* create(int frames, int picturesPerFrame) {
        auto* show = new LongShow();
        show->init();
        show->frameCount = frames;
        show->pictures_ = picturesPerFrame;
        show->autorelease();
        return show;
    }
    void populateAssetsForFrame(int) override {
        for (int i = 0; i < pictures_; ++i) {
            pendingAssets->addObject(engine::String::create(i % 2 == 0 ? "wide.png" : "tall.png"));
        }
    }
    void runNextFrame() override {
        Cutscene::runNextFrame();
        for (std::size_t i = 0; i < frameAssets->count(); ++i) {
            addChild(retrieveAsset(static_cast<int>(i)));
        }
        endCurrentFrame();
    }
    void cutsceneFinished() override { finished = true; }

    bool finished = false;

private:
    int pictures_ = 0;
};

void BM_LongCutscene(benchmark::State& state) {
    Stage stage;
    const int pictures = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RefPtr<LongShow> show = LongShow::create(1000, pictures);
        show->startCutscene();
        while (stage.loads.releaseNext()) {
        }
        benchmark::DoNotOptimize(show->finished);
        show = nullptr;
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetItemsProcessed(state.iterations() * 1000 * pictures);
}
BENCHMARK(BM_LongCutscene)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// One frame of the title's main menu: the four controller records polled in its draw and a typed
// down-and-up pair routed to the menu on alternate frames.
void BM_TitleFrame(benchmark::State& state) {
    Stage stage;
    engine::LogCapture quiet;
    auto* title = new TitleScene();
    title->autorelease();
    Stage::show(title);
    Stage::frames(30);
    stage.loads.releaseAll();
    bool down = true;
    for (auto _ : state) {
        const char c = down ? 'q' : 'e';
        down = !down;
        engine::TextInputHook::getInstance().insertText(&c, 1);
        Stage::frames(1);
        stage.drainRecording();
        quiet.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Tutorial costs: Wizard action ends delivered through the router at a step whose cells do not match,
// page turns of the eight-page help node, and one frame of the ending drawn by the recording renderer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/GameArtPool.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/TutorialBuffController.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/meta/TutorialHelpNode.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

engine::Director& director() {
    return engine::Director::getInstance();
}

// A level with one Wizard carrying the script at a step whose cells she does not stand on.
struct Stage {
    Stage() {
        VTLMessageRouter::sharedMessageController()->clear();
        director().runWithScene(engine::Scene::create());
        director().mainLoop(0.0f);
        map = VTLMap::createForLoading();
        map->setMapSize(40, 40);
        director().getRunningScene()->addChild(map.get());
        wizard = Player::create();
        wizard->setPlayerClass(PlayerClassWizard);
        wizard->setMapPoint(MapPoint{3, 3});
        map->setPlayer(wizard.get());
        controller = TutorialBuffController::createTutorialBuffController(nullptr, nullptr);
        controller->setActor(wizard.get());
        static_cast<TutorialBuffModel*>(controller->getStackModels()->objectAtIndex(0))
            ->setLevel(11, nullptr);
        engine::AutoreleasePool::getInstance().drain();
    }
    ~Stage() {
        VTLMessageRouter::sharedMessageController()->clear();
        controller = nullptr;
        wizard = nullptr;
        map = nullptr;
        VTLMap::destroySharedMap();
        director().end();
        engine::AutoreleasePool::getInstance().drain();
    }
    engine::RefPtr<VTLMap> map;
    engine::RefPtr<Player> wizard;
    engine::RefPtr<TutorialBuffController> controller;
};

void BM_WizardActionEnds(benchmark::State& state) {
    Stage stage;
    VTLMessageRouter* router = VTLMessageRouter::sharedMessageController();
    engine::RefPtr<VTLMessage> ended(VTLMessage::create(MessageTypeActorActionEnded));
    ended->setObjectForArg(stage.wizard.get(), MessageArgActor);
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            router->addMessage(ended.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WizardActionEnds)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_HelpNodePageTurns(benchmark::State& state) {
    const std::vector<std::string>& pages = TutorialBuffModel::helpPages("Using Skills");
    engine::RefPtr<TutorialHelpNode> node(
        TutorialHelpNode::create(pages, static_cast<int>(pages.size()), "Using Skills"));
    const std::size_t children = node->getChildren().size();
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(0); ++i) {
            node->buttonPressed((i / 7) % 2 == 0 ? OuyaButtonR1 : OuyaButtonL1);
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    if (node->getChildren().size() != children) {
        state.SkipWithError("the node's child count changed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HelpNodePageTurns)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr float kFrame = 1.0f / 30.0f;

// The ending from the food talk, with the keeper beside the Wizard, run to just after the jump: the
// measured frames hold the keeper's sequences, the breaking glass, the caption and the fade.
struct Ending {
    explicit Ending(engine::RecordingRenderer& renderer) {
        // Ending the last stage took the renderer from the director.
        director().setRenderer(&renderer);
        keeper = Monster::createMonsterWithName("Necromancer");
        keeper->setMapPoint(MapPoint{4, 3});
        stage.map->addChild(keeper.get());
        stage.map->getMonsters()->addObject(keeper.get());
        stage.map->addActor(keeper.get());
        model()->setLevel(16, nullptr);
        model()->getBarkeep();
        model()->midtroDialog2();
        while (elapsed < 30.5f) {
            frame();
        }
    }
    TutorialBuffModel* model() const {
        return static_cast<TutorialBuffModel*>(stage.controller->getStackModels()->objectAtIndex(0));
    }
    void frame() {
        director().mainLoop(kFrame);
        elapsed += kFrame;
    }
    Stage stage;
    engine::RefPtr<Monster> keeper;
    float elapsed = 0.0f;
};

void BM_EndingFrame(benchmark::State& state) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string root = files.getResourceRoot();
    // The art the build makes lies beside the benchmark programs' folder.
    files.setResourceRoot(
        (std::filesystem::path(root).parent_path().parent_path().parent_path() / "Resources").string());
    initializeGameArtPool();
    engine::View& view = engine::View::getInstance();
    view.setFrameSize(engine::View::kDefaultDesignSize);
    view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
    view.applyTo(director());
    engine::RecordingRenderer renderer;
    auto ending = std::make_unique<Ending>(renderer);
    std::size_t draws = 0;
    for (auto _ : state) {
        ending->frame();
        if (ending->elapsed > 41.0f) {
            // The title would follow at 42 s; the ending starts over instead.
            state.PauseTiming();
            ending.reset();
            ending = std::make_unique<Ending>(renderer);
            state.ResumeTiming();
        }
        draws = renderer.size();
        renderer.clear();
    }
    state.counters["draws"] = static_cast<double>(draws);
    ending.reset();
    director().setRenderer(nullptr);
    files.setResourceRoot(root);
}
BENCHMARK(BM_EndingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

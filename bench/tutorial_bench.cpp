// Tutorial costs: Wizard action ends delivered through the router at a step whose cells do not match,
// and page turns of the eight-page help node.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/TutorialBuffController.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/meta/TutorialHelpNode.h"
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

}  // namespace

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchLevel.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/time/Director.h"
#include "svn/actions/Charge.h"
#include "svn/actions/SearingBlade.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

using bench_level::BenchActor;
using bench_level::BenchLevel;

// Keeps every blow and answers it at once with its step report, standing in for the victims'
// controllers.
class RecordingReceiver : public VTLController {
public:
    void initializeDefaultRegistry() override {
        addMessageTypeToRegistry(MessageTypeAttackConnected);
        addMessageTypeToRegistry(MessageTypeActionStepFinished);
    }
    void updateWithMessage(VTLMessage* message) override {
        if (message->getType() == MessageTypeAttackConnected) {
            ++blows;
            postActionStepFinished();
        } else {
            ++steps;
        }
    }

    long blows = 0;
    long steps = 0;
};

// The skills' test items.
void useSkillItems() {
    const std::string source = __FILE__;
    engine::FileUtils::getInstance().setResourceRoot(source.substr(0, source.rfind("/bench/")) +
                                                     "/tests/fixtures/skills");
    resetItemDict();
    initItemDict();
}

// Health and energy that no run uses up, and blows of 3.
BenchActor* sturdy(const char* name) {
    return BenchActor::create(name, 1.0e6f, 1.0e6f, 3.0f);
}

// Charges of six cells with a victim on each and a cleave, 24 reports each, without animation; each
// lands on the next frame, back on its start cell as every victim stays.
void BM_Charges(benchmark::State& state) {
    const long charges = state.range(0);
    useSkillItems();
    BenchLevel level(16, 16);
    const MapPoint start(2, 8);
    BenchActor* bruiser = level.place(sturdy("Bruiser"), start);
    bruiser->setMeleeAttackCleaves(1.0f);
    for (int cell = 1; cell <= Charge::kMaxCells; ++cell) {
        level.place(sturdy("Victim"), start + MapPoint(cell, 0));
    }
    engine::RefPtr<RecordingReceiver> receiver = new RecordingReceiver();
    receiver->release();
    receiver->registerForMessages();
    engine::RefPtr<Charge> charge = Charge::create(bruiser, TurnActionModel::buildPlayerSkillTaM("Charge"));
    srand48(7);
    for (auto _ : state) {
        const long before = receiver->steps;
        for (long run = 0; run < charges; ++run) {
            charge->setTargetLocation(start + MapPoint(1, 0));
            charge->beginExecutionNoAnimation();
            engine::Director::getInstance().mainLoop(1.0f / 30.0f);
        }
        if (receiver->steps - before != charges * 24 || bruiser->getMapPoint() != start) {
            state.SkipWithError("a charge lost a report or its landing");
            break;
        }
    }
    state.SetComplexityN(charges);
}
BENCHMARK(BM_Charges)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// One blade without animation along a corridor of the given length, every other cell holding an actor.
void BM_SearingBladeCorridor(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    useSkillItems();
    BenchLevel level(cells + 8, 16);
    const MapPoint start(2, 8);
    BenchActor* crusader = level.place(sturdy("Crusader"), start);
    for (int cell = 2; cell <= cells; cell += 2) {
        level.place(sturdy("Victim"), start + MapPoint(cell, 0));
    }
    level.map()->getTileAtPoint(start + MapPoint(cells + 1, 0))->setTraversable(false);
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Searing Blade");
    model->setLevel(1);
    engine::RefPtr<SearingBlade> blade = SearingBlade::create(crusader, model);
    for (auto _ : state) {
        blade->setTargetLocation(start + MapPoint(2, 0));
        blade->beginExecutionNoAnimation();
        if (blade->getModel()->numResponses != cells / 2 + 1) {
            state.SkipWithError("the blade missed an actor");
            break;
        }
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(cells);
}
BENCHMARK(BM_SearingBladeCorridor)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

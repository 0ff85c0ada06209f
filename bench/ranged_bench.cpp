#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchLevel.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/time/Director.h"
#include "svn/actions/RangedAttack.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Actor.h"
#include "svn/world/TileMask.h"

namespace {

using bench_level::BenchActor;
using bench_level::BenchLevel;

// Health that no run uses up, on the team.
BenchActor* sturdy(const char* name, _team team) {
    BenchActor* actor = BenchActor::create(name, 1.0e7f);
    actor->setOriginalTeam(team);
    return actor;
}

// Counts the step reports and ends of actions, so that each shot is known to be over.
class ReportCounter : public VTLController {
public:
    void initializeDefaultRegistry() override {
        addMessageTypeToRegistry(MessageTypeActionStepFinished);
        addMessageTypeToRegistry(MessageTypeActorActionEnded);
    }
    void updateWithMessage(VTLMessage* message) override {
        (message->getType() == MessageTypeActorActionEnded ? ends : steps) += 1;
    }

    long steps = 0;
    long ends = 0;
};

// A ball that pierces, never lands and comes in a stack that outlasts every run.
constexpr char kBall[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>Name</key><string>Bowling Ball</string>
<key>Equip Data</key><dict><key>Type</key><string>None</string></dict>
<key>Thrown Data</key><dict>
<key>Accuracy</key><string>60</string><key>Chance to Break</key><string>100</string>
<key>Damage</key><dict><key>Min</key><string>1</string><key>Max</key><string>1</string></dict>
</dict>
<key>Stack Size</key><dict><key>Min</key><string>1</string><key>Max</key><string>1</string></dict>
</dict></plist>)";

// Throws without animation through three actors, each piercing throw set up, its three impacts resolved
// and answered, its end posted and the frames stepped until all of it has come in.
void BM_PiercingThrows(benchmark::State& state) {
    const long throws = state.range(0);
    registerEffectsFactories();
    BenchLevel level(48, 16);
    BenchActor* thrower = level.place(sturdy("Thrower", TeamPlayers), MapPoint(5, 8));
    thrower->setIsBoss(true);
    for (int step : {1, 2, 3}) {
        level.place(sturdy("Target", TeamMonsters), MapPoint(5 + step, 8), true);
    }
    auto* definition =
        dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(kBall, sizeof(kBall) - 1));
    engine::RefPtr<SuperItem> ball = SuperItem::create(definition, false);
    ball->setCount(1 << 30);
    engine::RefPtr<RangedAttack> shot =
        RangedAttack::create(thrower, ball->makeThrownRangedAttackModel(), ball.get());
    engine::RefPtr<ReportCounter> counter = new ReportCounter();
    counter->release();
    counter->registerForMessages();
    srand48(11);
    for (auto _ : state) {
        for (long one = 0; one < throws; ++one) {
            const long steps = counter->steps;
            const long ends = counter->ends;
            shot->setTargetLocation(MapPoint(8, 8));
            if (shot->utilityOfExecution() == 0.0f) {
                state.SkipWithError("the throw was refused");
                return;
            }
            shot->beginExecutionNoAnimation();
            while (counter->ends == ends || counter->steps - steps < shot->getModel()->numResponses) {
                engine::Director::getInstance().mainLoop(0.1f);
            }
        }
        // Outside the measure: the floating numbers rise, fade and are cleared.
        state.PauseTiming();
        for (int frame = 0; frame < 25; ++frame) {
            engine::Director::getInstance().mainLoop(0.1f);
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(throws);
}
BENCHMARK(BM_PiercingThrows)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// 100,000 utility calls with five bystanders on the line of fire: the ammunition, energy, range and
// line checks, the line traced and its actors collected. The masks reach six cells, which the whole
// utility is measured at; the line-of-fire step, the only part that grows with the distance, is measured
// at 20 and 40 cells.
void placeLine(BenchLevel& level, int length) {
    for (int bystander = 1; bystander <= 5; ++bystander) {
        level.place(sturdy("Bystander", TeamPlayers), MapPoint(2 + bystander * length / 6, 8));
    }
    level.place(sturdy("Target", TeamPlayers), MapPoint(2 + length, 8));
}

RangedAttack* fireballFor(Actor* shooter) {
    return RangedAttack::create(
        shooter, makeRangedAttackTurnActionModel("cast", "0", "Orange Fireball", false, "", "", "", false));
}

void BM_UtilityAlongALine(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    BenchLevel level(48, 16);
    BenchActor* shooter = level.place(sturdy("Shooter", TeamMonsters), MapPoint(2, 8));
    placeLine(level, length);
    engine::RefPtr<RangedAttack> shot = fireballFor(shooter);
    shot->setPrimaryMask(TileMask::createFieldOfVisionTileMask());
    for (auto _ : state) {
        for (long call = 0; call < 100000; ++call) {
            shot->setTargetLocation(MapPoint(2 + length, 8));
            benchmark::DoNotOptimize(shot->utilityOfExecution());
        }
    }
}
BENCHMARK(BM_UtilityAlongALine)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_LineOfFire(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    BenchLevel level(48, 16);
    BenchActor* shooter = level.place(sturdy("Shooter", TeamMonsters), MapPoint(2, 8));
    placeLine(level, length);
    engine::RefPtr<RangedAttack> shot = fireballFor(shooter);
    shot->setTargetLocation(MapPoint(2 + length, 8));
    for (auto _ : state) {
        for (long call = 0; call < 100000; ++call) {
            benchmark::DoNotOptimize(shot->traceLineOfFire());
        }
    }
    state.SetComplexityN(length);
}
BENCHMARK(BM_LineOfFire)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

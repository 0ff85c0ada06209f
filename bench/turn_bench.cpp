/*
 * Times the message-driven part of a turn: a batch of blows resolved on one defender, and a full
 * turn with monster actions in four phases. The first benchmark posts all its blows, then steps
 * the director until StepCounter has as many new reports. The second needs no frames: the player's
 * decision goes to the router, TurnController asks for the phases, BenchMonsters answers with
 * prepared arrays of InstantAction, and these report back during the same call. Receivers are
 * registered before the messages they wait for are posted.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchLevel.h"
#include "engine/actions/CallFunc.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/time/Director.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/StatBuffController.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/loop/TurnController.h"
#include "svn/world/Actor.h"

namespace {

using bench_level::BenchActor;
using bench_level::BenchLevel;

// Health that no run uses up.
BenchActor* sturdy(const char* name) {
    return BenchActor::create(name, 1.0e6f);
}

// Reports its one impact and its end at once.
class InstantAction : public TurnAction {
public:
    // Hands back an autoreleased object, so a caller that needs it past the next pool drain must
    // hold a reference.
    static InstantAction* create(Actor* actor, int phase) {
        auto* action = new InstantAction();
        action->initWithActor(actor, makeTurnActionModel("Instant", 1, 0, phase, 0));
        action->autorelease();
        return action;
    }
    // The step report goes out before the end of the turn, and neither waits for a frame, which
    // lets BM_OneTurn finish a turn without running the director.
    void beginExecution() override {
        postActionStepFinished();
        announceActorTurnEnded();
    }
    void beginExecutionNoAnimation() override { beginExecution(); }
};

// The monster side: each phase request is answered with that phase's share of the actions.
class BenchMonsters : public VTLController {
public:
    void initializeDefaultRegistry() override {
        for (_messageType type : {MessageTypePreMovePhaseRequested, MessageTypeActionPhaseRequested,
                                  MessageTypeMovementPhaseRequested, MessageTypePassPhaseRequested}) {
            addMessageTypeToRegistry(type);
        }
    }
    void updateWithMessage(VTLMessage* request) override {
        VTLMessage* answer = VTLMessage::create(MessageTypeAgentTurnsDecided);
        // The request type less the pre-move type is the index into phases, 0 for pre-move itself,
        // so the four registered types need consecutive values starting there.
        answer->setObjectForArg(phases[request->getType() - MessageTypePreMovePhaseRequested].get(),
                                MessageArgTurnAction);
        VTLMessageRouter::sharedMessageController()->addMessage(answer);
    }

    // Indexed by phase; all four must hold an array before the first request, which BM_OneTurn
    // sees to before registering this receiver.
    engine::RefPtr<engine::Array> phases[4];
};

// Counts the step reports, so that the blows are known to be answered.
class StepCounter : public VTLController {
public:
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeActionStepFinished); }
    void updateWithMessage(VTLMessage*) override { ++steps; }

    long steps = 0;
};

// Blows posted at a defender that holds four buff controllers, each resolved and answered with its step
// report once the frames have run through the short hurt wait.
void BM_ResolveBlows(benchmark::State& state) {
    const long blows = state.range(0);
    registerEffectsFactories();
    BenchLevel level(16, 16);
    level.place(sturdy("Attacker"), MapPoint(8, 8));
    BenchActor* defender = level.place(sturdy("Defender"), MapPoint(8, 9));
    engine::RefPtr<ActorController> controller = ActorController::create(defender);
    controller->registerForMessages();
    for (const char* stat : {"armor", "accuracy", "strength", "resistance"}) {
        postBuffApplied(defender,
                        StatBuffController::createNewStatBuffController(stat, 1, -1, StackTypeStack, false));
    }
    engine::RefPtr<StepCounter> counter = new StepCounter();
    counter->release();
    counter->registerForMessages();
    srand48(7);
    for (auto _ : state) {
        // The counter runs on over iterations, so only the difference from this value tells how
        // many blows of this batch were answered.
        const long before = counter->steps;
        for (long blow = 0; blow < blows; ++blow) {
            postAttackConnected(defender,
                                AttackInfo::create(MapPoint(8, 8), AttackRangeMelee, 3.0f, 100, false, false,
                                                   DmgTypePhysical, DirectionDown, "", MapPoint(-1, -1),
                                                   "Attacker attacked Defender", nullptr),
                                nullptr);
        }
        while (counter->steps - before < blows) {
            engine::Director::getInstance().mainLoop(0.1f);
        }
        // Outside the measure: the floating numbers rise, fade and are cleared, and the defender heals.
        state.PauseTiming();
        // These 25 frames of 0.1 s give 2.5 s of game time, so that leftovers of one batch do not
        // slow the next.
        for (int frame = 0; frame < 25; ++frame) {
            engine::Director::getInstance().mainLoop(0.1f);
        }
        defender->setHealth(defender->getMaxHealth());
        state.ResumeTiming();
    }
    state.SetComplexityN(blows);
}
BENCHMARK(BM_ResolveBlows)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// One turn of one player and the monsters' actions spread over the four phases, every action reporting
// at once: from the decision (18) to the turn's end (32).
void BM_OneTurn(benchmark::State& state) {
    const int actions = static_cast<int>(state.range(0));
    BenchLevel level(16, 16);
    BenchActor* player = level.place(sturdy("Player"), MapPoint(8, 8));
    // The monsters are not placed in the level, so these references keep them alive as the
    // actions' actors.
    std::vector<engine::RefPtr<BenchActor>> monsters;
    engine::RefPtr<BenchMonsters> side = new BenchMonsters();
    side->release();
    for (auto& phase : side->phases) {
        phase = engine::Array::create();
    }
    for (int index = 0; index < actions; ++index) {
        BenchActor* monster = sturdy("Monster");
        monsters.emplace_back(monster);
        // Spreads the actions evenly: of 100, each phase gets 25, and action 6 goes to phase 2 in
        // both its model and its array.
        const int phase = index % 4;
        side->phases[phase]->addObject(InstantAction::create(monster, phase));
    }
    side->registerForMessages();
    engine::RefPtr<TurnController> turns = TurnController::create(1);
    turns->registerForMessages();
    engine::RefPtr<InstantAction> decision = InstantAction::create(player, TurnActionPhaseAction);
    for (auto _ : state) {
        VTLMessage* decided = VTLMessage::create(MessageTypePlayerTurnDecided);
        decided->setObjectForArg(player, MessageArgActor);
        decided->setObjectForArg(decision.get(), MessageArgTurnAction);
        VTLMessageRouter::sharedMessageController()->addMessage(decided);
        // Checked straight after addMessage, with no frame run between, so the whole turn must
        // play out inside that call.
        if (turns->isTurnInProgress()) {
            state.SkipWithError("the turn did not end");
            break;
        }
        state.PauseTiming();
        // Objects autoreleased during the turn are freed here, off the clock, and do not pile up
        // from one iteration to the next.
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(actions);
}
BENCHMARK(BM_OneTurn)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

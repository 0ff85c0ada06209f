/*
 * Times two things with the benchmark library: casting a cycle of actions without animation, and
 * working out the utility of a summon action. Each benchmark registers the effect and action
 * factories, builds a 16 by 16 level, then makes the actors and actions that its timed loop
 * reuses. Casts run one after another, because the loop steps the director until EndCounter has
 * heard the end of the current one. The utility benchmark refills its lists with the timer paused
 * before each call.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "BenchLevel.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/actions/SummonMonster.h"
#include "svn/actions/UseItem.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLController.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/StatBuffController.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Actor.h"

namespace {

using bench_level::BenchActor;
using bench_level::BenchLevel;

// Health of 100 and energy that no run uses up.
BenchActor* tireless(const char* name) {
    return BenchActor::create(name, 100.0f, 1.0e9f);
}

// Counts the ends of actions, so that each cast is known to be over.
class EndCounter : public VTLController {
public:
    // With only this type registered, updateWithMessage can count without looking at the message.
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeActorActionEnded); }
    void updateWithMessage(VTLMessage*) override { ++ends; }
    long ends = 0;
};

// Casts without animations cycling through the spells and the item use, on a caster that holds five
// buff controllers; the frames run through the short waits of the casts that have them.
void BM_NoAnimationCasts(benchmark::State& state) {
    const long casts = state.range(0);
    registerEffectsFactories();
    registerActionsFactories();
    BenchLevel level(16, 16);
    BenchActor* caster = level.place(tireless("Caster"), MapPoint(8, 8));
    caster->setOriginalTeam(TeamPlayers);
    level.place(tireless("Victim"), MapPoint(9, 8))->setOriginalTeam(TeamMonsters);
    engine::RefPtr<ActorController> controller = ActorController::create(caster);
    controller->registerForMessages();
    for (const char* stat : {"armor", "accuracy", "strength", "resistance", "critBonus"}) {
        postBuffApplied(caster,
                        StatBuffController::createNewStatBuffController(stat, 1, -1, StackTypeStack, false));
    }
    // Counted references keep the eight actions alive for the whole run, since the timed loop
    // starts the same objects again and again.
    std::vector<engine::RefPtr<TurnAction>> spells;
    for (const char* name : {"Confuse", "Dino Form", "Healing", "Martyrin'", "Purify", "Scales"}) {
        spells.emplace_back(controller->buildTurnActionFromModel(TurnActionModel::buildPlayerSkillTaM(name)));
    }
    spells.emplace_back(
        controller->buildTurnActionFromModel(TurnActionModel::buildMonsterAbilityTaM("Morph Ball")));
    engine::RefPtr<SuperItem> potion = SuperItem::create(engine::Dictionary::create(), false);
    UseItem* use = UseItem::create(caster, makeUseItemTurnActionModel());
    use->setItem(potion.get());
    spells.emplace_back(use);
    for (const engine::RefPtr<TurnAction>& spell : spells) {
        spell->setTargetLocation(MapPoint(9, 8));
    }
    // The RefPtr takes its own reference, so release drops the one from new and leaves the pointer
    // as the owner.
    engine::RefPtr<EndCounter> counter = new EndCounter();
    counter->release();
    counter->registerForMessages();
    // A fixed seed makes the random draws repeat from run to run.
    srand48(11);
    for (auto _ : state) {
        for (long cast = 0; cast < casts; ++cast) {
            // Read before the cast starts, because an action may end inside
            // beginExecutionNoAnimation; the wait below is then skipped.
            const long before = counter->ends;
            // Cast 9 takes entry 9 % 8 = 1, Dino Form; 1000 casts start each entry 125 times.
            spells[static_cast<std::size_t>(cast) % spells.size()]->beginExecutionNoAnimation();
            while (counter->ends == before) {
                engine::Director::getInstance().mainLoop(0.1f);
            }
            // Refilled after each cast, so that costs do not add up over the run.
            caster->setEnergy(caster->getMaxEnergy());
        }
    }
    state.SetComplexityN(casts);
}
BENCHMARK(BM_NoAnimationCasts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The utility of a summoner whose model counts summons of which half have died since the last check:
// the dead leave both lists in one pass.
void BM_SummonUtility(benchmark::State& state) {
    const long count = state.range(0);
    registerEffectsFactories();
    registerActionsFactories();
    BenchLevel level(16, 16);
    BenchActor* summoner = level.place(tireless("Summoner"), MapPoint(8, 8));
    SummonTurnActionModel* model = SummonTurnActionModel::create("SpawnMonster");
    model->summonTypes = {"Imp"};
    model->level = static_cast<int>(count);
    engine::RefPtr<SummonMonster> summon = SummonMonster::createSummonMonster(summoner, model);
    std::vector<engine::RefPtr<BenchActor>> summons;
    for (long index = 0; index < count; ++index) {
        // The actors are made once and held here, so they outlive the clearing of the summoner's
        // and the model's lists.
        summons.emplace_back(tireless("Summon"));
    }
    for (auto _ : state) {
        // The utility check drops the dead from both lists, so each iteration must fill them
        // again, untimed. Even indexes get health 0 and odd ones 100: of 1000 summons, 500 are
        // dead at every check.
        state.PauseTiming();
        summoner->getSummons()->removeAllObjects();
        model->spawnedAgents.clear();
        for (long index = 0; index < count; ++index) {
            BenchActor* actor = summons[static_cast<std::size_t>(index)].get();
            actor->setHealth(index % 2 == 0 ? 0.0f : 100.0f);
            summoner->getSummons()->addObject(actor);
            model->spawnedAgents.emplace_back(actor);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(summon->utilityOfExecution());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_SummonUtility)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

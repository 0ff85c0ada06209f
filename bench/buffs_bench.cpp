/*
 * Measures what stat buffs cost, both in play and in saves. The first benchmark gives actors five
 * permanent buffs through the message router and times the end of one action per actor. The other
 * two build a root object full of actors with buff models and time writing it to archive text and
 * restoring it from that text. The archive benchmarks need the saved types registered first, and
 * all of them drain the autorelease pool by hand because no frame loop runs here.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/DescribedObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/loop/ActorController.h"
#include "svn/world/Actor.h"

namespace {

// Saved-type numbers borrowed for the benchmark's own actor and root: nothing else is registered here.
constexpr int kBenchActorType = 33;
constexpr int kBenchRootType = 60;

const char* const kStats[] = {"armor", "accuracy", "strength", "maxHealth", "marksman"};

// A minimal concrete actor: it deals no damage and exists to carry buffs and be archived.
class BenchActor : public Actor {
public:
    BenchActor() = default;
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return kBenchActorType; }
};

// Holds the actors of one save.
class BenchRoot : public engine::Ref, public DescribedObject {
public:
    // The array exists from the start, so actors can be added to a new root at once.
    BenchRoot() : actors(engine::Array::create()) {}
    int getSerializeableType() const override { return kBenchRootType; }

    engine::RefPtr<engine::Array> actors;

protected:
    void describe(RecordArchive& archive) override { archive.field("actors", actors, holding<BenchActor>); }
};

// Called by both archive benchmarks and for each of their sizes, so its own two types are checked
// before they are registered.
void registerBenchTypes() {
    registerCoreSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerEffectsFactories();
    ObjectFactory& factory = ObjectFactory::getInstance();
    if (!factory.isRegistered(kBenchActorType)) {
        factory.registerEngineType<BenchActor>(kBenchActorType, "BenchActor");
    }
    if (!factory.isRegistered(kBenchRootType)) {
        factory.registerEngineType<BenchRoot>(kBenchRootType, "BenchRoot");
    }
    // Keeps the writer from printing the archive, which would otherwise be part of the measured
    // time.
    ArchiveWriter::setEchoToStandardOutput(false);
}

void postActionEnded(Actor* actor) {
    VTLMessage* message = VTLMessage::create(MessageTypeActorActionEnded);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Every actor's action ends once; each of its five permanent controllers counts down.
void BM_OneTurnCountdown(benchmark::State& state) {
    const int actorCount = static_cast<int>(state.range(0));
    // Drops receivers left by an earlier run, which would otherwise also get these messages.
    VTLMessageRouter::sharedMessageController()->clear();
    std::vector<engine::RefPtr<BenchActor>> actors;
    std::vector<engine::RefPtr<ActorController>> controllers;
    for (int index = 0; index < actorCount; ++index) {
        engine::RefPtr<BenchActor> actor = new BenchActor();
        // The new object starts with one reference and the RefPtr adds a second; giving up the
        // first leaves the RefPtr as owner.
        actor->release();
        engine::RefPtr<ActorController> controller = ActorController::create(actor.get());
        // The controller must be listening before the buffs are posted below, since it is the one
        // that takes them up.
        controller->registerForMessages();
        for (const char* stat : kStats) {
            VTLMessage* message = VTLMessage::create(MessageTypeBuffApplied);
            message->setObjectForArg(actor.get(), MessageArgActor);
            message->setObjectForArg(
                StatBuffController::createNewStatBuffController(stat, 1, -1, StackTypeStack, false),
                MessageArgBuff);
            VTLMessageRouter::sharedMessageController()->addMessage(message);
        }
        actors.push_back(actor);
        controllers.push_back(controller);
    }
    // Releases the setup's messages now, so that the first timed drain does not pay for them.
    engine::AutoreleasePool::getInstance().drain();
    // The buffs are permanent, so no turn removes one and every iteration has the same work.
    for (auto _ : state) {
        for (const auto& actor : actors) {
            postActionEnded(actor.get());
        }
        // Part of the measured time: without it the messages of all iterations would pile up in
        // the pool.
        engine::AutoreleasePool::getInstance().drain();
    }
    // Complexity is counted in controllers, not actors: 60 actors make 300.
    state.SetComplexityN(actorCount * 5);
    // The controllers are let go while their actors are still held by the vector above.
    controllers.clear();
    VTLMessageRouter::sharedMessageController()->clear();
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_OneTurnCountdown)->Arg(15)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond)->Complexity();

// Returns an autoreleased root, so the caller has to hold it before the pool is next drained.
BenchRoot* makeRoot(int actorCount) {
    auto* root = new BenchRoot();
    root->autorelease();
    for (int index = 0; index < actorCount; ++index) {
        auto* actor = new BenchActor();
        for (int model = 0; model < 10; ++model) {
            // Ten models over five stats give each stat two: armor comes at model 0 and 5, with 3
            // and 8 as the third argument.
            actor->getBuffModels()->addObject(StatBuffModel::createStatBuffModel(
                kStats[model % 5], 1.5f, 3 + model, StackTypeStack, 1, ""));
        }
        root->actors->addObject(actor);
        // The array holds its own reference; dropping this one lets the actor die with the root.
        actor->release();
    }
    return root;
}

void BM_WriteActorsWithBuffs(benchmark::State& state) {
    registerBenchTypes();
    engine::RefPtr<BenchRoot> root = makeRoot(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new writer each time, so nothing remembered from the previous archive shortens the
        // work.
        ArchiveWriter writer;
        benchmark::DoNotOptimize(writer.buildArchiveText(root.get()));
    }
    state.SetComplexityN(state.range(0));
    engine::AutoreleasePool::getInstance().drain();
}
// With ten models to an actor, the sizes stand for 1250, 2500 and 5000 models.
BENCHMARK(BM_WriteActorsWithBuffs)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RestoreActorsWithBuffs(benchmark::State& state) {
    registerBenchTypes();
    engine::RefPtr<BenchRoot> root = makeRoot(static_cast<int>(state.range(0)));
    ArchiveWriter writer;
    // The text is made once outside the loop, so writing is not measured and every restore reads
    // the same input.
    const std::string text = writer.buildArchiveText(root.get());
    // Names the expected root type and the other types the text may contain; a new kind of object
    // under the root needs its number added here.
    const ArchivePolicy policy(kBenchRootType, {kBenchActorType, 29, 30, 53});
    for (auto _ : state) {
        benchmark::DoNotOptimize(restoreObjectFromArchiveText(text, policy));
        // Frees what the restore left in the pool, so memory does not grow with the iterations.
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RestoreActorsWithBuffs)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

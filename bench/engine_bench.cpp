/*
 * Times three basic engine services: a frame with thousands of running actions, the autorelease
 * pool, and the property list reader. The director and the pool are process-wide, so the frame
 * benchmark ends the director before and after its run. The other two drain the pool inside the
 * timed loop, which makes freeing the objects part of their result.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/MoveBy.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/data/PropertyList.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr int kNodes = 2000;

void frameWithRunningActions(benchmark::State& state) {
    engine::Director& director = engine::Director::getInstance();
    // Drops whatever scene an earlier run left, so that the frame holds nothing but the nodes made
    // here.
    director.end();
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    director.mainLoop(kFrame);
    const auto actions = static_cast<int>(state.range(0));
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        // Deals the actions out evenly: with 10000 of them node 0 takes numbers 0, 2000, 4000,
        // 6000 and 8000, so each node runs five, and with 20000 ten.
        for (int a = i; a < actions; a += kNodes) {
            // Long enough never to finish during a run.
            node->runAction(engine::MoveBy::create(1.0e6f, engine::Vec2(1.0e6f, 0.0f)));
        }
    }
    // One untimed frame takes the work of the first step out of the measurement.
    director.mainLoop(kFrame);
    for (auto _ : state) {
        director.mainLoop(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * actions);
    director.end();
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(frameWithRunningActions)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

class Pooled : public engine::Ref {};

void autoreleaseAndDrain(benchmark::State& state) {
    constexpr int kObjects = 100000;
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            (new Pooled())->autorelease();
        }
        pool.drain();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(autoreleaseAndDrain)->Unit(benchmark::kMillisecond);

// About a megabyte of the kind of list the game reads: many small dictionaries in an array.
std::string megabytePropertyList() {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
        "version=\"1.0\">\n<dict>\n<key>frames</key>\n<array>\n";
    // The size is tested before each entry is added, so the text passes one megabyte by less than
    // one entry plus the closing tags.
    for (int i = 0; text.size() < 1024 * 1024; ++i) {
        text += "<dict><key>name</key><string>frame_" + std::to_string(i) +
                ".png</string><key>x</key><integer>" + std::to_string(i % 1024) +
                "</integer><key>scale</key><real>0.75</real><key>rotated</key><false/></dict>\n";
    }
    text += "</array>\n</dict>\n</plist>\n";
    return text;
}

void readMegabytePropertyList(benchmark::State& state) {
    const std::string text = megabytePropertyList();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::PropertyList::readData(text.data(), text.size()));
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(readMegabytePropertyList)->Unit(benchmark::kMillisecond);

}  // namespace

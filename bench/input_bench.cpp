// Input costs: one frame's poll of four bound controllers with each character's request reaching a
// receiver, the targeting overlay's step over many offsets, and one overlay of 21 x 21 cells drawn into
// the recording renderer.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/headless/RecordingRenderer.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/TargetingLayer.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

using engine::RefPtr;

// The time step handed to each poll.
constexpr float kFrame = 1.0f / 30.0f;

// Counts the players' turn requests.
class CountingReceiver : public VTLController {
public:
    static CountingReceiver* create() {
        auto* receiver = new CountingReceiver();
        receiver->autorelease();
        return receiver;
    }
    // One type is registered, so updateWithMessage() can count without looking at the message.
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeFaceDirectionRequested); }
    void updateWithMessage(VTLMessage*) override { ++received; }

    long received = 0;
};

// A quiet shared level of 30 x 30 cells.
struct QuietLevel {
    QuietLevel() {
        // An empty sink swallows the log lines, so writing them out does not show up in the
        // timings. It is set before the map is made, to cover the setup too.
        engine::setLogSink([](const engine::LogLine&) {});
        VTLMessageRouter::sharedMessageController()->clear();
        level = VTLMap::createForLoading();
        level->setMapSize(30, 30);
    }
    // The shared map is destroyed after this object's own reference is gone, and the silent sink
    // is removed last, so the teardown is quiet as well.
    ~QuietLevel() {
        VTLMessageRouter::sharedMessageController()->clear();
        level = nullptr;
        VTLMap::destroySharedMap();
        engine::AutoreleasePool::getInstance().drain();
        engine::setLogSink(nullptr);
    }
    RefPtr<VTLMap> level;
};

void BM_PollFourControllers(benchmark::State& state) {
    QuietLevel quiet;
    RefPtr<GameInputLayer> layer(GameInputLayer::create());
    layer->registerForMessages();
    const PlayerClass classes[] = {PlayerClassCrusader, PlayerClassWizard, PlayerClassScoundrel,
                                   PlayerClassBruiser};
    std::vector<RefPtr<Player>> players;
    // Controllers count from 1, the class list from 0. The vector holds a reference to each player
    // for the length of the benchmark.
    for (unsigned n = 1; n <= 4; ++n) {
        Player* player = Player::create();
        player->setPlayerClass(classes[n - 1]);
        player->setMaxHealth(10.0f);
        player->setHealth(10.0f);
        players.emplace_back(player);
        layer->mapPlayerToController(player, n);
    }
    RefPtr<CountingReceiver> receiver(CountingReceiver::create());
    receiver->registerForMessages();
    for (auto _ : state) {
        // A pool scope for each poll frees that poll's messages at the end of the iteration,
        // within the measured time.
        engine::AutoreleasePool::Scope frame;
        for (int n = 1; n <= 4; ++n) {
            ConsoleController* record = getController(n);
            // Set to zero before each poll, so a lock left by the last request does not hold this
            // one back.
            record->setLockTimer(0.0f);
            // Exactly one of the thirteen flags, the sixth, is set, and it is the same for the
            // four controllers.
            record->update(false, false, false, false, false, true, false, false, false, false, false, false,
                           false);
        }
        layer->updateControllers(kFrame);
    }
    // Comes to 4 when each controller's press turns into one request. A lower figure means that
    // the timed polls did less than intended.
    state.counters["requests per poll"] =
        static_cast<double>(receiver->received) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PollFourControllers)->Unit(benchmark::kMicrosecond);

// Offsets on every other row, so that no step finds the wanted cell and each walks the whole list.
std::vector<MapPoint> spreadOffsets(int count) {
    std::vector<MapPoint> offsets;
    for (int i = 0; i < count; ++i) {
        // A hundred offsets to a row, columns -50 to 49, rows two apart from -100 up: i = 0 gives
        // (-50, -100) and i = 250 gives (0, -96). The direction test in the next benchmark relies
        // on these numbers.
        offsets.emplace_back(i % 100 - 50, 2 * (i / 100) - 100);
    }
    return offsets;
}

void BM_SelectTargetInDirection(benchmark::State& state) {
    QuietLevel quiet;
    const int count = static_cast<int>(state.range(0));
    RefPtr<TargetingLayer> overlay(TargetingLayer::createWithTargetOffsets(
        spreadOffsets(count), MapPoint(15, 15), nullptr, PlayerClassWizard));
    bool up = true;
    for (auto _ : state) {
        overlay->selectTargetInDirection(up ? DirectionUp : DirectionDown);
        benchmark::DoNotOptimize(overlay->getSelectedIndex());
        // Up to the top row, then down to the bottom one, so each step has somewhere to go.
        const MapPoint selected = overlay->getSelectedOffset();
        // The last row is 2 * (count / 100) - 102, which is 98 for 10000 offsets and 298 for
        // 20000. Going up lasts until that row is reached, and going down until row -100, where it
        // turns again. A change to the offsets' layout has to be carried over here.
        up = up ? selected.y < 2 * (count / 100) - 102 : selected.y <= -100;
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_SelectTargetInDirection)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_DrawOverlayOf441Cells(benchmark::State& state) {
    QuietLevel quiet;
    std::vector<MapPoint> offsets;
    // 21 x 21 offsets make the 441 cells. Around (15, 15) they cover cells 5 to 25, inside the 30
    // x 30 level.
    for (int y = -10; y <= 10; ++y) {
        for (int x = -10; x <= 10; ++x) {
            offsets.emplace_back(x, y);
        }
    }
    RefPtr<TargetingLayer> overlay(
        TargetingLayer::createWithTargetOffsets(offsets, MapPoint(15, 15), nullptr, PlayerClassScoundrel));
    engine::RecordingRenderer renderer;
    for (auto _ : state) {
        renderer.beginFrame();
        // The overlay is drawn directly with an identity transform, so no director or scene adds
        // to the time.
        overlay->draw(renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.size());
    }
}
BENCHMARK(BM_DrawOverlayOf441Cells)->Unit(benchmark::kMicrosecond);

}  // namespace

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "svn/core/LineTracing.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLLevel.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"

namespace {

class CountingController : public VTLController {
public:
    static CountingController* create() {
        auto* controller = new CountingController();
        controller->autorelease();
        return controller;
    }
    // Subscribes to the single type that the benchmark sends; other types would not reach this
    // controller.
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeActionStepFinished); }
    // Does no work, but keeps the compiler from dropping the message as unused.
    void updateWithMessage(VTLMessage* message) override { benchmark::DoNotOptimize(message); }
};

// Every message goes to `receivers` controllers; the pool is drained once per 1000 messages, as a frame
// would drain it.
void BM_DeliverMessages(benchmark::State& state) {
    VTLMessageRouter* router = VTLMessageRouter::sharedMessageController();
    // Removes the receivers of the previous size, which would otherwise add to the count given
    // here.
    router->clear();
    const int receivers = static_cast<int>(state.range(0));
    const int messages = static_cast<int>(state.range(1));
    for (int i = 0; i < receivers; ++i) {
        // The pointer is not kept, so past the drain below nothing in this function holds the
        // controller.
        CountingController::create()->registerForMessages();
    }
    engine::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        for (int i = 0; i < messages; ++i) {
            router->addMessage(VTLMessage::create(MessageTypeActionStepFinished));
            // True at 999, 1999 and so on, after each full thousand; 100000 messages make 100
            // drains.
            if (i % 1000 == 999) {
                engine::AutoreleasePool::getInstance().drain();
            }
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    // Counts deliveries, not messages: 100000 messages to 40 receivers are 4 million items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * messages * receivers);
    router->clear();
}
BENCHMARK(BM_DeliverMessages)
    ->Args({10, 1000000})
    ->Args({1, 100000})
    ->Args({10, 100000})
    ->Args({40, 100000})
    ->Unit(benchmark::kMillisecond);

// An open floor with a wall border.
class OpenGrid : public VTLLevel {
public:
    // The size is given to the base class for its grid and also kept here, since the wall border
    // is worked out from it.
    OpenGrid(int width, int height) : width_(width), height_(height) { setGridSize(width, height); }
    std::optional<MapPoint> getAveragedPlayerMapPoint() const override { return std::nullopt; }
    bool hasSpawnPoint() const override { return false; }
    MapPoint randomSpawnPoint() override { return MapPoint(-1, -1); }
    int getLevelNum() const override { return 1; }
    int getWorldNum() const override { return 1; }
    engine::Node* getLevelNode() override { return nullptr; }

protected:
    VTLCell cellOnGrid(MapPoint cell) const override {
        // On the 100 x 100 grid rows and columns 0 and 99 are wall, which leaves 98 x 98 cells of
        // floor.
        const bool border = cell.x == 0 || cell.y == 0 || cell.x == width_ - 1 || cell.y == height_ - 1;
        VTLCell answer;
        answer.traversable = !border;
        answer.enterable = !border;
        return answer;
    }

private:
    int width_;
    int height_;
};

// `walks` plain walks of `cells` cells each, on lines of every slope across a 100 x 100 grid.
void BM_PlainWalks(benchmark::State& state) {
    OpenGrid grid(100, 100);
    // The grid is a local object, so it must be taken back as the current level before this
    // function returns.
    VTLLevel::setCurrentLevel(&grid);
    const int cells = static_cast<int>(state.range(0));
    const int walks = static_cast<int>(state.range(1));
    std::vector<std::pair<MapPoint, MapPoint>> lines;
    // For 40 cells this makes 82 lines: 41 from (10, 10) ending between (50, 10) and (50, 50), and
    // 41 from (80, 80) ending between (80, 40) and (40, 40). None touches the border, so no walk
    // is cut short by a wall.
    for (int minor = 0; minor <= cells; ++minor) {
        lines.emplace_back(MapPoint(10, 10), MapPoint(10 + cells, 10 + minor));
        lines.emplace_back(MapPoint(80, 80), MapPoint(80 - minor, 80 - cells));
    }
    long long walked = 0;
    for (auto _ : state) {
        for (int i = 0; i < walks; ++i) {
            // Takes the lines in turn, so all slopes get nearly the same share of the walks.
            const auto& line = lines[i % lines.size()];
            int cellCount = 0;
            MapPoint stopCell;
            const bool clear = traceLineBetweenPoints(line.first, line.second, cellCount, stopCell, nullptr,
                                                      nullptr, false, false, false);
            benchmark::DoNotOptimize(clear);
            walked += cellCount;
        }
    }
    // The sum already covers all iterations, so it is not multiplied by their number.
    state.SetItemsProcessed(walked);
    VTLLevel::setCurrentLevel(nullptr);
}
BENCHMARK(BM_PlainWalks)
    ->Args({20, 1000000})
    ->Args({10, 100000})
    ->Args({20, 100000})
    ->Args({40, 100000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

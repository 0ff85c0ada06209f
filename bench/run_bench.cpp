// Costs of whole runs played headless: the program's start up to the title with the test player
// pressing through the splash, and one turn of the test player's own work (its choice and the turn-end
// checks) on a level of the first world holding 20 monsters.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/time/Director.h"
#include "jni/Host.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLMap.h"
#include "svn/world/VTLTile.h"
#include "tools/soak/SoakPlayer.h"
#include "tools/soak/SoakRun.h"
#include "tools/soak/TurnInvariants.h"

namespace {

constexpr int kMonsters = 20;
constexpr int kMostFrames = 30 * 120;

template <typename T>
bool runs() {
    return dynamic_cast<T*>(engine::Director::getInstance().getRunningScene()) != nullptr;
}

// A save folder of the benchmark's own, emptied for every start, and the headless host on it.
class HeadlessProgram {
public:
    HeadlessProgram() {
        ArchiveWriter::setEchoToStandardOutput(false);
        std::string folder = (std::filesystem::temp_directory_path() / "vtl-run-bench-XXXXXX").string();
        if (mkdtemp(folder.data()) != nullptr) {
            folder_ = folder;
        }
    }
    ~HeadlessProgram() {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    bool start(long seed) {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_, ignored);
        HostOptions options;
        options.headless = true;
        options.seed = seed;
        options.saveDirectory = folder_;
        options.resourceDirectory = VTL_BUILD_RESOURCES_DIR;
        host_ = std::make_unique<Host>(options);
        player_ = std::make_unique<SoakPlayer>(seed);
        return host_->start();
    }
    // Frames with the test player until a scene of the type runs; false after two minutes of play.
    template <typename T>
    bool playUntil() {
        for (int frame = 0; frame < kMostFrames; ++frame) {
            player_->beforeFrame();
            host_->runFrame();
            if (runs<T>()) {
                return true;
            }
        }
        return false;
    }
    void stop() {
        host_.reset();
        player_.reset();
        SoakRun::forgetEarlierRun();
    }
    SoakPlayer& player() { return *player_; }

private:
    std::string folder_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<SoakPlayer> player_;
};

void BM_StartToTheTitle(benchmark::State& state) {
    HeadlessProgram program;
    for (auto _ : state) {
        if (!program.start(1) || !program.playUntil<TitleScene>()) {
            state.SkipWithError("the title never came");
            return;
        }
        state.PauseTiming();
        program.stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToTheTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Monsters on free floor of the level until it holds `count`.
void fillWithMonsters(VTLMap& level, int count) {
    for (int y = 0; y < level.getHeight() && level.getNumMonsters() < count; ++y) {
        for (int x = 0; x < level.getWidth() && level.getNumMonsters() < count; x += 3) {
            VTLTile* tile = level.getTileAtPoint(MapPoint(x, y));
            if (tile == nullptr || !tile->canActorEnterTile()) {
                continue;
            }
            Monster* monster = Monster::create();
            monster->setName("Rat");
            monster->setOriginalTeam(TeamMonsters);
            monster->setMaxHealth(8);
            monster->setHealth(8);
            monster->setMapPoint(MapPoint(x, y));
            level.spawnNewMonster(monster);
        }
    }
}

void BM_TestPlayerTurnAmongTwentyMonsters(benchmark::State& state) {
    HeadlessProgram program;
    if (!program.start(1) || !program.playUntil<GameScene>() || VTLMap::getSharedMap() == nullptr) {
        state.SkipWithError("no level came");
        return;
    }
    VTLMap& level = *VTLMap::getSharedMap();
    fillWithMonsters(level, kMonsters);
    for (auto _ : state) {
        // The choice and its press, the let-go, then the turn-end checks.
        program.player().turnEnded();
        program.player().beforeFrame();
        program.player().beforeFrame();
        benchmark::DoNotOptimize(TurnInvariants::check(level));
    }
    state.counters["monsters"] = level.getNumMonsters();
}
BENCHMARK(BM_TestPlayerTurnAmongTwentyMonsters)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

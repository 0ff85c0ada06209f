/*
 * Times tile mask queries, the end of a turn with many tile agents, and the moves of one actor.
 * The global allocation functions are replaced by counting ones, and the mask and move runs report
 * the difference in that count around their timed work. The two map runs build a level through
 * VTLMap::createForLoading, size and fill it before the loop, and afterwards destroy the shared
 * map before draining the pool. The turn run also renews its fire tiles in every iteration with
 * the clock stopped.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/FireTile.h"
#include "svn/world/Monster.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

// Every allocation of the process is counted, so that a benchmark can show that its timed work makes none.
// The replacements pair malloc with free, which g++ cannot see through once they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
// Atomic because any thread may allocate. The constant initializer makes it usable even for
// allocations made while other globals are being constructed.
std::atomic<long> allocations{0};
}  // namespace

// The standard library's default array and nothrow forms call this one, so they are counted here
// too.
void* operator new(std::size_t size) {
    // Relaxed order is enough: only the total matters, and no other data is published through it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, but operator new must not, so an empty request asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

// Compilers may pick this sized form for a delete. It has to release through free like the other,
// since the memory came from malloc; the size is not needed.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

TileMask* const* allMasks() {
    // Built on the first call. The benchmark makes that call before it reads the allocation count,
    // so creating the masks is not part of the result.
    static TileMask* const masks[] = {
        TileMask::createCrossTileMask(),
        TileMask::createPlusTileMask(),
        TileMask::createThreeByThreeTileMask(),
        TileMask::createFourByFourTileMask(),
        TileMask::createRangedTileMask(),
        TileMask::createRangedTileMaskWithOrigin(),
        TileMask::createFogTileMask(),
        TileMask::createFogLoSTileMask(),
        TileMask::createAssassinTeleportTileMask(),
        TileMask::createDiamondTileMask(),
        TileMask::createRangedCrossTileMask(),
        TileMask::createRangedCrossTileMaskWithOrigin(),
        TileMask::createStraightLineTileMask(),
        TileMask::createTwoLongCrossTileMask(),
        TileMask::createKnighTileMask(),
        TileMask::createSatanSwipeTileMask(),
        TileMask::createUnholyFiresTileMask(),
        TileMask::createFieldOfVisionTileMask(),
        TileMask::createBossFieldOfVisionTileMask(),
        TileMask::createCameraFieldOfVisionTileMask(),
        TileMask::createChallengeAssassinTeleportTileMask(),
    };
    return masks;
}
// Must match the number of entries in allMasks, which returns a bare pointer without a length; a
// larger value would read past the array.
constexpr int kMaskCount = 21;

// Ten million containment questions spread over the 21 masks, offsets from -8 to 8, then a walk of every
// offset list. Each iteration is the whole batch.
void BM_MaskContainment(benchmark::State& state) {
    TileMask* const* masks = allMasks();
    std::vector<MapPoint> offsets;
    srand48(1);
    for (int index = 0; index < 1024; ++index) {
        // The remainder runs from 0 to 16, and taking 8 away gives -8 to 8.
        offsets.emplace_back(static_cast<int>(lrand48() % 17) - 8, static_cast<int>(lrand48() % 17) - 8);
    }
    long made = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        long inside = 0;
        int mask = 0;
        for (int query = 0; query < 10'000'000; ++query) {
            // The & 1023 wraps the index and works only because there are 1024 offsets, a power of
            // two: query 1025 reads offset 1. As 1024 and 21 share no factor, each mask meets each
            // offset slot once in every 21504 queries.
            inside += masks[mask]->doesTileMaskContainOffset(offsets[query & 1023]) ? 1 : 0;
            mask = mask + 1 == kMaskCount ? 0 : mask + 1;
        }
        for (int walked = 0; walked < kMaskCount; ++walked) {
            for (const MapPoint& offset : masks[walked]->getContainedOffsets()) {
                // Adding the coordinates gives the walk a result that is used, so the compiler
                // cannot drop the loop.
                inside += offset.x + offset.y;
            }
        }
        benchmark::DoNotOptimize(inside);
        made += allocations.load() - before;
    }
    // This is the sum over all iterations, not an average.
    state.counters["allocations"] = static_cast<double>(made);
}
BENCHMARK(BM_MaskContainment)->Unit(benchmark::kMillisecond);

// One turn end with the given number of fire tiles on an 80 x 80 level, every other one under an actor,
// all on their last turn. The cells are numbered as a layout is read, from the top row down.
void BM_TurnEnd(benchmark::State& state) {
    engine::LogCapture quiet;
    VTLMessageRouter::sharedMessageController()->clear();
    const int agentCount = static_cast<int>(state.range(0));
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(80, 80);
    // Rows of 68 cells start at x = 6, y = 73 and go down: index 0 is (6, 73), 67 is (73, 73) and
    // 68 is (6, 72). The last of 2000 tiles lies at (33, 44).
    auto cellOf = [](int index) { return MapPoint(6 + index % 68, 73 - index / 68); };
    std::vector<engine::RefPtr<Monster>> actors;
    for (int index = 0; index < agentCount; index += 2) {
        Monster* actor = Monster::create();
        actor->setMapPoint(cellOf(index));
        map->addChild(actor);
        map->addActor(actor);
        // These references keep the actors valid for the health reset whatever the map does with
        // them.
        actors.emplace_back(actor);
    }
    for (auto _ : state) {
        state.PauseTiming();
        map->getNumbersLayer()->removeAllChildren();
        for (const engine::RefPtr<Monster>& actor : actors) {
            // Back to the same health each time, so damage from one turn cannot add up over the
            // iterations.
            actor->setHealthWithOverheal(1000.0f);
        }
        for (int index = 0; index < agentCount; ++index) {
            FireTile* fire = FireTile::create();
            fire->setInitialMapPoint(cellOf(index));
            // Ages the new tile before the map knows it, so that the timed update meets every tile
            // at the same late turn.
            for (int turn = 0; turn < 5; ++turn) {
                fire->turnEnded(nullptr);
            }
            map->addTileAgent(fire);
        }
        // Leftovers of the setup are freed now, or a later drain would mix them with those of the
        // timed update.
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
        map->updateTileAgents();
        benchmark::DoNotOptimize(map->getTileAgents().size());
    }
    // The vector's references go first, so that they do not hold the monsters past the destruction
    // of the map and the drain.
    actors.clear();
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_TurnEnd)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// A million checks and moves back and forth between two cells, for an actor of 1, 2 or 4 cells.
void BM_MovePairs(benchmark::State& state) {
    engine::LogCapture quiet;
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(80, 80);
    Monster* walker = Monster::create();
    walker->setMapPoint(MapPoint(10, 10));
    const MapPoint shape[] = {{1, 0}, {0, 1}, {1, 1}};
    // Adds one cell fewer than the argument, as the origin counts too: 1 adds none, 2 adds (1, 0),
    // and 4 adds all three for a 2 x 2 block. The argument must not exceed 4, the origin plus the
    // three entries of shape.
    for (int extra = 0; extra + 1 < state.range(0); ++extra) {
        walker->addTileLocationRelativeToOrigin(shape[extra]);
    }
    map->addChild(walker);
    map->addActor(walker);
    const MapPoint stops[] = {{20, 10}, {10, 10}};
    long made = 0;
    for (auto _ : state) {
        const long before = allocations.load();
        int moved = 0;
        for (int pair = 0; pair < 1'000'000; ++pair) {
            // Even pairs go to (20, 10) and odd ones back to (10, 10). The actor starts at (10,
            // 10) and the number of pairs is even, so if every move is allowed, each iteration
            // ends where it began.
            const MapPoint stop = stops[pair & 1];
            if (map->canActorMoveToPoint(walker, stop)) {
                map->moveActorToPoint(walker, stop);
                ++moved;
            }
        }
        benchmark::DoNotOptimize(moved);
        made += allocations.load() - before;
    }
    state.counters["allocations"] = static_cast<double>(made);
    state.counters["cells"] = static_cast<double>(state.range(0));
    VTLMap::destroySharedMap();
    engine::AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_MovePairs)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

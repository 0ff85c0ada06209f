/*
 * Measures two boss fights: the turn-end update of the Pope's shield tiles among many monsters,
 * and long runs of hits that make Satan's orbs fly. Both build a real level in a running scene and
 * close it again, so nothing carries over through the shared map, the router or the director. The
 * first times tile agent updates on one level kept for all iterations; the second builds a new
 * level per iteration and leaves that work out of the timing.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/DarkPopeShieldTileAgent.h"
#include "svn/effects/SatanController.h"
#include "svn/effects/SatanModel.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

// Thirty frames to the second, so the 24 frames after a burst make 0.8 s.
constexpr float kFrame = 1.0f / 30.0f;

// A 60 x 60 level in a running scene, so that the nodes' actions step with the frames.
VTLMap* openLevel() {
    VTLMessageRouter::sharedMessageController()->clear();
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(engine::Scene::create());
    // An empty frame lets the director take up the new scene, which getRunningScene below must
    // return.
    director.mainLoop(0.0f);
    VTLMap* map = VTLMap::createForLoading();
    map->setMapSize(60, 60);
    director.getRunningScene()->addChild(map);
    return map;
}

// Messages go first, while the actors they refer to still exist; the pool is drained last, to free
// what the earlier steps released into it.
void closeLevel() {
    VTLMessageRouter::sharedMessageController()->clear();
    VTLMap::destroySharedMap();
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().drain();
}

Monster* monsterAt(VTLMap* map, const char* name, MapPoint cell) {
    Monster* monster = Monster::create();
    monster->setName(name);
    monster->setMapPoint(cell);
    map->spawnNewMonster(monster);
    return monster;
}

// One turn end on the Pope's arena: the four shield tiles, each free one pulling the monsters toward it,
// among the given number of monsters spread over the level.
void BM_PopeArenaTurnEnd(benchmark::State& state) {
    // Captures the log during the benchmark, so that printing does not count in the measured time.
    engine::LogCapture quiet;
    VTLMap* map = openLevel();
    for (MapPoint cell : {MapPoint(13, 24), MapPoint(13, 28), MapPoint(17, 24), MapPoint(17, 28)}) {
        DarkPopeShieldTileAgent* tile = DarkPopeShieldTileAgent::createDarkPopeShieldTileAgent();
        // The cell is set before the map is given the tile, so the agent has its place when it is
        // added.
        tile->setInitialMapPoint(cell);
        map->addTileAgent(tile);
    }
    monsterAt(map, "Dark Pope", MapPoint(15, 26));
    const int monsters = static_cast<int>(state.range(0));
    for (int index = 0; index < monsters; ++index) {
        // Fills rows of 48 from column 6 and row 30 on. With 1000 monsters the last index, 999,
        // gives column 6 + 39 = 45 and row 30 + 20 = 50, well inside the 60 x 60 level.
        Monster* monster = monsterAt(map, "Skeleton", MapPoint(6 + index % 48, 30 + index / 48));
        // Gives all of them the same starting point of interest, a cell off the grid.
        monster->setPointOfInterest(MapPoint(-1, -1));
    }
    // The level is not rebuilt between iterations, so each update starts from the state the
    // previous one left.
    for (auto _ : state) {
        map->updateTileAgents();
        benchmark::DoNotOptimize(map->getMonsters()->count());
    }
    closeLevel();
}
BENCHMARK(BM_PopeArenaTurnEnd)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Announces a melee hit through the router, as a finished attack would; the damage travels in the
// attached AttackInfo.
void postHit(Actor* attacker, Actor* defender, float damage) {
    VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
    message->setObjectForArg(attacker, MessageArgActor);
    message->setObjectForArg(defender, MessageArgDefender);
    message->setObjectForArg(
        AttackInfo::create(MapPoint(0, 0), AttackRangeMelee, damage, 100, false, false, DmgTypePhysical,
                           DirectionDown, "", MapPoint(-1, -1), "", nullptr),
        MessageArgAttackInfo);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Hits on a player of Satan's level in bursts of ten, each followed by 0.8 s of frames in which the orbs
// fly and land; the landed orbs fly again, so the orb count stays at one burst's.
void BM_SatanOrbBursts(benchmark::State& state) {
    engine::LogCapture quiet;
    const int bursts = static_cast<int>(state.range(0));
    double orbs = 0.0;
    for (auto _ : state) {
        // Building the level and its actors is kept out of the measured time.
        state.PauseTiming();
        VTLMap* map = openLevel();
        Monster* satan = monsterAt(map, "Satan", MapPoint(23, 34));
        satan->setMaxHealth(1000.0f);
        satan->setHealth(10.0f);
        SatanModel* model = SatanModel::createSatanModel();
        satan->getBuffModels()->addObject(model);
        // Held for the whole iteration, so the controller outlives the pool drain in closeLevel.
        const engine::RefPtr<SatanController> controller =
            SatanController::createSatanController(satan, satan->getBuffModels());
        // Has to come before the first burst, or the controller would not receive the hits.
        controller->registerForMessages();
        controller->initializeGraphicsOnActor();
        Player* player = Player::create();
        player->setTeam(TeamPlayers);
        player->setMapPoint(MapPoint(23, 25));
        map->setPlayer(player);
        Monster* bat = monsterAt(map, "Satan Vampire Bat", MapPoint(22, 25));
        state.ResumeTiming();
        // An argument of 500 means 5000 hits and 12000 frames in one iteration.
        for (int burst = 0; burst < bursts; ++burst) {
            for (int hit = 0; hit < 10; ++hit) {
                postHit(bat, player, 8.0f);
            }
            for (int frame = 0; frame < 24; ++frame) {
                engine::Director::getInstance().mainLoop(kFrame);
            }
        }
        state.PauseTiming();
        // Read before closeLevel, since the model is a raw pointer that must not be used once the
        // level is gone.
        orbs = static_cast<double>(model->getOrbs()->count());
        closeLevel();
        state.ResumeTiming();
    }
    // Reports the last iteration's count, as a check that orbs do not pile up with the number of
    // bursts.
    state.counters["orb sprites"] = orbs;
}
BENCHMARK(BM_SatanOrbBursts)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

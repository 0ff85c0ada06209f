/*
 * Times three parts of the effects code: blows heard by armour and shield controllers, ended
 * actions heard by six passive skills, and the cells of a rocket's explosion. The first two send
 * their load through the shared message router, while the third calls its model directly. A level
 * object sets up the global state they lean on (factories, router, running scene, shared map,
 * animation setting) and takes it down again, so one such level has to be gone before the next is
 * built. Setup is finished before the timed loop starts, and the message loops drain the
 * autorelease pool as they go.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/AdrenalineModel.h"
#include "svn/effects/AuraSiphonModel.h"
#include "svn/effects/BloodBaskModel.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/EquipmentSwapModel.h"
#include "svn/effects/ProjectileReflectorController.h"
#include "svn/effects/QuickStepModel.h"
#include "svn/effects/RocketGuideModel.h"
#include "svn/effects/ScaleArmorController.h"
#include "svn/effects/WeaponFocusModel.h"
#include "svn/loop/ActorController.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Actor.h"
#include "svn/world/VTLMap.h"

namespace {

// The default side in cells. The 48 monsters placed below reach column 14 and row 6, so they fit.
constexpr int kSide = 16;
// Floats near this value lie 64 apart, so a plain subtraction of 10 rounds back to the same
// number.
constexpr float kEndless = 1.0e9f;

// Both damage rolls return 0, so an actor brings no random damage of its own into a measurement.
class BenchActor : public Actor {
public:
    BenchActor() = default;
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 33; }
};

// A running open level without animation, its actors with registered controllers.
class BenchLevel {
public:
    explicit BenchLevel(int side = kSide) {
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerEffectsFactories();
        // The router is shared by the whole process, so it is emptied before this level adds its
        // own receivers.
        VTLMessageRouter::sharedMessageController()->clear();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        // The map is attached through getRunningScene() below, so the scene has to be running by
        // then. The zero step passes no game time.
        engine::Director::getInstance().mainLoop(0.0f);
        // This setting is global and outlives the level; the destructor puts it to false whatever
        // it was before.
        getGameSettings()->noAnimationToggled = true;
        map_ = VTLMap::createForLoading();
        map_->setMapSize(side, side);
        engine::Director::getInstance().getRunningScene()->addChild(map_.get());
    }
    // The router is emptied first, so that no message reaches a controller or map on its way out.
    // The level's own references go next, then the shared map, and the pool is drained last to
    // free what was still waiting in it.
    ~BenchLevel() {
        VTLMessageRouter::sharedMessageController()->clear();
        controllers_.clear();
        map_ = nullptr;
        VTLMap::destroySharedMap();
        getGameSettings()->noAnimationToggled = false;
        engine::AutoreleasePool::getInstance().drain();
    }
    // A copy would run the teardown of the router and the shared map a second time.
    BenchLevel(const BenchLevel&) = delete;
    BenchLevel& operator=(const BenchLevel&) = delete;

    // Returns a borrowed pointer: the local reference ends with the call, and the map the actor
    // was added to keeps it alive. The release() gives up the count that came with new, leaving
    // the RefPtr as owner meanwhile.
    BenchActor* place(MapPoint cell, _team team) {
        engine::RefPtr<BenchActor> actor = new BenchActor();
        actor->release();
        actor->setMaxHealth(kEndless);
        actor->setHealth(kEndless);
        actor->setOriginalTeam(team);
        map_->addChild(actor.get());
        // The cell and the scene position are separate values, and both are set before the map is
        // told of the actor.
        actor->setMapPoint(cell);
        actor->setPosition(VTLMap::centerOfPoint(cell));
        map_->addActor(actor.get());
        engine::RefPtr<ActorController> controller = ActorController::create(actor.get());
        controller->registerForMessages();
        controllers_.push_back(controller);
        return actor.get();
    }
    VTLMap* map() const { return map_.get(); }

private:
    engine::RefPtr<VTLMap> map_;
    std::vector<engine::RefPtr<ActorController>> controllers_;
};

// Blows on a Bruiser under scale armour, heard first by the armour and by a shielded Crusader's shield
// and then by 50 actor controllers.
void BM_BlowsOnScaleArmour(benchmark::State& state) {
    const int blows = static_cast<int>(state.range(0));
    BenchLevel level;
    BenchActor* bruiser = level.place(MapPoint(1, 1), TeamPlayers);
    BenchActor* crusader = level.place(MapPoint(2, 1), TeamPlayers);
    // The effects travel as messages, so they are posted after place() has registered the two
    // actors' controllers.
    postBuffApplied(bruiser, ScaleArmorController::createScaleArmorController());
    postBuffApplied(crusader, ProjectileReflectorController::createProjectileReflectorController(8));
    // Twelve monsters to a row: index 0 stands on (3, 3), index 12 on (3, 4) and index 47 on (14,
    // 6). With the two players that makes 50 controllers.
    for (int index = 0; index < 48; ++index) {
        level.place(MapPoint(3 + index % 12, 3 + index / 12), TeamMonsters);
    }
    // Frees the leftovers of the setup, so that the first timed drain does not pay for them.
    engine::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        for (int blow = 0; blow < blows; ++blow) {
            // Health is filled up before each blow, so losses cannot add up over thousands of
            // them.
            bruiser->setHealth(kEndless);
            postAttackConnected(
                bruiser,
                AttackInfo::create(MapPoint(-1, -1), AttackRangeMelee, 10.0f, 100, false, false,
                                   DmgTypePhysical, DirectionUp, "", MapPoint(-1, -1), "A blow", nullptr),
                nullptr);
            // True at blows 99, 199 and so on: 2500 blows drain 25 times, which keeps the pool
            // small.
            if (blow % 100 == 99) {
                engine::AutoreleasePool::getInstance().drain();
            }
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(blows);
}
BENCHMARK(BM_BlowsOnScaleArmour)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A player's action ends with the six passive skills bought, a kill credited to it every fifth.
void BM_PassiveActionEnds(benchmark::State& state) {
    const int ends = static_cast<int>(state.range(0));
    BenchLevel level;
    engine::RefPtr<BenchActor> player = new BenchActor();
    player->release();
    // Health starts at 20 of 40 and is put back to 20 in the loop, so each action end meets the
    // same state whatever the skills did to it.
    player->setMaxHealth(40.0f);
    player->setHealth(20.0f);
    // These are bare pointers; the player's buff array holds the models, so they are added to it
    // before the first drain.
    std::vector<BuffModel*> passives = {
        AdrenalineModel::createAdrenalineModel(), AuraSiphonModel::createAuraSiphonModel(),
        BloodBaskModel::createBloodBaskModel(),   WeaponFocusModel::createWeaponFocusModel(),
        QuickStepModel::createQuickStepModel(),   EquipmentSwapModel::createEquipmentSwapModel(nullptr)};
    for (BuffModel* passive : passives) {
        player->getBuffModels()->addObject(passive);
    }
    engine::RefPtr<ActorController> controller = ActorController::create(player.get());
    controller->registerForMessages();
    for (BuffModel* passive : passives) {
        passive->setLevel(1, player.get());
    }
    engine::RefPtr<BenchActor> victim = new BenchActor();
    victim->release();
    // Names the player as the one to credit when the victim's death is posted.
    victim->setLastAttacker(player.get());
    engine::AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        for (int end = 0; end < ends; ++end) {
            // Ends 0, 5, 10 and so on post a death first, so 2500 ends bring 500 deaths, all of
            // the same victim.
            if (end % 5 == 0) {
                postActorDied(victim.get());
            }
            player->setHealth(20.0f);
            VTLMessage* message = VTLMessage::create(MessageTypeActorActionEnded);
            message->setObjectForArg(player.get(), MessageArgActor);
            VTLMessageRouter::sharedMessageController()->addMessage(message);
            if (end % 100 == 99) {
                engine::AutoreleasePool::getInstance().drain();
            }
        }
        engine::AutoreleasePool::getInstance().drain();
    }
    state.SetComplexityN(ends);
}
BENCHMARK(BM_PassiveActionEnds)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The rocket's fill from the middle of an open level: at most 10 cells, whatever the level's size.
void BM_RocketFill(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    BenchLevel level(side);
    // Side 40 gives the cells (17, 20) and (20, 20), side 80 gives (37, 40) and (40, 40). The
    // distance stays 3, so the two runs differ in the level's size alone.
    engine::RefPtr<RocketGuideModel> rocket = RocketGuideModel::createRocketGuideModel(
        MapPoint(side / 2 - 3, side / 2), MapPoint(side / 2, side / 2));
    for (auto _ : state) {
        benchmark::DoNotOptimize(rocket->calculateExplosionLocations());
    }
}
BENCHMARK(BM_RocketFill)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace

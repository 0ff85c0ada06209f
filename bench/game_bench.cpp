/*
 * Times the turn loop without animation: whole turns of a player who passes among monsters, and
 * the monster side's answers to the four phase requests. Work starts with a message posted to the
 * shared router; the controllers registered there respond, and a watching controller counts the
 * turn ends and answers that come back. Whole turns also need the director's frame loop stepped
 * until the count moves, while the phase benchmark just posts its requests. The level object owns
 * the scene, map and player, and has to outlive the controllers' use of them.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLController.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/AggroModel.h"
#include "svn/loop/LoopFactories.h"
#include "svn/loop/MonsterController.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/loop/TurnController.h"
#include "svn/meta/GameSettings.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

void registerFactories() {
    // The comma expression runs the three registrations in order and yields true. As the
    // initialiser of a local static it runs once per process, however many levels are built.
    static const bool registered =
        (registerEffectsFactories(), registerActionsFactories(), registerLoopFactories(), true);
    (void)registered;
}

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Notes each turn's end and each monster answer.
class Watch : public VTLController {
public:
    // The two types registered here are what lets updateWithMessage() count anything that is not a
    // turn end as an answer. A third type would need its own branch there.
    void initializeDefaultRegistry() override {
        addMessageTypeToRegistry(MessageTypeTurnEnded);
        addMessageTypeToRegistry(MessageTypeAgentTurnsDecided);
    }
    void updateWithMessage(VTLMessage* message) override {
        if (message->getType() == MessageTypeTurnEnded) {
            ++turnsEnded;
        } else {
            ++answers;
        }
    }
    long turnsEnded = 0;
    long answers = 0;
};

// Reports its end at once.
class InstantAction : public TurnAction {
public:
    // The result is autoreleased, so the caller has to store it, for instance in a controller's
    // action array, before the pool is drained.
    static InstantAction* create(Actor* actor, int phase) {
        auto* action = new InstantAction();
        action->initWithActor(actor, makeTurnActionModel("Instant", 0, 0, phase, 0));
        action->autorelease();
        return action;
    }
    // The end is announced from within the call that starts the action, so no frame has to pass
    // before the turn can go on.
    void beginExecution() override { announceActorTurnEnded(); }
    void beginExecutionNoAnimation() override { beginExecution(); }
};

// A 30 x 30 level of floor in a running scene with a player in the middle and animations off.
class BenchLevel {
public:
    BenchLevel() {
        registerFactories();
        VTLMessageRouter::sharedMessageController()->clear();
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        // Makes the new scene the running one before the map is added to it, without passing game
        // time.
        engine::Director::getInstance().mainLoop(0.0f);
        map_ = VTLMap::createForLoading();
        map_->setMapSize(30, 30);
        engine::Director::getInstance().getRunningScene()->addChild(map_.get());
        getGameSettings()->noAnimationToggled = true;
        getGameSettings()->inTutorial = false;
        player_ = Player::create();
        player_->setPlayerClass(PlayerClassCrusader);
        player_->setName("Crusader");
        player_->setOriginalTeam(TeamPlayers);
        // Health this high lets the player outlast the blows of many turns; a death would change
        // what is measured.
        player_->setMaxHealth(1.0e9f);
        player_->setHealth(1.0e9f);
        player_->setMapPoint(MapPoint(15, 15));
        map_->setPlayer(player_.get());
    }
    // Receivers go first, then the player and the map, then the shared map and the director's
    // scene. The final drain frees what these steps left in the pool.
    ~BenchLevel() {
        VTLMessageRouter::sharedMessageController()->clear();
        player_ = nullptr;
        map_ = nullptr;
        VTLMap::destroySharedMap();
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().drain();
    }
    BenchLevel(const BenchLevel&) = delete;
    BenchLevel& operator=(const BenchLevel&) = delete;

    // A monster with its aggro and a melee attack, within 7 cells of the player, not yet controlled.
    Monster* monster(int index) {
        Monster* monster = Monster::create();
        monster->setName("Imp");
        monster->setOriginalTeam(TeamMonsters);
        monster->setMaxHealth(1.0e9f);
        monster->setHealth(1.0e9f);
        monster->setPlayerCanTarget(true);
        monster->getBuffModels()->addObject(AggroModel::createAggroModel());
        monster->getTurnActionModels()->addObject(makeAttackTurnActionModel("0"));
        // Sixteen monsters share a ring: indices 0 to 15 use ring 2, 16 to 31 ring 3. Steps 0 to 7
        // go on the row at +ring from the player, 8 to 15 on the row at -ring, with the column
        // wrapping after 2 * ring + 1 cells. Index 20 gives ring 3, step 4 and cell (16, 18);
        // index 28 gives step 12 and cell (17, 12).
        const int ring = 2 + index / 16;
        const int step = index % 16;
        const MapPoint cell(15 - ring + (step % (2 * ring + 1)), 15 + (step < 8 ? ring : -ring));
        // The cell is set before the monster joins the map, so that spawnNewMonster() already
        // finds it in place.
        monster->setMapPoint(cell);
        map_->addChild(monster);
        monster->setPosition(VTLMap::centerOfPoint(cell));
        map_->spawnNewMonster(monster);
        return monster;
    }
    Player* player() const { return player_.get(); }

private:
    engine::RefPtr<VTLMap> map_;
    engine::RefPtr<Player> player_;
};

// One whole turn of a passing player and the monsters around it, their aggro, choice, moves, blows and
// passes, the frame loop stepped at 1/30 s from the decision to the turn's end.
void BM_FullTurn(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchLevel level;
    // A fixed seed makes the drand48 family give the same numbers in each run, so timings compare
    // like with like.
    srand48(11);
    engine::RefPtr<PlayerController> player = PlayerController::create(level.player());
    player->registerForMessages();
    engine::Array* agents = engine::Array::create();
    for (int index = 0; index < count; ++index) {
        MonsterController* controller = MonsterController::create(level.monster(index));
        controller->registerForMessages();
        agents->addObject(controller);
    }
    AgentActionsController::createWithAgents(agents)->registerForMessages();
    TurnController::create(1)->registerForMessages();
    // The RefPtr takes its own reference, and release() then gives up the one that came with new.
    engine::RefPtr<Watch> watch = new Watch();
    watch->release();
    watch->registerForMessages();
    for (auto _ : state) {
        // The count before the pass is kept, because the watch adds up over the whole benchmark;
        // the turn is over once the count differs.
        const long before = watch->turnsEnded;
        VTLMessage* pass = VTLMessage::create(MessageTypePassRequested);
        pass->setObjectForArg(level.player(), MessageArgActor);
        post(pass);
        // At most 300 frames, which is 10 seconds of game time. If the post alone ends the turn,
        // no frame is run.
        for (int frame = 0; frame < 300 && watch->turnsEnded == before; ++frame) {
            engine::Director::getInstance().mainLoop(kFrame);
        }
        // A turn that hangs is reported as an error instead of a misleading time, and the loop
        // must be left after SkipWithError().
        if (watch->turnsEnded == before) {
            state.SkipWithError("the turn did not end");
            break;
        }
    }
    state.SetComplexityN(count);
}
// The iteration count is fixed because the level carries over from turn to turn: both sizes play
// 100 turns from a fresh level.
BENCHMARK(BM_FullTurn)->Arg(20)->Arg(40)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The monster side's four answers of a turn for monsters with three candidate actions each.
void BM_FourPhaseAnswers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchLevel level;
    engine::Array* agents = engine::Array::create();
    for (int index = 0; index < count; ++index) {
        // Wrapping at 60 keeps the ring at 5 or less, so the monsters stay close to the player.
        // With 100 or 200 of them cells are shared.
        Monster* monster = level.monster(index % 60);
        MonsterController* controller = MonsterController::create(monster);
        for (int candidate = 0; candidate < 3; ++candidate) {
            // The candidates all belong to the action phase, so the other three requests find none
            // of these to choose from.
            controller->getTurnActions()->addObject(InstantAction::create(monster, TurnActionPhaseAction));
        }
        agents->addObject(controller);
    }
    engine::RefPtr<AgentActionsController> chooser = AgentActionsController::createWithAgents(agents);
    chooser->registerForMessages();
    engine::RefPtr<Watch> watch = new Watch();
    watch->release();
    watch->registerForMessages();
    for (auto _ : state) {
        // The requests go out in the order pre-move, action, movement, pass, posted directly since
        // no turn controller is registered here.
        for (_messageType request : {MessageTypePreMovePhaseRequested, MessageTypeActionPhaseRequested,
                                     MessageTypeMovementPhaseRequested, MessageTypePassPhaseRequested}) {
            post(VTLMessage::create(request));
        }
        // Freeing the messages is kept out of the time, unlike in the benchmarks that drain inside
        // the measured part.
        state.PauseTiming();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_FourPhaseAnswers)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

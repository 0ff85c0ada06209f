/*
 * Drives ActorController through saved models and posted messages on a level stage. A test
 * prepares a monster, places it and looks up its controller; buff and action models must be on the
 * actor before that controller is made, because it is built from them. Later changes arrive as
 * messages: an applied buff is refused, added or merged, and a death clears effects and actions.
 * Two tests create the controller themselves, to outlive the actor or to count handler calls.
 */
#include <gtest/gtest.h>

#include "support/LevelStage.h"
#include "svn/actions/Attack.h"
#include "svn/effects/SlowBuffController.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Monster.h"

using namespace turn_test;

namespace {

const MapPoint kHere(8, 8);

// Counts how often its death handling runs.
class CountingController : public ActorController {
public:
    static CountingController* create(Actor* actor) {
        auto* controller = new CountingController(actor);
        // The pool owns the new controller, so a caller that needs it past the next drain must
        // hold a reference of its own.
        controller->autorelease();
        return controller;
    }
    void actorDied(VTLMessage* message) override {
        // Counted before the base class runs, so a repeated message that the base merely ignored
        // would still show. An expected count of 1 therefore means the second message never
        // entered this handler.
        ++deaths;
        ActorController::actorDied(message);
    }

    int deaths = 0;

private:
    explicit CountingController(Actor* actor) : ActorController(actor) {}
};

class ActorControllerTest : public ::testing::Test {
protected:
    void SetUp() override { stage.open(); }
    void TearDown() override { stage.close(); }

    static Monster* monster() {
        Monster* made = Monster::create();
        made->setName("M");
        made->setMaxHealth(10.0f);
        made->setHealth(10.0f);
        made->setOriginalTeam(TeamMonsters);
        return made;
    }
    static void save(Actor* actor, BuffModel* model) { actor->getBuffModels()->addObject(model); }

    LevelStage stage;
};

TEST_F(ActorControllerTest, SavedModelsComeBackAsOneControllerPerName) {
    Monster* actor = monster();
    save(actor, StatBuffModel::createStatBuffModel("armor", 1, 3, StackTypeStack, 1, ""));
    save(actor, SlowBuffModel::createSlowBuffModel(0.5f, 3, StackTypeReplace));
    // Shares its name with the first model, so four saved models give three controllers and this
    // one becomes the second entry in the armor stack.
    save(actor, StatBuffModel::createStatBuffModel("armor", 2, 3, StackTypeStack, 1, ""));
    save(actor, StatBuffModel::createStatBuffModel("accuracy", 2, 3, StackTypeStack, 1, ""));
    stage.place(actor, kHere);
    ActorController* controller = stage.controllerOf(actor);
    ASSERT_EQ(3u, controller->getBuffControllers()->count());
    auto* armor = dynamic_cast<StatBuffController*>(controller->buffControllerNamed("stat-armor"));
    ASSERT_NE(nullptr, armor);
    EXPECT_EQ(2u, armor->getStackModels()->count());
    EXPECT_NE(nullptr, dynamic_cast<StatBuffController*>(controller->buffControllerNamed("stat-accuracy")));
    EXPECT_NE(nullptr, dynamic_cast<SlowBuffController*>(controller->buffControllerNamed("Slow")));
}

TEST_F(ActorControllerTest, ABossRefusesADebuffThatAMonsterTakes) {
    for (const bool boss : {true, false}) {
        Monster* actor = stage.place(monster(), kHere);
        // Set after placing, so the boss flag has to be honoured when the buff arrives, not just
        // when the controller is built.
        actor->setIsBoss(boss);
        BuffController* debuff =
            StatBuffController::createNewStatBuffController("armor", -2, 3, StackTypeStack, false);
        post(createBuffAppliedMessage(actor, debuff));
        EXPECT_EQ(boss ? 0u : 1u, stage.controllerOf(actor)->getBuffControllers()->count());
        EXPECT_FLOAT_EQ(boss ? 0.0f : -2.0f, actor->getArmor());
        // A fresh stage lets the second pass put its monster on the same cell with nothing left
        // over from the boss. The teardown closes the stage opened last.
        stage.close();
        stage.open();
    }
}

TEST_F(ActorControllerTest, ASecondControllerOfANameMergesIntoTheFirst) {
    Monster* actor = stage.place(monster(), kHere);
    post(createBuffAppliedMessage(actor,
                                  SlowBuffController::createSlowBuffController(0.5f, 3, StackTypeStack)));
    // The different duration, 4 against 3, does not prevent the merge: both models end up in the
    // stack of one controller.
    post(createBuffAppliedMessage(actor,
                                  SlowBuffController::createSlowBuffController(0.5f, 4, StackTypeStack)));
    ActorController* controller = stage.controllerOf(actor);
    ASSERT_EQ(1u, controller->getBuffControllers()->count());
    EXPECT_EQ(2u, controller->buffControllerNamed("Slow")->getStackModels()->count());
}

TEST_F(ActorControllerTest, TheActorsModelsBuildTheirActionsByExactName) {
    Monster* actor = monster();
    actor->getTurnActionModels()->addObject(makeAttackTurnActionModel("0"));
    // The lower-case name matches no action, so three models give two actions. The bite model also
    // builds an Attack, which takes index 1.
    actor->getTurnActionModels()->addObject(makeTurnActionModel("attack", 1, 3, 1, 0));
    actor->getTurnActionModels()->addObject(makeBiteTurnActionModel());
    stage.place(actor, kHere);
    ActorController* controller = stage.controllerOf(actor);
    ASSERT_EQ(2u, controller->getTurnActions()->count());
    EXPECT_NE(nullptr, dynamic_cast<Attack*>(controller->getTurnActions()->objectAtIndex(0)));
    EXPECT_NE(nullptr, dynamic_cast<Attack*>(controller->getTurnActions()->objectAtIndex(1)));
    EXPECT_NE(nullptr, dynamic_cast<MoveTurnAction*>(controller->getMoveAction()));
    EXPECT_NE(nullptr, dynamic_cast<PassAction*>(controller->getPassAction()));
    // Move and pass are held apart from the action list, and they work on the actor's own model
    // objects, not on copies: the pointers themselves are compared.
    EXPECT_EQ(actor->getMovementAction(), controller->getMoveAction()->getModel());
    EXPECT_EQ(actor->getPassAction(), controller->getPassAction()->getModel());

    // Gives each action a real target first, so that the (-1, -1) found afterwards can only come
    // from the reset.
    for (engine::Ref* action : *controller->getTurnActions()) {
        static_cast<TurnAction*>(action)->setTargetLocation(MapPoint(3, 4));
    }
    controller->resetTurnActions();
    for (engine::Ref* action : *controller->getTurnActions()) {
        EXPECT_EQ(MapPoint(-1, -1), static_cast<TurnAction*>(action)->getTargetLocation());
    }
}

TEST_F(ActorControllerTest, AControllerWhoseActorIsGoneIgnoresEveryMessage) {
    // Declared outside the block so that the controller outlives the actor, whose own reference
    // ends with the block.
    engine::RefPtr<ActorController> controller;
    {
        engine::RefPtr<Monster> actor = monster();
        controller = ActorController::create(actor.get());
        controller->registerForMessages();
    }
    // The pool may still hold the monster after its last RefPtr has gone, so it is drained before
    // the actor is expected to be gone. The controller must not own its actor, or the assertion
    // below would fail.
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_EQ(nullptr, controller->getActor());
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorDied});
    for (_messageType type : {MessageTypeBuffApplied, MessageTypeAttackConnected, MessageTypeActorDied,
                              MessageTypeIndirectDamageApplied}) {
        post(type);
    }
    // A controller that acted without its actor could announce a finished step or a second death,
    // and the recorder would count either.
    EXPECT_EQ(1, tap->count(MessageTypeActorDied)) << "only the one posted here";
    EXPECT_EQ(0, tap->count(MessageTypeActionStepFinished));
}

// The death takes the effects, the actions and the actor's place on the map; it is handled once, and
// again only after an extra life brought the actor back.
TEST_F(ActorControllerTest, ADeathIsHandledOncePerDeath) {
    Monster* actor = monster();
    save(actor, StatBuffModel::createStatBuffModel("armor", 1, 3, StackTypeStack, 1, ""));
    actor->getTurnActionModels()->addObject(makeAttackTurnActionModel("0"));
    stage.place(actor, kHere, false);
    CountingController* controller = CountingController::create(actor);
    controller->registerForMessages();
    actor->setHealth(0.0f);
    post(MessageTypeActorDied, actor);
    post(MessageTypeActorDied, actor);
    EXPECT_EQ(1, controller->deaths);
    EXPECT_EQ(0u, controller->getBuffControllers()->count());
    EXPECT_EQ(0u, controller->getTurnActions()->count());
    EXPECT_TRUE(actor->hasPlayedDeathEffects());
    EXPECT_EQ(nullptr, stage.map()->actorAtPoint(kHere));
    EXPECT_TRUE(controller->isActorMarkedDead());

    // Clears both the controller's dead mark and the actor's played-effects flag, and makes the
    // controller answer a death again, so the next message raises the count to 2.
    controller->springToLife();
    EXPECT_FALSE(controller->isActorMarkedDead());
    EXPECT_FALSE(actor->hasPlayedDeathEffects());
    post(MessageTypeActorDied, actor);
    EXPECT_EQ(2, controller->deaths);
}

}  // namespace

/*
 * Drives a TurnController by posted messages and checks the order of its phases, its counters and
 * its watchdog. A player's decision starts a turn; the engine then requests phase after phase, the
 * PhaseAnswerer replies with the actions scripted for that request, and the actions report their
 * steps and their end. A Recorder notes the messages with their times, while advance moves the
 * time forward. Messages take effect within post, so scripted answers must be in place before
 * decide is called, and much can be checked right after it without time passing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "support/TurnTestSupport.h"
#include "svn/loop/TurnController.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;

namespace {

// The poll request and the death message are not listed, so posting one of them adds no entry of
// its own to the tap.
const std::vector<_messageType> kTurnMessages = {
    MessageTypeActionStepFinished,   MessageTypeActorActionEnded,
    MessageTypePlayerTurnDecided,    MessageTypePreMovePhaseRequested,
    MessageTypeActionPhaseRequested, MessageTypeMovementPhaseRequested,
    MessageTypePassPhaseRequested,   MessageTypeTurnEnded,
    MessageTypeAgentTurnsDecided,    MessageTypeHoldTurns,
    MessageTypeReleaseTurns,         MessageTypeTurnStateReset,
};

// A level node in a running scene, the monster side answering every phase, the turn engine registered
// last and a tap behind it.
class TurnControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        VTLMessageRouter::sharedMessageController()->clear();
        testClock() = 0.0;
        engine::Director::getInstance().runWithScene(engine::Scene::create());
        engine::Director::getInstance().mainLoop(0.0f);
        map = VTLMap::createForLoading();
        map->setMapSize(12, 12);
        engine::Director::getInstance().getRunningScene()->addChild(map.get());
        getGameSettings()->noAnimationToggled = false;
        monsters = PhaseAnswerer::create();
        useTurnController(1);
        player = TestActor::create("Player");
        monster = TestActor::create("Monster");
        map->addChild(player.get());
        map->addChild(monster.get());
    }
    void TearDown() override {
        // Receivers leave the router first, so that it delivers nothing to them during teardown.
        // The counted references go before the shared map and the director, and the pool is
        // drained last to free what those steps leave in it.
        VTLMessageRouter::sharedMessageController()->clear();
        turns = nullptr;
        monsters = nullptr;
        tap = nullptr;
        player = nullptr;
        monster = nullptr;
        map = nullptr;
        VTLMap::destroySharedMap();
        engine::Director::getInstance().end();
        engine::AutoreleasePool::getInstance().drain();
    }

    // SetUp calls this once, and a test for several players calls it again. The old engine must
    // stop listening, or two of them would handle the same decision; the old tap goes too, so that
    // the new one is registered behind the new engine.
    void useTurnController(int players) {
        if (turns) {
            turns->unregisterForMessages();
        }
        if (tap) {
            tap->unregisterForMessages();
        }
        turns = TurnController::create(players);
        turns->registerForMessages();
        tap = Recorder::create(kTurnMessages);
    }
    void decide(Actor* who, TurnAction* action) { post(MessageTypePlayerTurnDecided, who, action); }

    engine::RefPtr<VTLMap> map;
    engine::RefPtr<PhaseAnswerer> monsters;
    engine::RefPtr<TurnController> turns;
    engine::RefPtr<Recorder> tap;
    engine::RefPtr<TestActor> player;
    engine::RefPtr<TestActor> monster;
};

TEST_F(TurnControllerTest, OnePlayersMoveRunsTheFourPhasesAndEndsTheTurn) {
    // The counter belongs to the stored run and need not start at 0, so the test compares it with
    // its value beforehand.
    const int turnCount = getGameSettings()->currentRun.turnCount;
    ScriptedAction* move = ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0, 0.4f);
    decide(player.get(), move);
    advance(1.0);

    // The whole sequence is compared, so an added, missing or swapped message fails. The value 33
    // follows each of 28, 29, 30 and 31.
    EXPECT_EQ((std::vector<int>{18, 28, 33, 29, 33, 30, 33, 20, 31, 33, 32}), tap->types());
    EXPECT_NEAR(0.4, tap->timeOf(MessageTypeActorActionEnded), 0.11);
    EXPECT_EQ(1, move->starts);
    EXPECT_EQ(turnCount + 1, getGameSettings()->currentRun.turnCount);
    EXPECT_EQ(TurnController::kIdlePhase, turns->getPhase());
    EXPECT_FALSE(turns->isTurnInProgress());
    EXPECT_FALSE(turns->hasWatchdog());
}

TEST_F(TurnControllerTest, TheStoredSettingPicksThePathAsEachActionStarts) {
    ScriptedAction* first = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0, 0.3f);
    ScriptedAction* second = ScriptedAction::create(monster.get(), TurnActionPhasePreMove, 0);
    monsters->scripted[MessageTypePreMovePhaseRequested] = {second};
    decide(player.get(), first);
    // The first action has started with animation by now, and the second still waits behind it.
    // Flipping the setting here reaches the second alone, because it is read as an action starts.
    getGameSettings()->noAnimationToggled = true;
    advance(1.0);

    EXPECT_EQ(1, first->starts);
    EXPECT_EQ(1, second->startsWithoutAnimation);
    getGameSettings()->noAnimationToggled = false;
}

TEST_F(TurnControllerTest, APlayersAttackStartsFirstAndPreMoveActionsRunOneAfterAnother) {
    ScriptedAction* attack = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0, 0.5f);
    ScriptedAction* first = ScriptedAction::create(monster.get(), TurnActionPhasePreMove, 0, 0.5f);
    TestActor* other = TestActor::create("Other");
    map->addChild(other);
    ScriptedAction* second = ScriptedAction::create(other, TurnActionPhasePreMove, 0, 0.5f);
    monsters->scripted[MessageTypePreMovePhaseRequested] = {first, second};
    decide(player.get(), attack);

    ASSERT_EQ((std::vector<int>{18, 28, 33}), tap->types());
    EXPECT_EQ(1, attack->starts);
    EXPECT_EQ(0, first->starts);
    // The half-second actions run in a line: the attack until 0.5, first until 1.0 and second
    // until 1.5, so the last advance leaves time for the end of the turn.
    advance(0.5);
    EXPECT_EQ(1, first->starts);
    EXPECT_EQ(0, second->starts);
    advance(0.5);
    EXPECT_EQ(1, second->starts);
    advance(1.0);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, TheActionAndPassPhasesStartAllTheirActionsAtOnce) {
    ScriptedAction* a = ScriptedAction::create(monster.get(), TurnActionPhaseAction, 1, 0.5f);
    ScriptedAction* b = ScriptedAction::create(player.get(), TurnActionPhaseAction, 1, 0.5f);
    monsters->scripted[MessageTypeActionPhaseRequested] = {a, b};
    // The player's pass waits for its own phase, and the empty pre-move answer holds nothing up,
    // so the engine reaches the action phase inside this call.
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhasePass, 0));
    EXPECT_EQ(1, a->starts);
    EXPECT_EQ(1, b->starts);
    EXPECT_EQ(2, turns->getActionsInFlight());
    advance(1.0);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, ADecisionDuringATurnIsIgnored) {
    ScriptedAction* attack = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0, 0.5f);
    ScriptedAction* late = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0);
    decide(player.get(), attack);
    decide(player.get(), late);
    advance(1.0);
    EXPECT_EQ(0, late->starts);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, AnActionWhoseActorDiesWhileItWaitsNeverStarts) {
    ScriptedAction* attack = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0, 0.5f);
    ScriptedAction* waiting = ScriptedAction::create(monster.get(), TurnActionPhasePreMove, 0);
    ScriptedAction* pass = ScriptedAction::create(monster.get(), TurnActionPhasePass, 0);
    monsters->scripted[MessageTypePreMovePhaseRequested] = {waiting};
    monsters->scripted[MessageTypePassPhaseRequested] = {pass};
    decide(player.get(), attack);
    // The message comes while attack is running, so waiting is queued but has not begun and can be
    // taken out. The pass list is not answered until later, and the monster keeps its health, so
    // its pass still runs.
    post(MessageTypeActorDied, monster.get());
    advance(1.0);

    EXPECT_EQ(0, waiting->starts);
    EXPECT_EQ(1, pass->starts) << "only the first of its actions in each list goes";
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, AnActionOfADeadActorIsSkippedWithoutCounting) {
    monster->setHealth(0.0f);
    // Had the three steps of this action been counted, the turn would stay open until the watchdog
    // ends it after 3 s. Ending within 0.5 s shows that they were not.
    ScriptedAction* dead = ScriptedAction::create(monster.get(), TurnActionPhaseAction, 3);
    monsters->scripted[MessageTypeActionPhaseRequested] = {dead};
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0));
    advance(0.5);
    EXPECT_EQ(0, dead->starts);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, AHoldIgnoresEverythingAndItsReleaseResetsTheEngine) {
    post(MessageTypeHoldTurns);
    ScriptedAction* ignored = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0);
    decide(player.get(), ignored);
    post(MessageTypeActionStepFinished);
    // The release does not replay what came during the hold: the decision and the step are lost,
    // and the engine is idle again after one reset message.
    post(MessageTypeReleaseTurns);

    EXPECT_EQ(0, ignored->starts);
    EXPECT_EQ(0, tap->count(MessageTypePreMovePhaseRequested));
    EXPECT_EQ(1, tap->count(MessageTypeTurnStateReset));
    EXPECT_EQ(0u, turns->getQueuedActionCount());
    EXPECT_EQ(TurnController::kIdlePhase, turns->getPhase());
    EXPECT_EQ(0, turns->getHoldCount());
}

TEST_F(TurnControllerTest, AReleaseInTheMiddleOfATurnDropsItsCountsAndLists) {
    ScriptedAction* attack = ScriptedAction::create(player.get(), TurnActionPhaseAction, 2, 0.5f);
    // The action announces two steps but posts none, which keeps the outstanding count at 2 until
    // the reset.
    attack->stepsPosted = 0;
    ScriptedAction* queued = ScriptedAction::create(monster.get(), TurnActionPhasePreMove, 0);
    monsters->scripted[MessageTypePreMovePhaseRequested] = {queued};
    decide(player.get(), attack);
    ASSERT_EQ(2, turns->getOutstandingImpacts());
    post(MessageTypeHoldTurns);
    post(MessageTypeHoldTurns);
    // Holds nest: two were taken, so the first release brings the count to 1 and the second to 0,
    // and the reset comes at 0.
    post(MessageTypeReleaseTurns);
    EXPECT_EQ(0, tap->count(MessageTypeTurnStateReset)) << "one hold is still taken";
    post(MessageTypeReleaseTurns);
    EXPECT_EQ(1, tap->count(MessageTypeTurnStateReset));
    EXPECT_EQ(0, turns->getOutstandingImpacts());
    EXPECT_EQ(0, turns->getActionsInFlight());
    EXPECT_EQ(0u, turns->getQueuedActionCount());
    EXPECT_FALSE(turns->hasWatchdog());

    // The reset turn's late end changes nothing, and the next decision runs a whole turn.
    advance(1.0);
    EXPECT_EQ(0, queued->starts);
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0));
    advance(0.5);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, ALoneReleaseIsForgottenByTheNextMessage) {
    post(MessageTypeReleaseTurns);
    // The count really goes below zero. The next message sets it back to 0 and is then handled as
    // usual, so the decision is not lost and no reset is announced.
    EXPECT_EQ(-1, turns->getHoldCount());
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0));
    EXPECT_EQ(0, turns->getHoldCount());
    EXPECT_EQ(1, tap->count(MessageTypePreMovePhaseRequested));
    EXPECT_EQ(0, tap->count(MessageTypeTurnStateReset));
    advance(0.5);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, APollDoesNothing) {
    post(MessageTypeTurnPollRequested);
    EXPECT_EQ(TurnController::kIdlePhase, turns->getPhase());
    EXPECT_FALSE(turns->hasWatchdog());
    EXPECT_TRUE(tap->types().empty());
}

// A stalled turn ends once, 3 s after its last progress, whether a hold is taken meanwhile or not; and
// nothing armed is left behind to end another turn.
TEST_F(TurnControllerTest, TheWatchdogEndsAStalledTurnOnce) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        // Both rounds run on one fixture, so the tap and the clock are cleared to keep the first
        // round's end out of the second's count.
        tap->clear();
        testClock() = 0.0;
        ScriptedAction* stalled = ScriptedAction::create(player.get(), TurnActionPhaseAction, 1, 0.2f);
        // The one promised step does not arrive. The action ends at about 0.2 s, and that report
        // is the last progress, from which the limit counts.
        stalled->stepsPosted = 0;
        decide(player.get(), stalled);
        advance(0.2);
        const double lastProgress = tap->timeOf(MessageTypeActorActionEnded);
        ASSERT_GT(lastProgress, 0.0);
        if (held) {
            post(MessageTypeHoldTurns);
        }
        advance(13.0);
        ASSERT_EQ(1, tap->count(MessageTypeTurnEnded));
        const double fired = tap->timeOf(MessageTypeTurnEnded) - lastProgress;
        // With progress at 0.2 s the end must fall between 3.2 s and 3.3 s; the tiny margins
        // absorb rounding.
        EXPECT_GE(fired, 3.0 - 1e-6);
        EXPECT_LE(fired, 3.1 + 1e-6);
        // In the held round no release is posted, so the watchdog's end has also cleared the hold.
        EXPECT_EQ(0, turns->getHoldCount());
        EXPECT_FALSE(turns->hasWatchdog());
    }
}

TEST_F(TurnControllerTest, StrayReportsWhileIdleChangeNothing) {
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0));
    advance(0.5);
    ASSERT_EQ(1, tap->count(MessageTypeTurnEnded));
    engine::LogCapture log;
    post(MessageTypeActionStepFinished);
    post(MessageTypeActorActionEnded);
    EXPECT_EQ(2, log.count("is ignored"));
    EXPECT_EQ(0, turns->getOutstandingImpacts());
    EXPECT_EQ(0, turns->getActionsInFlight());
    EXPECT_FALSE(turns->hasWatchdog());

    // The next turn does not stall behind them.
    tap->clear();
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0, 0.2f));
    advance(0.5);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
    // The clock was not reset: the turn starts at about 0.5 s and should end near 0.7 s. A turn
    // left to the watchdog would end more than 3 s after its start.
    EXPECT_LT(tap->timeOf(MessageTypeTurnEnded), 1.0);
}

TEST_F(TurnControllerTest, AStrayStepWhileAPhaseWaitsForItsAnswerSkipsNothing) {
    // The monster side answers only when told, so the engine waits in the pre-move phase.
    monsters->unregisterForMessages();
    decide(player.get(), ScriptedAction::create(player.get(), TurnActionPhaseMovement, 0));
    ASSERT_EQ(1, turns->getPhase());
    // No action is counted yet, so this step must not be taken for the end of the phase; otherwise
    // the action phase would be requested before the monsters had answered.
    post(MessageTypeActionStepFinished);
    EXPECT_EQ(1, turns->getPhase());
    EXPECT_EQ(0, tap->count(MessageTypeActionPhaseRequested));
}

TEST_F(TurnControllerTest, ALateMonsterAnswerWhileIdleIsDropped) {
    ScriptedAction* late = ScriptedAction::create(monster.get(), TurnActionPhasePass, 0);
    engine::Array* answer = engine::Array::create();
    answer->addObject(late);
    post(MessageTypeAgentTurnsDecided, nullptr, answer);
    // Longer than the watchdog's 3 s, so a watchdog armed by the late answer would show up as an
    // ended turn.
    advance(4.0);
    EXPECT_EQ(0, late->starts);
    EXPECT_EQ(0, tap->count(MessageTypePreMovePhaseRequested));
    EXPECT_EQ(0, tap->count(MessageTypeTurnEnded));
    EXPECT_EQ(0u, turns->getQueuedActionCount());
    EXPECT_FALSE(turns->isTurnInProgress());
}

// Several players: each decision starts at once; the monsters act once every player has decided, however
// long that takes.
TEST_F(TurnControllerTest, SeveralPlayersDecideWithoutAWatchdogHurryingThem) {
    useTurnController(2);
    TestActor* second = TestActor::create("Second");
    map->addChild(second);
    ScriptedAction* firstAction = ScriptedAction::create(player.get(), TurnActionPhaseAction, 1);
    ScriptedAction* monsterAction = ScriptedAction::create(monster.get(), TurnActionPhasePreMove, 0);
    monsters->scripted[MessageTypePreMovePhaseRequested] = {monsterAction};

    decide(player.get(), firstAction);
    EXPECT_EQ(1, firstAction->starts);
    EXPECT_EQ(TurnController::kPlayersActingPhase, turns->getPhase());
    EXPECT_FALSE(turns->hasWatchdog());
    // Ten seconds exceed the watchdog's limit; with one decision still missing, the turn has to
    // stay open.
    advance(10.0);
    EXPECT_EQ(0, tap->count(MessageTypeTurnEnded));

    ScriptedAction* secondAction = ScriptedAction::create(second, TurnActionPhaseAction, 0, 0.3f);
    decide(second, secondAction);
    EXPECT_EQ(1, secondAction->starts);
    // Both players have decided, but the pre-move request waits until the second action is over.
    EXPECT_EQ(0, tap->count(MessageTypePreMovePhaseRequested));
    advance(1.0);
    EXPECT_EQ(1, tap->count(MessageTypePreMovePhaseRequested));
    EXPECT_EQ(1, monsterAction->starts);
    EXPECT_EQ(1, tap->count(MessageTypeTurnEnded));
}

TEST_F(TurnControllerTest, APlayerWhoDecidesAgainOnlyChangesTheStoredDecision) {
    useTurnController(2);
    ScriptedAction* first = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0, 0.5f);
    ScriptedAction* changed = ScriptedAction::create(player.get(), TurnActionPhaseAction, 0);
    decide(player.get(), first);
    decide(player.get(), changed);
    EXPECT_EQ(1, first->starts);
    // The new action is kept as the decision without being started, so the count in flight stays
    // at 1.
    EXPECT_EQ(0, changed->starts);
    EXPECT_EQ(1, turns->getActionsInFlight());
}

}  // namespace

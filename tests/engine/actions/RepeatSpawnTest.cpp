/*
 * Runs Spawn, Repeat and RepeatForever on the fixture's node and judges them mostly by the lines
 * their parts write to a Log. Probes log their start, end and stop and record the progress they
 * are given, while MoveBy and RotateBy are used where a position or rotation has to be checked. A
 * test either drives the action by hand, with startWithTarget, then step or update, then stop, or
 * hands that cycle to play and compares the number of steps it returns.
 */
#include "ActionTestSupport.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"

namespace engine::actiontest {
namespace {

using SpawnAction = ActionTest;

TEST_F(SpawnAction, EndsEachPartOnceAtItsOwnTime) {
    Log log;
    Spawn* spawn = Spawn::create(Probe::create(0.2f, "short", &log), Probe::create(0.5f, "long", &log),
                                 note(log, "now"));
    EXPECT_EQ(spawn->getDuration(), 0.5f);
    spawn->startWithTarget(node());
    // Copies of the log show when a line appeared, which the final log can't tell: index 1 is 0.2
    // s, index 3 is 0.4 s.
    Log afterStep[5];
    for (Log& seen : afterStep) {
        spawn->step(0.1f);
        seen = log;
    }
    ASSERT_TRUE(spawn->isDone());
    spawn->stop();
    EXPECT_EQ(afterStep[0], (Log{"short:start", "long:start", "now"}));
    EXPECT_EQ(afterStep[1].back(), "short:stop");
    // The short part is over at 0.2 s and must not be ended or stopped again while the long one
    // runs on.
    EXPECT_EQ(afterStep[3], afterStep[1]);
    EXPECT_EQ(log,
              (Log{"short:start", "long:start", "now", "short:end", "short:stop", "long:end", "long:stop"}));
}

TEST_F(SpawnAction, OneLongStepEndsEveryPartOnce) {
    Log log;
    Spawn* spawn =
        Spawn::createWithTwoActions(Probe::create(0.2f, "a", &log), Probe::create(0.5f, "b", &log));
    // One 3 s step passes both 0.2 s and 0.5 s, so a single step finishes the spawn.
    EXPECT_EQ(play(spawn, node(), 3.0f), 1);
    EXPECT_EQ(log, (Log{"a:start", "b:start", "a:end", "a:stop", "b:end", "b:stop"}));
}

TEST_F(SpawnAction, StoppedEarlyStopsOnlyThePartsStillRunning) {
    Log log;
    Spawn* spawn = Spawn::create(Probe::create(0.1f, "a", &log), Probe::create(0.5f, "b", &log));
    spawn->startWithTarget(node());
    for (int step = 0; step < 6; ++step) {
        spawn->step(kFrame);
    }
    // Six frames pass a's 0.1 s but not b's 0.5 s, so this stop adds b:stop without b:end.
    spawn->stop();
    EXPECT_EQ(log, (Log{"a:start", "b:start", "a:end", "a:stop", "b:stop"}));
}

TEST_F(SpawnAction, ReverseHoldsTheShorterPartsBackSoThatAllEndTogether) {
    // The node is put where the forward spawn would have left it, because the reverse moves
    // relative to its start.
    node()->setPosition(40.0f, 0.0f);
    node()->setRotation(90.0f);
    Spawn* spawn = Spawn::create(MoveBy::create(1.0f, {40.0f, 0.0f}), RotateBy::create(0.5f, 90.0f));
    FiniteTimeAction* reversed = spawn->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getDuration(), 1.0f);
    reversed->startWithTarget(node());
    // A quarter of the way, the move has undone 10 of its 40 units, while the 0.5 s rotation waits
    // for the second half.
    reversed->update(0.25f);
    EXPECT_EQ(node()->getRotation(), 90.0f);
    EXPECT_EQ(node()->getPositionX(), 30.0f);
    reversed->update(1.0f);
    reversed->stop();
    EXPECT_EQ(node()->getRotation(), 0.0f);
    EXPECT_EQ(node()->getPositionX(), 0.0f);
}

TEST_F(SpawnAction, RefusesAnEmptyListOrAMissingPart) {
    LogCapture capture;
    EXPECT_EQ(Spawn::create({}), nullptr);
    // A null first entry counts as a missing part, not as the end of an empty list.
    EXPECT_EQ(Spawn::create(nullptr, DelayTime::create(1.0f)), nullptr);
    EXPECT_EQ(Spawn::createWithTwoActions(DelayTime::create(1.0f), nullptr), nullptr);
    EXPECT_EQ(capture.lines().size(), 3u);
}

using RepeatAction = ActionTest;

TEST_F(RepeatAction, StepsCoveringSeveralRoundsEndEveryRound) {
    Log log;
    Probe* round = Probe::create(0.1f, "a", &log);
    Repeat* repeat = Repeat::create(Sequence::create(round, note(log, "c")), 5);
    repeat->startWithTarget(node());
    // 0.25 s over rounds of 0.1 s ends two and leaves the third 0.05 s in, at progress 0.5. The
    // next such step reaches 0.5 s and ends the other three.
    repeat->step(0.25f);
    EXPECT_EQ(count(log, "c"), 2);
    EXPECT_FLOAT_EQ(round->progress().back(), 0.5f);
    repeat->step(0.25f);
    ASSERT_TRUE(repeat->isDone());
    repeat->stop();
    for (const char* line : {"a:start", "a:end", "a:stop", "c"}) {
        EXPECT_EQ(count(log, line), 5) << line;
    }
    EXPECT_EQ(log.back(), "c");
}

TEST_F(RepeatAction, OfAnInstantRunsItEveryTimeOnTheFirstStep) {
    Log log;
    EXPECT_EQ(play(Repeat::create(note(log, "c"), 3), node()), 1);
    EXPECT_EQ(log, (Log{"c", "c", "c"}));
}

TEST_F(RepeatAction, StoppedMidwayStopsTheRoundOnce) {
    Log log;
    Repeat* repeat = Repeat::create(Probe::create(0.1f, "a", &log), 4);
    repeat->startWithTarget(node());
    // The first round ends at 0.1 s and the second is half done, so stop closes it without an end
    // line.
    repeat->step(0.15f);
    repeat->stop();
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop", "a:start", "a:stop"}));
}

TEST_F(RepeatAction, ZeroTimesDoesNothing) {
    Log log;
    // Even with no rounds to run, the action takes one step to be done.
    EXPECT_EQ(play(Repeat::create(Probe::create(0.1f, "a", &log), 0), node()), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(RepeatAction, ReverseRepeatsTheReversedRound) {
    FiniteTimeAction* reversed = Repeat::create(MoveBy::create(0.5f, {10.0f, 0.0f}), 3)->reverse();
    ASSERT_NE(reversed, nullptr);
    play(reversed, node());
    EXPECT_EQ(node()->getPositionX(), -30.0f);
}

using RepeatForeverAction = ActionTest;

TEST_F(RepeatForeverAction, CarriesTimePastARoundIntoTheNextAndIsNeverDone) {
    Log log;
    Probe* round = Probe::create(0.1f, "a", &log);
    RepeatForever* forever = RepeatForever::create(round);
    forever->startWithTarget(node());
    forever->step(0.25f);
    EXPECT_EQ(count(log, "a:end"), 2);
    EXPECT_NEAR(round->progress().back(), 0.5f, 1e-5f);
    // These frames bring the total to between 1.2 s and 1.3 s: twelve rounds are over and the
    // thirteenth is running.
    for (int step = 0; step < 30; ++step) {
        forever->step(kFrame);
    }
    EXPECT_FALSE(forever->isDone());
    EXPECT_EQ(count(log, "a:end"), 12);
    forever->stop();
    EXPECT_EQ(count(log, "a:start"), 13);
    EXPECT_EQ(count(log, "a:stop"), 13);
}

// A round of no length uses up no time, so repeating until the step's time was spent would never
// finish.
TEST_F(RepeatForeverAction, RoundsOfNoDurationRunOncePerStep) {
    Log log;
    RepeatForever* forever = RepeatForever::create(Probe::create(0.0f, "a", &log));
    forever->startWithTarget(node());
    for (int step = 0; step < 3; ++step) {
        forever->step(kFrame);
    }
    EXPECT_EQ(count(log, "a:end"), 3);
}

}  // namespace
}  // namespace engine::actiontest

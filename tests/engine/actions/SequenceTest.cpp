/*
 * Checks that Sequence runs its parts one after another, however its time is cut into steps. Most
 * tests compare a Log, filled by probes and by instant notes, with the exact lines expected, so a
 * missing, repeated or misplaced call fails. Driving with step adds time in seconds, while update
 * sets the progress directly from 0 to 1 and can also run the sequence backwards. The later tests
 * cover stopping, from outside and from a part's own callback, and reversing.
 */
#include "ActionTestSupport.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"

namespace engine::actiontest {
namespace {

using SequenceAction = ActionTest;

TEST_F(SequenceAction, RunsEachPartThroughStartEndAndStopOnceInOrder) {
    Log log;
    Probe* first = Probe::create(0.5f, "a", &log);
    Probe* second = Probe::create(0.5f, "b", &log);
    // The instant at the end takes no time, so the count is the same as for the two probes alone.
    EXPECT_EQ(play(Sequence::create(first, second, note(log, "c")), node()), stepsToReach(1.0f));
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop", "b:start", "b:end", "b:stop", "c"}));
    EXPECT_EQ(first->progress().back(), 1.0f);
    EXPECT_EQ(second->progress().back(), 1.0f);
}

TEST_F(SequenceAction, StepOverTheSplitFinishesTheFirstPartAndGivesTheRestToTheSecond) {
    Log log;
    Probe* first = Probe::create(0.5f, "a", &log);
    Probe* second = Probe::create(0.5f, "b", &log);
    Sequence* sequence = Sequence::createWithTwoActions(first, second);
    sequence->startWithTarget(node());
    // The split lies at 0.5 s: the first part is brought to its end, and the 0.25 s left over puts
    // the second at 0.5 of its own length.
    sequence->step(0.75f);
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop", "b:start"}));
    // A single entry means that the second part got no extra update at 0 when it started.
    EXPECT_EQ(second->progress(), (std::vector<float>{0.5f}));
}

TEST_F(SequenceAction, InstantsDueInOneLongStepRunInOrderEachOnce) {
    Log log;
    Sequence* sequence = Sequence::create(note(log, "1"), DelayTime::create(0.1f), note(log, "2"),
                                          note(log, "3"), DelayTime::create(0.1f), note(log, "4"));
    EXPECT_EQ(play(sequence, node(), 1.0f), 1);
    EXPECT_EQ(log, (Log{"1", "2", "3", "4"}));
}

// The inner sequences meet at 0.2 s, where one ends with an instant and the next begins with one.
// Both are due at the same moment, so the order has to come from the list and not from the time.
TEST_F(SequenceAction, NestedSequencesRunInOrderInOneLongStep) {
    Log log;
    Sequence* inner = Sequence::create(Probe::create(0.2f, "a", &log), note(log, "1"));
    Sequence* outer =
        Sequence::create(inner, Sequence::create(note(log, "2"), Probe::create(0.2f, "b", &log)));
    EXPECT_EQ(play(outer, node(), 1.0f), 1);
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop", "1", "2", "b:start", "b:end", "b:stop"}));
}

TEST_F(SequenceAction, OfInstantsOnlyRunsThemAllOnItsFirstStep) {
    Log log;
    Sequence* sequence = Sequence::create({note(log, "1"), note(log, "2"), note(log, "3")});
    // With no duration there is no time to divide among the parts, yet one step has to finish them
    // all.
    EXPECT_EQ(sequence->getDuration(), 0.0f);
    EXPECT_EQ(play(sequence, node()), 1);
    EXPECT_EQ(log, (Log{"1", "2", "3"}));
}

TEST_F(SequenceAction, OfOneActionRunsIt) {
    Log log;
    // A null after the last part just closes the list. A null between two parts, or as the second
    // argument of createWithTwoActions, is refused and logged instead, as the next test shows.
    Sequence* sequence = Sequence::create(Probe::create(0.2f, "a", &log), nullptr);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getDuration(), 0.2f);
    play(sequence, node());
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop"}));
}

TEST_F(SequenceAction, RefusesAnEmptyListOrAMissingPart) {
    LogCapture capture;
    EXPECT_EQ(Sequence::create({}), nullptr);
    EXPECT_EQ(Sequence::create(DelayTime::create(1.0f), nullptr, DelayTime::create(1.0f)), nullptr);
    EXPECT_EQ(Sequence::createWithTwoActions(DelayTime::create(1.0f), nullptr), nullptr);
    EXPECT_EQ(capture.lines().size(), 3u);
}

TEST_F(SequenceAction, StoppedMidwayNeverRunsItsLaterParts) {
    Log log;
    Sequence* sequence =
        Sequence::create(Probe::create(0.5f, "a", &log), note(log, "c"), Probe::create(0.5f, "b", &log));
    sequence->startWithTarget(node());
    // Ten frames stay short of 0.5 s, so the first part is stopped without an end line and the
    // parts after it are not started.
    for (int step = 0; step < 10; ++step) {
        sequence->step(kFrame);
    }
    sequence->stop();
    EXPECT_EQ(log, (Log{"a:start", "a:stop"}));
}

TEST_F(SequenceAction, StoppedByItsOwnCallbackRunsNothingAfterIt) {
    Log log;
    Sequence* sequence = nullptr;
    // Captures the variable by reference because the sequence doesn't exist yet; it is assigned
    // below, before the step that runs this callback.
    CallFunc* stopper = CallFunc::create([&] {
        log.push_back("stopper");
        sequence->stop();
    });
    sequence = Sequence::create(Probe::create(0.1f, "a", &log), stopper, note(log, "late"),
                                Probe::create(0.1f, "b", &log));
    sequence->startWithTarget(node());
    // Long enough for every part, so "late" and b are left out just because the sequence notices,
    // once the callback returns, that it was stopped. The finished first part must not get a
    // second stop either.
    sequence->step(1.0f);
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop", "stopper"}));
}

TEST_F(SequenceAction, ReversePlaysTheReversedPartsBackToFront) {
    node()->setPosition(10.0f, 20.0f);
    Sequence* sequence =
        Sequence::create(MoveBy::create(0.5f, {30.0f, 0.0f}), MoveBy::create(0.5f, {0.0f, 40.0f}));
    play(sequence, node());
    ASSERT_EQ(node()->getPosition(), Vec2(40.0f, 60.0f));

    auto* reversed = dynamic_cast<Sequence*>(sequence->reverse());
    ASSERT_NE(reversed, nullptr);
    reversed->startWithTarget(node());
    // Half of the reversed run takes 40 off y, from (40, 60) to (40, 20); the rest takes 30 off x.
    reversed->update(0.5f);
    // The vertical move is undone first.
    EXPECT_EQ(node()->getPosition(), Vec2(40.0f, 20.0f));
    reversed->update(1.0f);
    reversed->stop();
    EXPECT_EQ(node()->getPosition(), Vec2(10.0f, 20.0f));
}

TEST_F(SequenceAction, PlayedBackwardsWalksItsPartsFromTheEnd) {
    Log log;
    Probe* first = Probe::create(0.5f, "a", &log);
    Probe* second = Probe::create(0.5f, "b", &log);
    Sequence* sequence = Sequence::create(first, second);
    sequence->startWithTarget(node());
    // Going from 0.75 to 0.25 crosses the split backwards: the second part is first brought to 0
    // and stopped, then the first is started again at 0.5 of its length. It logs no second end, as
    // it doesn't reach 1 again.
    for (float progress : {1.0f, 0.75f, 0.25f, 0.0f}) {
        sequence->update(progress);
    }
    sequence->stop();
    EXPECT_EQ(log, (Log{"a:start", "a:end", "a:stop", "b:start", "b:end", "b:stop", "a:start", "a:stop"}));
    EXPECT_EQ(second->progress(), (std::vector<float>{1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(first->progress(), (std::vector<float>{1.0f, 0.5f, 0.0f}));
}

TEST_F(SequenceAction, PlayedBackwardsDoesNotRunAnInstantAgain) {
    Log log;
    Sequence* sequence = Sequence::create(DelayTime::create(0.5f), note(log, "c"));
    sequence->startWithTarget(node());
    sequence->update(1.0f);
    // Goes back into the delay, past the instant at the end, which must not fire a second time.
    sequence->update(0.5f);
    sequence->stop();
    EXPECT_EQ(log, (Log{"c"}));
}

}  // namespace
}  // namespace engine::actiontest

/*
 * Checks that a composite action can be stopped while one of its own parts is running. A table
 * pairs each composite with the log expected when its first part stops the whole action on ending,
 * and one parameterized test runs all rows. A last test covers an eased sequence that is told
 * twice that it has reached its end.
 */
#include <functional>

#include "ActionTestSupport.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace engine::actiontest {
namespace {

struct StopCase {
    const char* name;
    // Builds an action around `part`; the log also gets the lines of any other part.
    std::function<Action*(Probe* part, Log& log)> make;
    // Lines of b appear just for Spawn, which starts its parts together and so has to stop b too;
    // in the Sequence row b is not reached.
    Log expected;
};

const StopCase kStopCases[] = {
    {"Sequence",
     [](Probe* part, Log& log) { return Sequence::create(part, Probe::create(0.1f, "b", &log)); },
     {"a:start", "a:end", "a:stop"}},
    {"Spawn",
     [](Probe* part, Log& log) { return Spawn::create(part, Probe::create(0.5f, "b", &log)); },
     {"a:start", "b:start", "a:end", "a:stop", "b:stop"}},
    {"Repeat", [](Probe* part, Log&) { return Repeat::create(part, 3); }, {"a:start", "a:end", "a:stop"}},
    {"RepeatForever",
     [](Probe* part, Log&) { return RepeatForever::create(part); },
     {"a:start", "a:end", "a:stop"}},
};

class StopFromInside : public ActionTest, public ::testing::WithParamInterface<StopCase> {};

// The manager stops an action when a callback inside it removes it; the action must then leave at once.
TEST_P(StopFromInside, StopsThePartOnceAndRunsNothingMore) {
    Log log;
    Action* action = nullptr;
    // The callback reads action when it runs, during the step, so the assignment on the next line
    // comes in time.
    Probe* part = Probe::create(0.1f, "a", &log)->onEnd([&] { action->stop(); });
    action = GetParam().make(part, log);
    action->startWithTarget(node());
    // Ten times the part's length, so without the stop further parts or rounds would follow within
    // this step.
    action->step(1.0f);
    EXPECT_EQ(log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Composites, StopFromInside, ::testing::ValuesIn(kStopCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

using EasedSequence = ActionTest;

TEST_F(EasedSequence, RunsItsLastCallbackOnceWhenTheCurveReachesTheEndEarly) {
    Log log;
    EaseSineOut* ease = EaseSineOut::create(Sequence::create(DelayTime::create(1.0f), note(log, "c")));
    // The sine here is about 3e-9 below 1, less than a float can show, so it rounds to 1. The
    // sequence therefore gets progress 1 from both updates below.
    ASSERT_EQ(ease->ease(0.99995f), 1.0f);
    ease->startWithTarget(node());
    ease->update(0.99995f);
    ease->update(1.0f);
    ease->stop();
    EXPECT_EQ(log, (Log{"c"}));
}

}  // namespace
}  // namespace engine::actiontest

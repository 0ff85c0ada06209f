/*
 * Pins down in which frame a scheduled callback runs, with how much elapsed time and in what
 * order. A ticker logs the director's frame number and the time it was handed on each call; tests
 * schedule its selectors, step the director and compare the logs. Its hooks run inside a callback,
 * so schedules can be changed while the scheduler is at work. Entering the scene uses up frame 1,
 * which is why the expected frame numbers start at 2.
 */
#include <functional>
#include <ostream>
#include <vector>

#include "TimeTestSupport.h"

namespace engine::timetest {
namespace {

struct Call {
    unsigned frame;
    float elapsed;
    // Compares floats exactly, so an expected time has to be built by the same additions as the
    // scheduler's own sum.
    bool operator==(const Call&) const = default;
};

// Found by the test library through the argument's namespace, so that a failed comparison prints
// readable entries.
void PrintTo(const Call& run, std::ostream* out) {
    *out << "{frame " << run.frame << ", " << run.elapsed << "}";
}

// Records when its callbacks run; the hooks let a test act from inside one.
class Ticker : public Node {
public:
    static Ticker* create() {
        auto* node = new Ticker();
        node->autorelease();
        return node;
    }
    void tick(float elapsed) {
        // Logged before the hook runs, so a hook that looks at the number of ticks already counts
        // the current one.
        ticks.push_back({Director::getInstance().getFrameCount(), elapsed});
        if (onTick) {
            onTick();
        }
    }
    void tock(float elapsed) { tocks.push_back({Director::getInstance().getFrameCount(), elapsed}); }
    void update(float dt) override {
        updates.push_back({Director::getInstance().getFrameCount(), dt});
        if (onUpdate) {
            onUpdate();
        }
    }

    std::vector<Call> ticks;
    std::vector<Call> tocks;
    std::vector<Call> updates;
    std::function<void()> onTick;
    std::function<void()> onUpdate;
};

const SEL_SCHEDULE kTick = scheduleSelector(&Ticker::tick);
const SEL_SCHEDULE kTock = scheduleSelector(&Ticker::tock);

class SchedulerTest : public DirectorTest {
protected:
    // A ticker in a freshly entered scene (frame 1), so its timers first gather time in frame 2.
    Ticker* startTicker() {
        scene_ = startScene();
        Ticker* ticker = Ticker::create();
        scene_->addChild(ticker);
        return ticker;
    }

    Scene* scene_ = nullptr;
};

struct IntervalCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    std::vector<float> frameTimes;
    std::vector<Call> expected;
};

TEST_F(SchedulerTest, IntervalTimersRunAsTheSumOfFrameTimesSays) {
    // Thirtieths of a second add up in float to 0.100000009 after three frames.
    const float threeFrames = kFrame + kFrame + kFrame;
    // Added frame by frame and not as twice threeFrames, because the rounding of a float sum
    // depends on the order of its additions.
    const float sixFrames = threeFrames + kFrame + kFrame + kFrame;
    const std::vector<float> nineFrames(9, kFrame);
    // With two repeats the timer fires in frames 4, 7 and 10, each after three frames, and the
    // rest of the fifteen frames must stay quiet. With a delay of 0.2 the first run takes six
    // frames, 2 to 7, and the interval counts from there to frame 10. The long frame of 0.35
    // exceeds the interval three times over but gives one run, and its surplus is not carried
    // over: the next run needs 0.05 + 0.05 and comes in frame 4.
    const IntervalCase cases[] = {
        {"every frame",
         0.0f,
         Node::kRepeatForever,
         0.0f,
         {kFrame, 0.25f, kFrame},
         {{2, kFrame}, {3, 0.25f}, {4, kFrame}}},
        {"two repeats make three runs",
         0.1f,
         2,
         0.0f,
         std::vector<float>(15, kFrame),
         {{4, threeFrames}, {7, threeFrames}, {10, threeFrames}}},
        {"delay first, then the interval",
         0.1f,
         Node::kRepeatForever,
         0.2f,
         nineFrames,
         {{7, sixFrames}, {10, threeFrames}}},
        {"one long frame runs once with the whole time",
         0.1f,
         Node::kRepeatForever,
         0.0f,
         {0.35f, 0.05f, 0.05f},
         {{2, 0.35f}, {4, 0.1f}}},
        {"no repeat runs once after the delay", 0.0f, 0, 0.1f, nineFrames, {{4, threeFrames}}},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ticker* ticker = startTicker();
        ticker->schedule(kTick, c.interval, c.repeat, c.delay);
        for (float dt : c.frameTimes) {
            director().mainLoop(dt);
        }
        EXPECT_EQ(ticker->ticks, c.expected);
        // A timer with a finite repeat has taken itself off the schedule after its last run.
        EXPECT_EQ(director().getScheduler().isScheduled(kTick, ticker), c.repeat == Node::kRepeatForever);
        // Ending the director and draining the pool lets the next case start at frame 1 again,
        // which its expected frame numbers rely on.
        director().end();
        AutoreleasePool::getInstance().drain();
    }
}

TEST_F(SchedulerTest, UpdatesRunBeforeTimersEachInTheOrderScheduled) {
    Ticker* first = startTicker();
    Ticker* second = Ticker::create();
    scene_->addChild(second);
    std::vector<const char*> order;
    first->onTick = [&] { order.push_back("first tick"); };
    second->onTick = [&] { order.push_back("second tick"); };
    first->onUpdate = [&] { order.push_back("first update"); };
    second->onUpdate = [&] { order.push_back("second update"); };
    // Scheduled against the order in which the tickers joined the scene, and timers before
    // updates, so neither of these can explain the order expected below.
    second->schedule(kTick);
    first->schedule(kTick);
    second->scheduleUpdate();
    first->scheduleUpdate();

    frames(1);
    EXPECT_EQ(order,
              (std::vector<const char*>{"second update", "first update", "second tick", "first tick"}));
}

TEST_F(SchedulerTest, SchedulingAgainOnlyChangesTheInterval) {
    Ticker* ticker = startTicker();
    ticker->schedule(kTick, 1.0f);
    // Had the first interval of 1 second stayed in force, two frames would bring no tick at all.
    ticker->schedule(kTick, 0.0f);
    frames(2);
    EXPECT_EQ(ticker->ticks.size(), 2u);
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndOthers) {
    Ticker* ticker = startTicker();
    Ticker* other = Ticker::create();
    scene_->addChild(other);
    other->schedule(kTick);
    ticker->schedule(kTick);
    ticker->schedule(kTock);
    // The other ticker was scheduled first, so it has already ticked once in this frame. The tock
    // comes after this tick and must be skipped in the same frame.
    ticker->onTick = [&] {
        ticker->unschedule(kTick);
        ticker->unschedule(kTock);
        other->unschedule(kTick);
    };
    frames(3);
    EXPECT_EQ(ticker->ticks.size(), 1u);
    EXPECT_TRUE(ticker->tocks.empty());
    EXPECT_EQ(other->ticks.size(), 1u);
}

TEST_F(SchedulerTest, UpdateMayUnscheduleALaterUpdate) {
    Ticker* ticker = startTicker();
    Ticker* other = Ticker::create();
    scene_->addChild(other);
    ticker->scheduleUpdate();
    other->scheduleUpdate();
    // The later update is taken away while the pass over the updates is under way, before its turn
    // has come.
    ticker->onUpdate = [&] { other->unscheduleUpdate(); };
    frames(2);
    EXPECT_TRUE(other->updates.empty());
    EXPECT_EQ(ticker->updates.size(), 2u);
}

TEST_F(SchedulerTest, TimerScheduledWhileRunningFirstRunsNextFrameWithThatFrameTime) {
    Ticker* ticker = startTicker();
    ticker->scheduleUpdate();
    ticker->onUpdate = [&] {
        // Updates run before timers, so the timer pass of frame 2 is still ahead when this entry
        // is made; the new timer must sit it out. The odd length of frame 3 shows that no time
        // from frame 2 is counted.
        ticker->schedule(kTock);
        ticker->onUpdate = nullptr;
    };
    director().mainLoop(kFrame);
    EXPECT_TRUE(ticker->tocks.empty());
    director().mainLoop(0.25f);
    EXPECT_EQ(ticker->tocks, (std::vector<Call>{{3, 0.25f}}));
}

TEST_F(SchedulerTest, OneOffMayScheduleItselfAgain) {
    Ticker* ticker = startTicker();
    ticker->scheduleOnce(kTick, 0.0f);
    ticker->onTick = [&] {
        // True on the first and second tick, so the chain ends with the third and leaves two
        // frames idle.
        if (ticker->ticks.size() < 3) {
            ticker->scheduleOnce(kTick, 0.0f);
        }
    };
    frames(5);
    EXPECT_EQ(ticker->ticks.size(), 3u);
}

TEST_F(SchedulerTest, PausedTargetsWaitWithoutGatheringTime) {
    Ticker* ticker = startTicker();
    ticker->removeFromParentAndCleanup(false);
    // From here the entries themselves keep the detached ticker alive, as no scene holds it.
    ticker->schedule(kTick, 0.1f);
    ticker->scheduleUpdate();
    EXPECT_TRUE(director().getScheduler().isTargetPaused(ticker));
    frames(5);
    EXPECT_TRUE(ticker->ticks.empty());
    EXPECT_TRUE(ticker->updates.empty());

    scene_->addChild(ticker);
    frames(2);
    EXPECT_TRUE(ticker->ticks.empty());
    EXPECT_EQ(ticker->updates.size(), 2u);
    // Two frames of time are gathered by now. The pause has to keep them, since the one frame
    // after resuming only reaches 0.1 as the third.
    ticker->pauseSchedulerAndActions();
    frames(4);
    ticker->resumeSchedulerAndActions();
    frames(1);
    EXPECT_EQ(ticker->ticks.size(), 1u);
}

TEST_F(SchedulerTest, TargetsAreKeptAliveWhileTheyHaveEntries) {
    startTicker();
    int alive = 0;
    CountedNode* node = CountedNode::create(&alive);
    node->scheduleUpdate();
    node->schedule(scheduleSelector(&Node::update), 0.5f);
    // Drops the reference left by create(), so that the scheduler alone holds the node.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(alive, 1);
    // The timer still holds the node; it dies with its last entry and must not be touched after
    // that.
    node->unscheduleUpdate();
    EXPECT_EQ(alive, 1);
    node->unscheduleAllSelectors();
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine::timetest

/*
 * Checks in which frame, and in what order, callbacks run when the director drives the actions.
 * Each test adds nodes to a running scene, starts sequences on them and then calls mainLoop with
 * either 1/30 s or one long frame of a second. The expected frame counts come from adding up
 * floats just as a running action would, or from whole numbers of frames.
 */
#include <cmath>

#include "ActionTestSupport.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"

namespace engine::actiontest {
namespace {

// Actions run by the director on nodes of a running scene, one frame at a time.
class FrameTiming : public ::testing::Test {
protected:
    // One frame is spent here, so the tests count from a scene that the director has already run
    // once.
    void SetUp() override {
        scene_ = Scene::create();
        director().runWithScene(scene_);
        director().mainLoop(kFrame);
    }
    // The fixture lets go of its scene before the director ends, and the pool is drained last so
    // that nothing autoreleased carries over into the next test.
    void TearDown() override {
        scene_ = nullptr;
        director().end();
        AutoreleasePool::getInstance().drain();
    }

    static Director& director() { return Director::getInstance(); }

    Node* addNode() {
        Node* node = Node::create();
        scene_->addChild(node);
        return node;
    }

    // Runs frames until `done` holds, up to a limit; returns how many ran.
    static int framesUntil(const std::function<bool()>& done, int limit = 200) {
        // The condition is asked before each frame, so a condition that holds at once gives 0 and
        // one that never holds gives the limit.
        int frames = 0;
        while (!done() && frames < limit) {
            director().mainLoop(kFrame);
            ++frames;
        }
        return frames;
    }

private:
    RefPtr<Scene> scene_;
};

TEST_F(FrameTiming, DelayedCallbackRunsInTheFrameWhereTheElapsedTimeReachesTheDelay) {
    int expected = stepsToReach(0.5f);
    // Half a second is 15 frames on paper; a sum that rounds to just below 0.5 needs a 16th.
    ASSERT_TRUE(expected == 15 || expected == 16);
    Log log;
    addNode()->runAction(Sequence::create(DelayTime::create(0.5f), note(log, "fired")));
    EXPECT_EQ(framesUntil([&] { return !log.empty(); }), expected);
    EXPECT_EQ(log, (Log{"fired"}));
}

TEST_F(FrameTiming, ChainedDelaysAddExactly) {
    Node* node = addNode();
    int frame = 0;
    std::vector<int> fired;
    auto delayedNote = [&](std::function<void()> then) {
        return Sequence::create(DelayTime::create(0.5f), CallFunc::create([&fired, &frame, then] {
                                    fired.push_back(frame);
                                    then();
                                }));
    };
    // The second sequence starts inside the first one's callback, on the same node, and has to
    // take a full delay of its own, with no frame lost or gained.
    node->runAction(delayedNote([&] { node->runAction(delayedNote([] {})); }));
    framesUntil([&] {
        // Counted before each frame runs, so during the first frame `frame` is 1 and a callback
        // records the number of the frame it fires in.
        ++frame;
        return fired.size() == 2;
    });
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0], stepsToReach(0.5f));
    EXPECT_EQ(fired[1] - fired[0], stepsToReach(0.5f));
}

// Frame times add up a rounding error short of most whole numbers of frames; such a delay still ends in
// its last frame rather than one frame later.
TEST_F(FrameTiming, ADelayOfAWholeNumberOfFramesEndsInItsLastFrame) {
    // These are 30, 78, 210 and 774 frames. The last two exceed the default limit of 200, hence
    // the 1000 below.
    for (float seconds : {1.0f, 2.6f, 7.0f, 25.8f}) {
        Log log;
        addNode()->runAction(Sequence::create(DelayTime::create(seconds), note(log, "fired")));
        EXPECT_EQ(framesUntil([&] { return !log.empty(); }, 1000), int(std::lround(seconds * 30.0f)))
            << seconds;
    }
}

TEST_F(FrameTiming, CallbacksDueInOneLongFrameRunInOrderEachOnce) {
    Log log;
    addNode()->runAction(Sequence::create(note(log, "1"), DelayTime::create(0.2f), note(log, "2"),
                                          DelayTime::create(0.2f), note(log, "3")));
    // One second covers both delays, 0.4 s together, so all three callbacks are due at once. The
    // second frame would show any that ran twice.
    director().mainLoop(1.0f);
    director().mainLoop(1.0f);
    EXPECT_EQ(log, (Log{"1", "2", "3"}));
}

TEST_F(FrameTiming, CallbacksOfSeparateSequencesDueInOneFrameRunInTheOrderStarted) {
    Log log;
    // The longer delay is started first, so running the callbacks by due time, 0.1 s before 0.3 s,
    // would give the opposite order.
    addNode()->runAction(Sequence::create(DelayTime::create(0.3f), note(log, "started first")));
    addNode()->runAction(Sequence::create(DelayTime::create(0.1f), note(log, "started second")));
    director().mainLoop(1.0f);
    EXPECT_EQ(log, (Log{"started first", "started second"}));
}

TEST_F(FrameTiming, NodeStoppingItsActionsFromACallbackRunsNothingLater) {
    Node* node = addNode();
    Log log;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         log.push_back("stop");
                                         node->stopAllActions();
                                     }),
                                     note(log, "late"), MoveBy::create(0.5f, {10.0f, 0.0f})));
    // Without the stop, this one frame would also reach the late note and start the move. The next
    // frame shows that nothing resumes.
    director().mainLoop(1.0f);
    director().mainLoop(1.0f);
    EXPECT_EQ(log, (Log{"stop"}));
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(FrameTiming, CallbackMayRemoveItsOwnNode) {
    Node* node = addNode();
    Log log;
    node->runAction(Sequence::create(CallFunc::create([&] { node->removeFromParentAndCleanup(true); }),
                                     note(log, "late")));
    // The node is not touched after this frame, since leaving the scene may have destroyed it.
    // Only the log tells whether the sequence went on.
    director().mainLoop(kFrame);
    director().mainLoop(kFrame);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace engine::actiontest

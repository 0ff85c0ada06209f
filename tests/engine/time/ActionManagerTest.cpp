/*
 * Pins down the order in which the action manager steps actions, what removal does in the middle
 * of a step, and what keeps nodes alive meanwhile. Actions are grouped by target: targets take
 * turns in the order they were registered, and each runs its own actions in the order they were
 * started. The tests start actions on nodes, run frames by hand, and read the outcome from logs,
 * progress values and counters of steps, stops and living nodes.
 */
#include <string>
#include <vector>

#include "TimeTestSupport.h"
#include "engine/base/Log.h"

namespace engine::timetest {
namespace {

using Log = std::vector<std::string>;

using ActionOrder = DirectorTest;

// The callback runs in one frame and the track it starts waits for the next. The track's first
// step already counts a whole frame, so progress is 1/4 = 0.25 and not 0.
TEST_F(ActionOrder, ActionStartedDuringTheStepFirstRunsNextFrame) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    std::vector<float> progress;
    node->runAction(CallOnce::create(
        [&] { node->runAction(Track::create(4 * kFrame, [&](float p) { progress.push_back(p); })); }));

    director().mainLoop(kFrame);
    EXPECT_TRUE(progress.empty());
    director().mainLoop(kFrame);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_FLOAT_EQ(progress[0], 0.25f);
}

TEST_F(ActionOrder, CallbacksDueInOneFrameRunInTheOrderStarted) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    Log log;
    for (const char* name : {"a", "b", "c"}) {
        node->runAction(CallOnce::create([&log, name] { log.push_back(name); }));
    }
    director().mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
}

TEST_F(ActionOrder, TargetsRunInTheOrderTheyFirstReceivedAnAction) {
    Scene* scene = startScene();
    Node* early = addNode(scene);
    Node* late = addNode(scene);
    Log log;
    early->runAction(Track::create(1.0f));
    late->runAction(CallOnce::create([&] { log.push_back("late"); }));
    // Started after the other, but its target was registered first.
    early->runAction(CallOnce::create([&] { log.push_back("early"); }));
    director().mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"early", "late"}));
}

TEST_F(ActionOrder, TargetThatLostAllItsActionsRejoinsAtTheEnd) {
    Scene* scene = startScene();
    Node* first = addNode(scene);
    Node* second = addNode(scene);
    Log log;
    // This callback finishes in the first frame and leaves its target without actions, so the
    // target loses its place. The second node keeps its own through the unfinished track and runs
    // ahead when both get a new action.
    first->runAction(CallOnce::create([] {}));
    second->runAction(Track::create(1.0f));
    director().mainLoop(kFrame);
    ASSERT_EQ(first->numberOfRunningActions(), 0u);

    first->runAction(CallOnce::create([&] { log.push_back("first"); }));
    second->runAction(CallOnce::create([&] { log.push_back("second"); }));
    director().mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"second", "first"}));
}

TEST_F(ActionOrder, TargetEmptiedAndRefilledWithinTheStepAlsoRejoinsAtTheEnd) {
    Scene* scene = startScene();
    Node* first = addNode(scene);
    Node* second = addNode(scene);
    Log log;
    first->runAction(Track::create(1.0f));
    // Emptying and refilling in one callback must still cost the node its place. The new action
    // also waits for the next frame: had it run in this one, "first" would head the log.
    first->runAction(CallOnce::create([&] {
        first->stopAllActions();
        first->runAction(CallOnce::create([&] { log.push_back("first"); }));
    }));
    second->runAction(Track::create(1.0f));
    director().mainLoop(kFrame);

    second->runAction(CallOnce::create([&] { log.push_back("second"); }));
    director().mainLoop(kFrame);
    EXPECT_EQ(log, (Log{"second", "first"}));
}

using ActionRemoval = DirectorTest;

TEST_F(ActionRemoval, ActionRemovedDuringTheStepNeverRunsAgainAndStopsOnce) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    int earlierSteps = 0;
    int earlierStops = 0;
    int laterSteps = 0;
    int laterStops = 0;
    Action* earlier = node->runAction(Track::create(
        1.0f, [&](float) { ++earlierSteps; }, &earlierStops));
    // Captured by reference and assigned below, before a frame runs, so the callback sees the real
    // action.
    Action* later = nullptr;
    node->runAction(CallOnce::create([&] {
        node->stopAction(earlier);
        node->stopAction(later);
        node->stopAction(later);
    }));
    later = node->runAction(Track::create(
        1.0f, [&](float) { ++laterSteps; }, &laterStops));

    frames(3);
    // The earlier action had its step before the callback and the later one did not, hence 1 and 0
    // steps. Both get one stop: an action that never stepped is stopped too, and the repeated
    // stopAction adds nothing.
    EXPECT_EQ(earlierSteps, 1);
    EXPECT_EQ(earlierStops, 1);
    EXPECT_EQ(laterSteps, 0);
    EXPECT_EQ(laterStops, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionRemoval, ActionNotYetSteppedThisFrameIsRemovedBeforeItsTurn) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    Node* other = addNode(scene);
    int stops = 0;
    int steps = 0;
    // This node was registered first, so its callback removes the other target's action before
    // that target's turn in the same frame.
    node->runAction(CallOnce::create([&] { other->stopAllActions(); }));
    other->runAction(Track::create(
        1.0f, [&](float) { ++steps; }, &stops));
    frames(3);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(stops, 1);
}

TEST_F(ActionRemoval, FinishedActionStopsOnceAndLeaves) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    int stops = 0;
    std::vector<float> progress;
    node->runAction(Track::create(
                        2 * kFrame, [&](float p) { progress.push_back(p); }, &stops))
        ->setTag(7);
    frames(4);
    // Exact comparison works because kFrame is exactly half of 2 * kFrame in binary floating
    // point. The two extra frames add neither a step nor a stop.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionRemoval, HalfSecondActionEndsInTheFrameItsFloatElapsedTimeReachesTheDuration) {
    // Repeats the addition of frame times in float, because rounding decides whether fifteen
    // frames reach 0.5 or fall just short and need a sixteenth.
    float elapsed = 0.0f;
    unsigned expectedFrames = 0;
    while (elapsed < 0.5f) {
        elapsed += kFrame;
        ++expectedFrames;
    }
    ASSERT_TRUE(expectedFrames == 15u || expectedFrames == 16u);

    Scene* scene = startScene();
    unsigned startFrame = director().getFrameCount();
    unsigned lastStepFrame = 0;
    float lastProgress = 0.0f;
    int stops = 0;
    addNode(scene)->runAction(Track::create(
        0.5f,
        [&](float p) {
            lastStepFrame = director().getFrameCount();
            lastProgress = p;
        },
        &stops));
    frames(static_cast<int>(expectedFrames) - 1);
    EXPECT_EQ(stops, 0);
    EXPECT_LT(lastProgress, 1.0f);
    // The first of these frames ends the action; the other two show that it isn't stepped again,
    // since lastStepFrame doesn't move on. The last progress is exactly 1 even if the elapsed time
    // overshoots the duration.
    frames(3);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(lastStepFrame - startFrame, expectedFrames);
    EXPECT_EQ(lastProgress, 1.0f);
}

TEST_F(ActionRemoval, AddingToAPausedTargetKeepsItPaused) {
    Scene* scene = startScene();
    Node* node = Node::create();
    int steps = 0;
    // The node is in no scene yet, so its first action registers it as paused. The false passed to
    // addAction below does not lift that pause; addChild() does, by putting the node in the
    // running scene.
    node->runAction(Track::create(1.0f));
    director().getActionManager().addAction(Track::create(1.0f, [&](float) { ++steps; }), node, false);
    frames(2);
    EXPECT_EQ(steps, 0);

    scene->addChild(node);
    frames(2);
    EXPECT_EQ(steps, 2);
}

using ActionLifetime = DirectorTest;

TEST_F(ActionLifetime, CallbackMayDestroyItsOwnNode) {
    int alive = 0;
    Scene* scene = startScene();
    CountedNode* node = CountedNode::create(&alive);
    scene->addChild(node);
    int stops = 0;
    int laterSteps = 0;
    node->runAction(CallOnce::create(
        [&] {
            node->removeFromParent();
            // The scene let go, but the node lives until the step returns.
            EXPECT_EQ(alive, 1);
            EXPECT_EQ(node->getParent(), nullptr);
        },
        &stops));
    node->runAction(Track::create(1.0f, [&](float) { ++laterSteps; }));
    // Drops the pool's reference left by create(), so that the pool can't be what keeps the node
    // alive in the callback.
    AutoreleasePool::getInstance().drain();

    director().mainLoop(kFrame);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(laterSteps, 0);
}

TEST_F(ActionLifetime, CallbackMayDestroyItsParent) {
    int alive = 0;
    Scene* scene = startScene();
    CountedNode* parent = CountedNode::create(&alive);
    CountedNode* child = CountedNode::create(&alive);
    scene->addChild(parent);
    parent->addChild(child);
    child->runAction(CallOnce::create([&] {
        parent->removeFromParent();
        // The parent has died at once, since the scene was its only owner. The one still counted
        // is the child, held until its step is over.
        EXPECT_EQ(alive, 1);
    }));
    AutoreleasePool::getInstance().drain();

    director().mainLoop(kFrame);
    EXPECT_EQ(alive, 0);
}

TEST_F(ActionLifetime, CleanupDropsPendingStepsAndReleasesTargets) {
    int alive = 0;
    Scene* scene = startScene();
    CountedNode* node = CountedNode::create(&alive);
    scene->addChild(node);
    int steps = 0;
    int stops = 0;
    node->runAction(Track::create(
        1.0f, [&](float) { ++steps; }, &stops));
    node->runAction(Track::create(1.0f));
    frames(1);
    ASSERT_EQ(steps, 1);

    // Held by the test so that the count can be read after removal. A count of 1 means the scene,
    // the pool and the action manager have all let go, even with two actions unfinished.
    node->retain();
    node->removeFromParent();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    node->release();
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(stops, 1);
    frames(2);
    EXPECT_EQ(steps, 1);
}

TEST_F(ActionLifetime, RemovingAllActionsReleasesEveryTarget) {
    int alive = 0;
    // These nodes have no parent, so once the pool is drained their pending actions alone keep
    // them alive.
    for (int i = 0; i < 3; ++i) {
        CountedNode::create(&alive)->runAction(Track::create(1.0f));
    }
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(alive, 3);
    director().getActionManager().removeAllActions();
    EXPECT_EQ(alive, 0);
}

// An action runs once at a time on its node, however many others the node runs; once finished it may
// run again.
TEST_F(ActionOrder, AnActionAlreadyRunningOnItsNodeIsNotAddedAgain) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    for (int other = 0; other < 100; ++other) {
        node->runAction(Track::create(1.0f));
    }
    std::vector<float> progress;
    // The RefPtr keeps the track after it finishes, so it can be started a second time.
    RefPtr<Track> tracked = Track::create(2 * kFrame, [&](float p) { progress.push_back(p); });
    node->runAction(tracked.get());
    {
        LogCapture log;
        node->runAction(tracked.get());
        EXPECT_TRUE(log.contains("line:"));
    }
    // The 100 others plus this track once. A second entry would make 102 and advance the track
    // twice a frame.
    EXPECT_EQ(node->numberOfRunningActions(), 101u);
    director().mainLoop(kFrame);
    director().mainLoop(kFrame);
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    node->runAction(tracked.get());
    director().mainLoop(kFrame);
    EXPECT_EQ(progress.size(), 3u);
}

}  // namespace
}  // namespace engine::timetest

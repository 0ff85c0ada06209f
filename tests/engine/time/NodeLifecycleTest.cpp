/*
 * Steps a running scene frame by frame to check how actions and scheduled updates follow a node's
 * place in the scene: they wait, pause, resume or are dropped as the node is attached, detached or
 * cleaned up. Callbacks raise counters in the test's locals, which are compared after each change.
 * A test that detaches a node and goes on using it retains it first, since the parent's reference
 * goes with the detach.
 */
#include <vector>

#include "TimeTestSupport.h"

namespace engine::timetest {
namespace {

using NodeLifecycle = DirectorTest;

class UpdateCounter : public Node {
public:
    static UpdateCounter* create() {
        auto* node = new UpdateCounter();
        node->autorelease();
        return node;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(NodeLifecycle, ActionsWaitUntilTheNodeEntersTheRunningScene) {
    Scene* scene = startScene();
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    int steps = 0;
    child->runAction(Track::create(1.0f, [&](float) { ++steps; }));
    frames(2);
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(child->isRunning());

    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    frames(2);
    EXPECT_EQ(steps, 2);
}

TEST_F(NodeLifecycle, DetachingWithoutCleanupPausesAndReaddingResumesWithTheRemainingTime) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    Node* child = Node::create();
    node->addChild(child);
    std::vector<float> progress;
    int stops = 0;
    // The track lasts four frames: one step before the detach and three after it give the four
    // values expected below, and the two spare frames show that nothing follows.
    child->runAction(Track::create(
        4 * kFrame, [&](float p) { progress.push_back(p); }, &stops));
    frames(1);

    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(child->isRunning());
    frames(3);
    EXPECT_EQ(progress.size(), 1u);

    scene->addChild(node);
    node->release();
    frames(5);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(stops, 1);
}

TEST_F(NodeLifecycle, RemovingWithCleanupDropsTheWholeSubtreesActions) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    UpdateCounter* child = UpdateCounter::create();
    node->addChild(child);
    int stops = 0;
    node->runAction(Track::create(1.0f, {}, &stops));
    child->runAction(Track::create(1.0f, {}, &stops));
    child->scheduleUpdate();
    frames(1);
    ASSERT_EQ(child->updates, 1);

    node->retain();
    node->removeFromParent();
    EXPECT_EQ(stops, 2);
    // Back in the running scene, actions that were merely paused would go on, so the zero count
    // and the unchanged updates prove that they were dropped.
    scene->addChild(node);
    node->release();
    frames(2);
    EXPECT_EQ(node->numberOfRunningActions() + child->numberOfRunningActions(), 0u);
    EXPECT_EQ(child->updates, 1);
}

TEST_F(NodeLifecycle, ExitReachesEveryDescendant) {
    Scene* scene = startScene();
    Node* node = addNode(scene);
    Node* child = Node::create();
    Node* grandchild = Node::create();
    node->addChild(child);
    child->addChild(grandchild);
    EXPECT_TRUE(grandchild->isRunning());
    int steps = 0;
    // No frame passes before the detach, so a single step would mean that the exit stopped short
    // of the grandchild.
    grandchild->runAction(Track::create(1.0f, [&](float) { ++steps; }));

    node->retain();
    node->removeFromParentAndCleanup(false);
    EXPECT_FALSE(grandchild->isRunning());
    frames(2);
    EXPECT_EQ(steps, 0);
    node->release();
}

}  // namespace
}  // namespace engine::timetest

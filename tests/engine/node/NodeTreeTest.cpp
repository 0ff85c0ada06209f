/*
 * Checks how nodes keep their children: z order, adding, the ways of removing, and the enter, exit
 * and cleanup calls these cause. Witness nodes write each lifecycle call into a log owned by the
 * test, so the order of calls can be compared as a list. The tests start a scene by calling
 * onEnter themselves instead of running it through the Director, and those that do so end with
 * onExit.
 */
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine::nodetest {
namespace {

using Log = std::vector<std::string>;

// Logs its lifecycle calls by name.
class Witness : public Node {
public:
    static Witness* create(std::string name, Log* log) {
        auto* node = new Witness();
        node->name_ = std::move(name);
        // Borrowed, not owned: the log has to be alive at every lifecycle call.
        node->log_ = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // Written before the base call, which passes the event on to the children, so a parent's
        // line comes before its child's.
        log_->push_back(name_ + " enter");
        Node::onEnter();
    }
    void onExit() override {
        log_->push_back(name_ + " exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + " cleanup");
        Node::cleanup();
    }

private:
    std::string name_;
    Log* log_ = nullptr;
};

// Lists the children in stored order by tag, which lets a test state a whole order as plain
// numbers.
std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const RefPtr<Node>& child : parent.getChildren()) {
        tags.push_back(child->getTag());
    }
    return tags;
}

using NodeTree = NodeTest;

TEST_F(NodeTree, ChildrenSortByZWithTiesInArrivalOrder) {
    Node* parent = Node::create();
    // The index is the tag: tags 1 and 5 get z -1, tags 0, 2 and 4 get z 0, and tag 3 gets z 1.
    const int zOrders[] = {0, -1, 0, 1, 0, -1};
    for (int tag = 0; tag < 6; ++tag) {
        parent->addChild(Node::create(), zOrders[tag], tag);
    }
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 5, 0, 2, 4, 3}));

    // A reordered child goes after its new equals, even when its z does not change.
    parent->reorderChild(parent->getChildByTag(0), 0);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 5, 2, 4, 0, 3}));
    // Tag 3 goes from last place to behind tags 1 and 5, which already have z -1.
    parent->reorderChild(parent->getChildByTag(3), -1);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{1, 5, 3, 2, 4, 0}));
    EXPECT_EQ(parent->getChildByTag(3)->getZOrder(), -1);
}

TEST_F(NodeTree, AddingAChildThatHasAParentIsRefused) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    LogCapture capture;
    second->addChild(child);
    // The refusal logs one line that carries the source file's name; the child stays with its
    // first parent.
    EXPECT_EQ(capture.count("Node.cpp"), 1);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(NodeTree, RemovesByTagAndFromParent) {
    Node* parent = Node::create();
    Node* kept = Node::create();
    parent->addChild(Node::create(), 0, 4);
    parent->addChild(kept, 0, 5);
    parent->removeChildByTag(4);
    // A tag that no child has changes nothing.
    parent->removeChildByTag(99);
    EXPECT_EQ(tagsOf(*parent), (std::vector<int>{5}));
    kept->removeFromParent();
    // The parent has dropped its reference, but the pool still holds one, so the node can be used.
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Without a parent this call does nothing.
    kept->removeFromParent();
}

TEST_F(NodeTree, AddingToARunningNodeEntersTheSubtreeParentsFirst) {
    Log log;
    Scene* scene = Scene::create();
    scene->onEnter();
    Witness* parent = Witness::create("parent", &log);
    parent->addChild(Witness::create("child", &log));
    // The parent is not running yet, so adding a child to it enters nobody.
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    EXPECT_EQ(log, (Log{"parent enter", "child enter"}));
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    scene->onExit();
}

TEST_F(NodeTree, RemovingARunningChildExitsItBeforeCleanup) {
    Log log;
    Scene* scene = Scene::create();
    scene->onEnter();
    Witness* parent = Witness::create("parent", &log);
    parent->addChild(Witness::create("child", &log));
    scene->addChild(parent);
    log.clear();

    parent->removeFromParent();
    // The whole subtree exits before any cleanup starts, so cleanup never meets a node that is
    // still running.
    EXPECT_EQ(log, (Log{"parent exit", "child exit", "parent cleanup", "child cleanup"}));
    log.clear();
    scene->addChild(parent);
    // With false the nodes exit but keep what cleanup would have removed, so no cleanup lines
    // follow.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (Log{"parent enter", "child enter", "parent exit", "child exit"}));
    scene->onExit();
}

TEST_F(NodeTree, RemovingAllChildrenExitsEachOne) {
    Log log;
    Scene* scene = Scene::create();
    scene->addChild(Witness::create("a", &log));
    scene->addChild(Witness::create("b", &log));
    scene->onEnter();
    log.clear();
    scene->removeAllChildren();
    // Each child is finished, exit and then cleanup, before the next one is touched.
    EXPECT_EQ(log, (Log{"a exit", "a cleanup", "b exit", "b cleanup"}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    scene->onExit();
}

TEST_F(NodeTree, RemovingListedChildrenTakesOnlyThoseAndCanTakeThemAgainLater) {
    Log log;
    Scene* scene = Scene::create();
    Witness* a = Witness::create("a", &log);
    Witness* b = Witness::create("b", &log);
    Witness* c = Witness::create("c", &log);
    Node* stranger = Node::create();
    for (Witness* child : {a, b, c}) {
        scene->addChild(child);
    }
    scene->onEnter();
    log.clear();
    // The given order decides, not the child order. The stranger, which is no child of the scene,
    // and the second c, which has already gone, are passed over.
    scene->removeChildren({c, stranger, a, c}, true);
    EXPECT_EQ(log, (Log{"c exit", "c cleanup", "a exit", "a cleanup"}));
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0].get(), b);
    EXPECT_EQ(a->getParent(), nullptr);

    // A node taken off once is an ordinary node again.
    scene->addChild(a);
    scene->removeChildren({a}, false);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(a->getParent(), nullptr);
    scene->onExit();
}

TEST_F(NodeTree, DyingParentLeavesSurvivingChildrenWithoutAParent) {
    RefPtr<Node> child = Node::create();
    {
        RefPtr<Node> parent = Node::create();
        // The child now has three holders: the local RefPtr, the pool and the parent.
        parent->addChild(child);
        // Takes away the pool's references, so the local RefPtr is the parent's last one and the
        // closing brace destroys it.
        AutoreleasePool::getInstance().drain();
    }
    EXPECT_EQ(child->getParent(), nullptr);
    // Only the test's own RefPtr is left; the parent's reference went with the parent.
    EXPECT_EQ(child->getReferenceCount(), 1u);
}

TEST_F(NodeTree, SceneAndLayerSpanTheWindowFromTheOrigin) {
    // Set before the two are created, so that they can take their size from it.
    Director::getInstance().setWinSize(Size(960.0f, 640.0f));
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    EXPECT_EQ(scene->getContentSize(), Size(960.0f, 640.0f));
    EXPECT_EQ(layer->getContentSize(), Size(960.0f, 640.0f));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.0f, 0.0f));
    // The Director is shared by all tests in the process, so 960 x 640 is not left behind.
    Director::getInstance().setWinSize(Size(1280.0f, 720.0f));
}

}  // namespace
}  // namespace engine::nodetest

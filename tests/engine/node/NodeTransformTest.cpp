/*
 * Checks the mapping between a node's own space, its parent's space and the world, and the
 * bounding box that results from it. A table of single nodes covers position, anchor, scale and
 * rotation one by one and combined; the other tests go through parent chains in both directions.
 * Results are compared with a small tolerance where rotation or fractions bring rounding.
 */
#include "NodeTestSupport.h"
#include "engine/scene/Scene.h"

namespace engine::nodetest {
namespace {

constexpr float kTolerance = 1e-4f;

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// One node's settings, a point in its space and where that point lands in the parent. The anchor
// is a fraction of the size.
struct TransformCase {
    const char* name;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX;
    float scaleY;
    float rotation;
    Vec2 nodePoint;
    Vec2 parentPoint;
};

using NodeTransform = NodeTest;

TEST_F(NodeTransform, MapsNodePointsIntoTheParent) {
    // The point is taken relative to the anchor, scaled, rotated, then moved by the position. In
    // "scale about the anchor" the anchor is (20, 10), so (0, 0) becomes (-20, -10), then (-40,
    // -30), then (-30, -10).
    const TransformCase cases[] = {
        {"plain offset", {10, 20}, {0, 0}, {40, 20}, 1, 1, 0, {1, 2}, {11, 22}},
        {"anchor sits on the position", {10, 20}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {20, 10}, {10, 20}},
        {"scale about the anchor", {10, 20}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {0, 0}, {-30, -10}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"rotation about the anchor", {5, 5}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, {10, 5}, {5, 0}},
        {"scale then rotate", {0, 0}, {0, 0}, {0, 0}, 2, 1, 180, {1, 1}, {-2, -1}},
    };
    for (const TransformCase& c : cases) {
        // Names the row in any failure message from this pass of the loop.
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->nodeToParentTransform().apply(c.nodePoint), c.parentPoint);
        // A parentless node's world is its parent's space, and the way back undoes it.
        expectNear(node->convertToWorldSpace(c.nodePoint), c.parentPoint);
        expectNear(node->convertToNodeSpace(c.parentPoint), c.nodePoint);
    }
}

TEST_F(NodeTransform, ConvertsThroughTheParentsChain) {
    Node* root = Node::create();
    root->setPosition(100, 0);
    root->setScale(0.5f);
    Node* arm = Node::create();
    arm->setPosition(20, 20);
    arm->setRotation(90);
    root->addChild(arm);
    Node* hand = Node::create();
    hand->setPosition(10, 0);
    arm->addChild(hand);

    // hand (0,0) -> arm (10,0) -> rotated (0,-10) -> root (20,10) -> world (110,5)
    expectNear(hand->convertToWorldSpace({0, 0}), {110, 5});
    expectNear(hand->convertToNodeSpace({110, 5}), {0, 0});
    expectNear(hand->convertToNodeSpace(hand->convertToWorldSpace({3, -7})), {3, -7});
}

TEST_F(NodeTransform, SceneScalesAboutItsLowerLeftOrigin) {
    Scene* scene = Scene::create();
    scene->setScale(0.666f);
    Node* child = Node::create();
    child->setPosition(300, 150);
    scene->addChild(child);

    expectNear(scene->convertToWorldSpace({0, 0}), {0, 0});
    expectNear(child->convertToWorldSpace({0, 0}), {300 * 0.666f, 150 * 0.666f});
    // The world origin is also the scene's origin, so only the child's position is undone and the
    // scale does not show.
    expectNear(child->convertToNodeSpace({0, 0}), {-300, -150});
}

TEST_F(NodeTransform, BoundingBoxCoversTheTransformedContent) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setScale(2);
    Rect box = node->getBoundingBox();
    // 40 x 20 doubled is 80 x 40; centred on (100, 100) it starts at (60, 80).
    EXPECT_EQ(box, Rect(60, 80, 80, 40));

    node->setRotation(90);
    box = node->getBoundingBox();
    // A quarter turn swaps the sides to 40 x 80 around the same centre, so the corner moves to
    // (80, 60).
    EXPECT_NEAR(box.origin.x, 80, kTolerance);
    EXPECT_NEAR(box.origin.y, 60, kTolerance);
    EXPECT_NEAR(box.size.width, 40, kTolerance);
    EXPECT_NEAR(box.size.height, 80, kTolerance);
}

}  // namespace
}  // namespace engine::nodetest

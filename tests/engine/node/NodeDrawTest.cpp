/*
 * Checks in which order visiting a node tree draws it, and which opacity and position each draw
 * carries. Every Marker sends one triangle call with no vertices, only its info, and ListRenderer
 * stores these infos in arrival order. The tests build a small tree, visit its root once and
 * compare the stored names or entries.
 */
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "engine/backend/Renderer.h"

namespace engine::nodetest {
namespace {

// Keeps what each draw said about its node.
class ListRenderer : public Renderer {
public:
    // Triangles and texts go into the same list, so the order between the two kinds is kept as
    // well.
    void drawTriangles(const TriangleDraw& draw) override { draws.push_back(draw.info); }
    void drawText(const TextDraw& draw) override { draws.push_back(draw.info); }

    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const DrawInfo& info : draws) {
            result.push_back(info.name);
        }
        return result;
    }

    std::vector<DrawInfo> draws;
};

// Draws one empty triangle list naming itself, at its anchor in window points.
class Marker : public Node {
public:
    static Marker* create(std::string name) {
        auto* node = new Marker();
        node->name_ = std::move(name);
        // The pool gives up its reference when TearDown drains it; until then a root that no
        // parent holds stays alive.
        node->autorelease();
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override {
        TriangleDraw call;
        // The position goes through the transform handed to draw, so it shows what visit passed
        // down the tree.
        call.info = {this,        "Marker",     name_,     nodeToWindow.apply(getAnchorPointInPoints()),
                     getZOrder(), getOpacity(), getColor()};
        renderer.drawTriangles(call);
    }

private:
    std::string name_;
};

using NodeDraw = NodeTest;

TEST_F(NodeDraw, DrawsChildrenBelowZeroThenTheNodeThenTheRest) {
    Marker* root = Marker::create("root");
    root->addChild(Marker::create("above"), 1);
    root->addChild(Marker::create("level"), 0);
    root->addChild(Marker::create("below"), -1);
    // Children are kept sorted by z, so index 0 is "below" although it was added last. The -5
    // counts only among its siblings: it puts the child before "below", not before the whole tree.
    root->getChildren()[0]->addChild(Marker::create("below's child"), -5);
    ListRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.names(),
              (std::vector<std::string>{"below's child", "below", "root", "level", "above"}));
}

TEST_F(NodeDraw, HiddenNodeHidesItsSubtreeOnly) {
    Marker* root = Marker::create("root");
    Marker* hidden = Marker::create("hidden");
    hidden->addChild(Marker::create("hidden's child"));
    root->addChild(hidden);
    root->addChild(Marker::create("sibling"));
    hidden->setVisible(false);
    ListRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(renderer.names(), (std::vector<std::string>{"root", "sibling"}));
    // The child keeps its own flag; it is not drawn because visit does not go below a hidden node.
    EXPECT_TRUE(hidden->getChildren()[0]->isVisible());
}

TEST_F(NodeDraw, OpacityBelongsToTheNodeAlone) {
    Marker* root = Marker::create("root");
    Marker* child = Marker::create("child");
    root->addChild(child);
    root->setOpacity(100);
    child->setOpacity(37);
    ListRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    ASSERT_EQ(renderer.draws.size(), 2u);
    EXPECT_EQ(renderer.draws[0].opacity, 100);
    // Had the parent's opacity been multiplied in, this would be about 14.5 (37 * 100 / 255).
    EXPECT_EQ(renderer.draws[1].opacity, 37);
    EXPECT_EQ(root->getOpacity(), 100);
}

TEST_F(NodeDraw, PassesTheWindowTransformDownTheTree) {
    Marker* root = Marker::create("root");
    root->setPosition(10, 10);
    root->setScale(2);
    Marker* child = Marker::create("child");
    child->setPosition(5, 0);
    root->addChild(child);
    AffineTransform view = AffineTransform::identity();
    view.a = 0.5f;
    view.d = 0.5f;
    ListRenderer renderer;
    root->visit(renderer, view);
    ASSERT_EQ(renderer.draws.size(), 2u);
    // The root's (10, 10) is halved by the view.
    EXPECT_EQ(renderer.draws[0].position, Vec2(5, 5));
    // The child's (5, 0) doubles to (10, 0), moves by (10, 10) to (20, 10), and the view halves
    // that.
    EXPECT_EQ(renderer.draws[1].position, Vec2(10, 5));
}

}  // namespace
}  // namespace engine::nodetest

/*
 * Checks that shapes drawn through CustomDrawing reach the renderer in window points, in the right
 * order and with the right line width. ShapeNode runs a function supplied by the test each time
 * the scene is visited. RecordingRenderer keeps shapes and width changes as separate calls, while
 * CaptureRenderer shows the triangles that a renderer without shape support receives. The line
 * width belongs to the renderer, so it carries over from one node to the next until something sets
 * it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/label/CaptureRenderer.h"
#include "engine/scene/CustomDrawing.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A node whose own drawing is whatever the test gives it.
class ShapeNode : public Node {
public:
    static ShapeNode* create(std::string kind, std::function<void(CustomDrawing&)> shapes) {
        auto* node = new ShapeNode();
        node->kind_ = std::move(kind);
        node->shapes_ = std::move(shapes);
        // The pool takes over the new node, so tests do not delete it; TearDown drains the pool.
        node->autorelease();
        return node;
    }
    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override {
        // Made anew for each draw because it is tied to this renderer and this transform.
        CustomDrawing drawing(renderer, *this, kind_, nodeToWindow);
        shapes_(drawing);
    }

private:
    std::string kind_;
    std::function<void(CustomDrawing&)> shapes_;
};

constexpr Color4F kGrey{0.25f, 0.25f, 0.25f, 0.5f};

class CustomDrawingTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }

    // Area covered by the triangles of one draw; overlapping or missing pieces change it.
    static float coveredArea(const TriangleDraw& draw) {
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < draw.indices.size(); i += 3) {
            Vec2 a = draw.vertices[draw.indices[i]].position;
            Vec2 b = draw.vertices[draw.indices[i + 1]].position;
            Vec2 c = draw.vertices[draw.indices[i + 2]].position;
            // Half the cross product of two edges. The absolute value keeps triangles of opposite
            // winding from cancelling out, so overlaps add area: a 4 x 3 rectangle gives 6 + 6 =
            // 12.
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
        }
        return area;
    }
};

TEST_F(CustomDrawingTest, RecorderKeepsShapesAndWidthsInOrderBetweenTheChildren) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    ShapeNode* box = ShapeNode::create("Box", [](CustomDrawing& drawing) {
        drawing.drawSolidRect(Vec2(0, 0), Vec2(10, 5), kGrey);
        drawing.setLineWidth(6);
        drawing.drawRect(Vec2(0, 0), Vec2(10, 5), kGrey);
        drawing.drawLine(Vec2(-1, 2), Vec2(3, 4), Color4F{1, 0, 0, 1});
        // Without this the width of 6 would still apply to the child drawn after the box.
        drawing.setLineWidth(1);
    });
    parent->addChild(box);
    // A child with a negative order is drawn before its parent's own shapes, one with order 0
    // after them.
    box->addChild(ShapeNode::create("Behind", [](CustomDrawing& d) { d.drawLine({}, {1, 0}, kGrey); }), -1);
    box->addChild(ShapeNode::create("Front", [](CustomDrawing& d) { d.drawLine({}, {1, 0}, kGrey); }), 0);
    RecordingRenderer renderer;
    parent->visit(renderer, AffineTransform::identity());

    EXPECT_EQ(renderer.drawOrder(),
              (std::vector<std::string>{"Behind:Line", "Box:SolidRect", "LineWidth:", "Box:Rect", "Box:Line",
                                        "LineWidth:", "Front:Line"}));
    const auto calls = renderer.calls();
    EXPECT_EQ(calls[1].type, RecordingRenderer::CallType::Shape);
    EXPECT_EQ(calls[1].shapeType, ShapeType::SolidRect);
    EXPECT_EQ(calls[1].from, Vec2(100, 50));
    // The parent doubles and then shifts by (100, 50), so the corner (10, 5) lands on (120, 60).
    EXPECT_EQ(calls[1].to, Vec2(120, 60));
    EXPECT_EQ(calls[1].shapeColor, kGrey);
    EXPECT_EQ(calls[1].lineWidth, 1.0f);
    EXPECT_EQ(calls[2].type, RecordingRenderer::CallType::LineWidth);
    EXPECT_EQ(calls[2].lineWidth, 6.0f);
    EXPECT_EQ(calls[3].shapeType, ShapeType::Rect);
    // Positions are scaled by the parent, but the width is recorded as it was set, 6 and not 12.
    EXPECT_EQ(calls[3].lineWidth, 6.0f);
    EXPECT_EQ(calls[4].from, Vec2(98, 54));
    EXPECT_EQ(calls[4].to, Vec2(106, 58));
    EXPECT_EQ(calls[4].lineWidth, 6.0f);
    EXPECT_EQ(calls[4].info.node, box);
    EXPECT_EQ(calls[5].lineWidth, 1.0f);
    EXPECT_EQ(calls[6].lineWidth, 1.0f);
}

TEST_F(CustomDrawingTest, WidthThatIsNotPositiveOrFiniteCountsAsOne) {
    RecordingRenderer renderer;
    for (float width :
         {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // Starting from 3 shows that a bad width is replaced by 1 and not merely ignored.
        renderer.setLineWidth(3);
        renderer.setLineWidth(width);
        EXPECT_EQ(renderer.getLineWidth(), 1.0f) << width;
        EXPECT_EQ(renderer.calls().back().lineWidth, 1.0f);
    }
}

// Renderers that do not keep shapes get them as flat triangles in window points.
TEST_F(CustomDrawingTest, OtherRenderersGetShapesAsTriangles) {
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    ShapeNode* box = ShapeNode::create("Box", [](CustomDrawing& drawing) {
        // The corners come in reverse order on purpose; the rectangle must be the same either way.
        drawing.drawSolidRect(Vec2(4, 3), Vec2(0, 0), Color4F{1, 0, 0.5f, 1});
        drawing.setLineWidth(2);
        drawing.drawRect(Vec2(0, 0), Vec2(10, 6), kGrey);
        drawing.setLineWidth(4);
        drawing.drawLine(Vec2(0, 0), Vec2(10, 0), kGrey);
        drawing.drawLine(Vec2(5, 5), Vec2(5, 5), kGrey);
    });
    parent->addChild(box);
    CaptureRenderer renderer;
    parent->visit(renderer, AffineTransform::identity());

    // Four shapes but three draws: the line whose ends coincide yields none.
    ASSERT_EQ(renderer.triangles.size(), 3u);
    const TriangleDraw& solid = renderer.triangles[0];
    EXPECT_EQ(solid.info.kind, "Box");
    EXPECT_EQ(solid.info.name, "SolidRect");
    EXPECT_EQ(solid.texture, nullptr);
    EXPECT_FLOAT_EQ(coveredArea(solid), 12.0f);
    for (const Vertex& vertex : solid.vertices) {
        // Channels are rounded, not cut: 0.5 of 255 is 127.5 and becomes 128.
        EXPECT_EQ(vertex.color, (Color4B{255, 0, 128, 255}));
        EXPECT_TRUE(vertex.position.x == 10 || vertex.position.x == 14);
        EXPECT_TRUE(vertex.position.y == 20 || vertex.position.y == 23);
    }
    // An outline 2 wide straddling a 10 x 6 box: 12 x 8 less 8 x 4, with no corner covered twice.
    EXPECT_FLOAT_EQ(coveredArea(renderer.triangles[1]), 64.0f);
    const TriangleDraw& line = renderer.triangles[2];
    // A length of 10 times a width of 4. The edges lie half the width, 2 points, on either side of
    // the line at y = 20.
    EXPECT_FLOAT_EQ(coveredArea(line), 40.0f);
    for (const Vertex& vertex : line.vertices) {
        EXPECT_EQ(std::fabs(vertex.position.y - 20.0f), 2.0f);
    }
    // Drawing does not reset the width here, so the last value set remains.
    EXPECT_EQ(renderer.getLineWidth(), 4.0f);
}

}  // namespace
}  // namespace engine

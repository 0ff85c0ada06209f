/*
 * Checks the triangles DrawNode builds. Shapes become vertices and indices in node space as soon
 * as they are added, and stay until clear() is called. Drawing then sends them together as one
 * triangle draw, with the transform and the node's opacity applied on the way out. A line width
 * lasts for one line or outline and then falls back to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/label/CaptureRenderer.h"
#include "engine/scene/DrawNode.h"

namespace engine {
namespace {

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }

    std::vector<Vec2> positions() const {
        std::vector<Vec2> corners;
        for (const Vertex& vertex : node->getVertices()) {
            corners.push_back(vertex.position);
        }
        return corners;
    }

    // Area covered by all triangles; overlapping or missing pieces change it.
    float coveredArea() const {
        const std::vector<Vertex>& vertices = node->getVertices();
        const std::vector<int>& indices = node->getIndices();
        float area = 0.0f;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            Vec2 a = vertices[indices[i]].position;
            Vec2 b = vertices[indices[i + 1]].position;
            Vec2 c = vertices[indices[i + 2]].position;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0f;
        }
        return area;
    }

    // Created with each fixture object and owned by the autorelease pool, so it must not be used
    // once TearDown has drained it.
    DrawNode* node = DrawNode::create();
};

TEST_F(DrawNodeTest, SolidRectIsTwoTrianglesOfItsColour) {
    node->drawSolidRect(Vec2(10.0f, 5.0f), Vec2(0.0f, 0.0f), Color4F{1.0f, 0.0f, 0.5f, 1.0f});
    // The corners were given in reverse, yet the vertices start at the lower left and run round
    // the rectangle.
    EXPECT_EQ(positions(), (std::vector<Vec2>{{0, 0}, {10, 0}, {10, 5}, {0, 5}}));
    EXPECT_EQ(node->getIndices(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    for (const Vertex& vertex : node->getVertices()) {
        EXPECT_EQ(vertex.color, (Color4B{255, 0, 128, 255}));
    }
}

TEST_F(DrawNodeTest, WideLineIsQuadAndWidthReturnsToOneAfterUse) {
    node->setLineWidth(3.0f);
    node->drawLine(Vec2(0.0f, 0.0f), Vec2(10.0f, 0.0f));
    // A width of 3 puts the edges 1.5 to each side. The first two vertices lie to the left of the
    // line's direction.
    EXPECT_EQ(positions(), (std::vector<Vec2>{{0, 1.5f}, {10, 1.5f}, {10, -1.5f}, {0, -1.5f}}));
    EXPECT_EQ(node->getLineWidth(), 1.0f);

    // Shapes pile up in the node, so the first quad has to go before the next one is compared.
    node->clear();
    node->drawLine(Vec2(0.0f, 0.0f), Vec2(0.0f, 4.0f));
    // No width was set this time, so the line is 1 wide, half a point to each side.
    EXPECT_EQ(positions(), (std::vector<Vec2>{{-0.5f, 0}, {-0.5f, 4}, {0.5f, 4}, {0.5f, 0}}));
}

TEST_F(DrawNodeTest, OutlineStraddlesEdgesWithoutOverlapAndResetsWidth) {
    node->setLineWidth(2.0f);
    node->drawRect(Vec2(0.0f, 0.0f), Vec2(10.0f, 10.0f));
    // A 12 x 12 square minus its 8 x 8 hole.
    EXPECT_FLOAT_EQ(coveredArea(), 80.0f);
    EXPECT_EQ(node->getLineWidth(), 1.0f);

    node->clear();
    node->drawRect(Vec2(0.0f, 0.0f), Vec2(10.0f, 10.0f));
    // Back at width 1 the outline covers 121 less 81, which is 40.
    EXPECT_FLOAT_EQ(coveredArea(), 11.0f * 11.0f - 9.0f * 9.0f);

    node->clear();
    node->setLineWidth(8.0f);
    node->drawRect(Vec2(0.0f, 0.0f), Vec2(6.0f, 6.0f));
    // Wider than the hole: one solid square.
    EXPECT_FLOAT_EQ(coveredArea(), 14.0f * 14.0f);
}

TEST_F(DrawNodeTest, PolygonFillsAsFanWithBorder) {
    node->drawPolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, Color4F{}, 0.0f, Color4F{});
    EXPECT_FLOAT_EQ(coveredArea(), 16.0f);
    node->clear();
    // Two points enclose no area; nothing is added, not even the border of width 1 asked for.
    node->drawPolygon({{0, 0}, {4, 0}}, Color4F{}, 1.0f, Color4F{});
    EXPECT_TRUE(node->getVertices().empty());
}

TEST_F(DrawNodeTest, DrawUsesCurrentColourNodeOpacityAndTransform) {
    node->setDrawColor(Color4F{0.0f, 1.0f, 0.0f, 1.0f});
    // Passing no colour takes the draw colour set just before.
    node->drawSolidRect(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
    node->drawLine(Vec2(0.0f, 0.0f), Vec2(2.0f, 0.0f), Color4F{1.0f, 0.0f, 0.0f, 0.5f});
    node->setOpacity(128);
    CaptureRenderer renderer;
    node->draw(renderer, AffineTransform{1.0f, 0.0f, 0.0f, 1.0f, 100.0f, 50.0f});

    ASSERT_EQ(renderer.triangles.size(), 1u);
    const TriangleDraw& draw = renderer.triangles[0];
    EXPECT_EQ(draw.info.kind, "DrawNode");
    EXPECT_EQ(draw.texture, nullptr);
    // Two quads of 4 vertices and 6 indices each share this draw.
    ASSERT_EQ(draw.vertices.size(), 8u);
    EXPECT_EQ(draw.indices.size(), 12u);
    EXPECT_EQ(draw.vertices[2].position, Vec2(101.0f, 51.0f));
    EXPECT_EQ(draw.vertices[0].color, (Color4B{0, 255, 0, 128}));
    // The line's own alpha of 0.5 is combined with the opacity of 128, giving 64.
    EXPECT_EQ(draw.vertices[4].color, (Color4B{255, 0, 0, 64}));

    node->clear();
    renderer.triangles.clear();
    node->draw(renderer, AffineTransform::identity());
    // An empty node sends no draw at all, rather than one without triangles.
    EXPECT_TRUE(renderer.triangles.empty());
}

}  // namespace
}  // namespace engine

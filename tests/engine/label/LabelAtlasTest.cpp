/*
 * Checks how LabelAtlas builds text from a picture cut into equal cells. Each character's distance
 * from the first mapped one picks the cell, counted along the rows. Characters take one cell width
 * each, so the content size depends on the text length and cell size, not on the picture. Other
 * tests cover characters without a cell, a missing picture and cells of no width.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/label/CaptureRenderer.h"
#include "engine/scene/LabelAtlas.h"

namespace engine {
namespace {

class LabelAtlasTest : public ::testing::Test {
protected:
    // Pictures are looked up by bare name, so the root has to be set before a label is created.
    void SetUp() override { FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/label"); }
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

// digits.png is 40 x 32: four 10 x 16 cells per row, two rows, for '0' to '7'.
TEST_F(LabelAtlasTest, GlyphsComeFromTheirCellsLeftToRightTopToBottom) {
    LabelAtlas* label = LabelAtlas::create("07", "digits.png", 10, 16, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(20.0f, 16.0f));
    CaptureRenderer renderer;
    label->draw(renderer, AffineTransform{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 100.0f});

    ASSERT_EQ(renderer.triangles.size(), 1u);
    const TriangleDraw& draw = renderer.triangles[0];
    EXPECT_EQ(draw.info.kind, "LabelAtlas");
    EXPECT_EQ(draw.info.name, "07");
    EXPECT_EQ(draw.texture, label->getTexture());
    ASSERT_EQ(draw.vertices.size(), 8u);
    // '0': the top-left cell, bottom-left corner first.
    EXPECT_EQ(draw.vertices[0].position, Vec2(0.0f, 100.0f));
    // Texture coordinates run downwards, so the bottom edge of the first row is at 16 / 32 = 0.5.
    // The right edge of the first cell is at 10 / 40 = 0.25.
    EXPECT_EQ(draw.vertices[0].texCoord, Vec2(0.0f, 0.5f));
    EXPECT_EQ(draw.vertices[2].texCoord, Vec2(0.25f, 0.0f));
    // '7': the last cell of the second row, drawn in the second place.
    EXPECT_EQ(draw.vertices[4].position, Vec2(10.0f, 100.0f));
    // '7' is 7 cells after '0': column 3, second row. Its left edge is at 30 / 40 and its bottom
    // edge at 32 / 32.
    EXPECT_EQ(draw.vertices[4].texCoord, Vec2(0.75f, 1.0f));
    EXPECT_EQ(draw.vertices[6].position, Vec2(20.0f, 116.0f));
    EXPECT_EQ(draw.vertices[6].texCoord, Vec2(1.0f, 0.5f));
}

TEST_F(LabelAtlasTest, CharactersOutsideTheMapKeepTheirPlaceBlank) {
    LabelAtlas* label = LabelAtlas::create("1", "digits.png", 10, 16, '0');
    // '/' comes right before '0' and '8' right after '7', so both ends of the map are tested along
    // with a space.
    label->setString("/8 3");
    EXPECT_EQ(label->getContentSize(), Size(40.0f, 16.0f));
    CaptureRenderer renderer;
    label->draw(renderer, AffineTransform::identity());

    ASSERT_EQ(renderer.triangles.size(), 1u);
    ASSERT_EQ(renderer.triangles[0].vertices.size(), 4u);
    // Three blank places of 10 come first, so '3' starts at 30.
    EXPECT_EQ(renderer.triangles[0].vertices[0].position, Vec2(30.0f, 0.0f));
    EXPECT_EQ(renderer.triangles[0].vertices[0].texCoord, Vec2(0.75f, 0.5f));
}

TEST_F(LabelAtlasTest, MissingPictureDrawsPlaceholderAndLogsOnlyTheFirstTime) {
    LogCapture capture;
    CaptureRenderer renderer;
    LabelAtlas* first = LabelAtlas::create("12", "no-digits.png", 10, 16, '0');
    ASSERT_NE(first, nullptr);
    first->draw(renderer, AffineTransform::identity());
    // The first failure may log more than one line; what counts is that later labels and draws add
    // none.
    int firstLines = capture.count("no-digits.png");
    EXPECT_GE(firstLines, 1);

    LabelAtlas* second = LabelAtlas::create("34", "no-digits.png", 10, 16, '0');
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getContentSize(), Size(20.0f, 16.0f));
    second->draw(renderer, AffineTransform::identity());
    second->draw(renderer, AffineTransform::identity());
    EXPECT_EQ(capture.count("no-digits.png"), firstLines);
    EXPECT_EQ(renderer.findTriangles("LabelAtlas"), nullptr);
    EXPECT_NE(renderer.findTriangles("Placeholder"), nullptr);
}

TEST_F(LabelAtlasTest, EmptyCellsAreRefused) {
    LogCapture capture;
    // A cell width of 0 gives no label at all, unlike a missing picture, which still gives one.
    EXPECT_EQ(LabelAtlas::create("1", "digits.png", 0, 16, '0'), nullptr);
    EXPECT_TRUE(capture.contains("digits.png"));
}

}  // namespace
}  // namespace engine

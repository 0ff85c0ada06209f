/*
 * Checks how a window frame is fitted to a 1280 by 720 design area. The expected scale is the
 * larger of the width and height ratios, so the frame is filled completely and the overhang is
 * cropped equally on opposite sides. A parameterised test compares scale, transform and visible
 * rectangle for several window sizes, and the other tests cover an empty frame and the hand-over
 * to the Director.
 */
#include "engine/backend/View.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/time/Director.h"

namespace engine {
namespace {

// frame and offset are in window pixels, visible is in design points. offset is where the design
// area's lower-left corner lands, and it's negative on a cropped side.
struct ViewCase {
    Size frame;
    float scale;
    Vec2 offset;
    Rect visible;
};

class ViewPolicyTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(ViewPolicyTest, FillsTheFrameWithoutBordersAndCentres) {
    const ViewCase& expected = GetParam();
    View view;
    view.setFrameSize(expected.frame);

    EXPECT_FLOAT_EQ(view.getScale(), expected.scale);
    AffineTransform transform = view.getViewTransform();
    EXPECT_FLOAT_EQ(transform.a, expected.scale);
    EXPECT_FLOAT_EQ(transform.d, expected.scale);
    EXPECT_FLOAT_EQ(transform.b, 0.0f);
    EXPECT_FLOAT_EQ(transform.c, 0.0f);
    EXPECT_NEAR(transform.tx, expected.offset.x, 1e-3f);
    EXPECT_NEAR(transform.ty, expected.offset.y, 1e-3f);

    Rect visible = view.getVisibleRect();
    EXPECT_NEAR(visible.origin.x, expected.visible.origin.x, 1e-3f);
    EXPECT_NEAR(visible.origin.y, expected.visible.origin.y, 1e-3f);
    EXPECT_NEAR(visible.size.width, expected.visible.size.width, 1e-3f);
    EXPECT_NEAR(visible.size.height, expected.visible.size.height, 1e-3f);

    // The visible part of the design area lands exactly on the frame.
    Vec2 lowerLeft = transform.apply(visible.origin);
    Vec2 upperRight = transform.apply(Vec2(visible.getMaxX(), visible.getMaxY()));
    EXPECT_NEAR(lowerLeft.x, 0.0f, 1e-2f);
    EXPECT_NEAR(lowerLeft.y, 0.0f, 1e-2f);
    EXPECT_NEAR(upperRight.x, expected.frame.width, 1e-2f);
    EXPECT_NEAR(upperRight.y, expected.frame.height, 1e-2f);
}

// For 1000x1000 the ratios are 0.78 and 1.39, so 1.39 wins: the design becomes 1777.8 wide, the
// offset is (1000 - 1777.8) / 2 = -388.9, and the visible part starts at 388.9 / 1.39 = 280.
INSTANTIATE_TEST_SUITE_P(
    WindowSizes, ViewPolicyTest,
    ::testing::Values(ViewCase{{1280, 720}, 1.0f, {0, 0}, {0, 0, 1280, 720}},
                      ViewCase{{1920, 1080}, 1.5f, {0, 0}, {0, 0, 1280, 720}},
                      // Square: height decides, the sides are cropped.
                      ViewCase{{1000, 1000}, 1000.0f / 720.0f, {-388.8889f, 0}, {280, 0, 720, 720}},
                      // Ultra-wide: width decides, top and bottom are cropped.
                      ViewCase{{2560, 1080}, 2.0f, {0, -180}, {0, 90, 1280, 540}},
                      // Smaller than the design: scaled down, still without borders.
                      ViewCase{{640, 480}, 480.0f / 720.0f, {-106.6667f, 0}, {160, 0, 960, 720}}),
    [](const auto& caseInfo) {
        const Size& frame = caseInfo.param.frame;
        return std::to_string(static_cast<int>(frame.width)) + "x" +
               std::to_string(static_cast<int>(frame.height));
    });

TEST(ViewTest, EmptyFrameKeepsUnitScale) {
    View view;
    // Both ratios of an empty frame are zero, and no visible rectangle could be derived from a
    // zero scale; the View reports 1 instead.
    view.setFrameSize(Size(0, 0));
    EXPECT_FLOAT_EQ(view.getScale(), 1.0f);
}

TEST(ViewTest, HandsTheDirectorItsSizesAndTransform) {
    Director& director = Director::getInstance();
    const Size oldWin = director.getWinSize();
    const Size oldPixels = director.getWinSizeInPixels();
    const AffineTransform oldTransform = director.getViewTransform();

    View view;
    view.setFrameSize(Size(2560, 1080));
    view.applyTo(director);
    EXPECT_EQ(director.getWinSize(), Size(1280, 720));
    EXPECT_EQ(director.getWinSizeInPixels(), Size(2560, 1080));
    EXPECT_FLOAT_EQ(director.getViewTransform().a, 2.0f);
    EXPECT_FLOAT_EQ(director.getViewTransform().ty, -180.0f);

    // The Director is a shared instance, so its old values go back. The checks above are EXPECTs,
    // so a failed one still reaches these lines.
    director.setWinSize(oldWin);
    director.setWinSizeInPixels(oldPixels);
    director.setViewTransform(oldTransform);
}

}  // namespace
}  // namespace engine

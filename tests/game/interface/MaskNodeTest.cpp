/*
 * Checks a node that tints and fades an overlay across the whole window. Creation fixes the tint
 * and the overlay's scale, moving parents must not shift the overlay on screen, and the effects
 * set a tint at once and then change the opacity over time. The effects are tested from a table:
 * the overlay gets a starting opacity, the effect starts, and the opacity is read at the listed
 * times.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "InterfaceTest.h"
#include "svn/interface/MaskNode.h"

namespace {

using MaskNodeTest = InterfaceTest;

TEST_F(MaskNodeTest, TruncatesTheTintToBytesAndIgnoresTheFourthValue) {
    struct Case {
        float r, g, b, a;
        engine::Color3B expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Converting an out-of-range float or NaN to a byte is undefined in C++, so such values have
    // to be bounded first: 1e9 gives 255, while -3 and NaN give 0.
    const Case cases[] = {
        {255.9f, 128.7f, 0.2f, 0.0f, {255, 128, 0}},
        {1e9f, -3.0f, nan, 1e9f, {255, 0, 0}},
        {12.0f, 34.0f, 56.0f, 255.0f, {12, 34, 56}},
    };
    for (const Case& c : cases) {
        MaskNode* mask = MaskNode::create(c.r, c.g, c.b, c.a);
        EXPECT_EQ(mask->getOverlay()->getColor(), c.expected) << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(MaskNodeTest, OverlayStartsTransparentAndCoversTheLongerWindowSide) {
    // Without the picture the overlay is the 64-pixel placeholder.
    MaskNode* wide = MaskNode::create(0, 0, 0, 0);
    EXPECT_EQ(wide->getOverlay()->getOpacity(), 0);
    EXPECT_EQ(wide->getOverlay()->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(wide->getOverlay()->getScale(), 1280.0f / 64.0f);

    // The window size is read at creation, so it has to be set before the mask is made. Here the
    // height is the longer side.
    director().setWinSizeInPixels(engine::Size(600.0f, 900.0f));
    EXPECT_FLOAT_EQ(MaskNode::create(0, 0, 0, 0)->getOverlay()->getScale(), 900.0f / 64.0f);
}

TEST_F(MaskNodeTest, OverlayStaysOnTheWindowOriginInTheFrameItsParentsMove) {
    engine::Node* outer = engine::Node::create();
    engine::Node* inner = engine::Node::create();
    MaskNode* mask = MaskNode::create(0, 0, 0, 0);
    scene()->addChild(outer);
    outer->addChild(inner);
    inner->addChild(mask);
    outer->setPosition(100, 50);
    inner->setPosition(10, 10);
    frame();
    const engine::RecordingRenderer::Call* drawn = renderer_.find("Placeholder");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->info.position, engine::Vec2(0, 0));
    // The mask cancels the sum of its parents' offsets, (100 + 10, 50 + 10), by taking the
    // negative of it.
    EXPECT_EQ(mask->getPosition(), engine::Vec2(-110, -60));

    outer->setPosition(-40, 300);
    frame();
    drawn = renderer_.find("Placeholder");
    ASSERT_NE(drawn, nullptr);
    // One frame after the move is enough. A mask that corrected itself after drawing would be a
    // frame late here.
    EXPECT_EQ(drawn->info.position, engine::Vec2(0, 0));
}

// One effect: how it starts, the tint it sets, and the overlay's opacity at given times.
struct Timeline {
    std::string name;
    // Applied after creation, because a new overlay starts at 0.
    std::uint8_t startOpacity;
    std::function<void(MaskNode*)> start;
    engine::Color3B tint;
    // Pairs of seconds and opacity. The times have to rise, as advanceTo can only go forward.
    std::vector<std::pair<float, int>> opacityAt;
};

TEST_F(MaskNodeTest, EachEffectTintsAtOnceAndFadesFromTheCurrentOpacity) {
    const engine::Color3B red{200, 10, 10};
    const engine::Color3B black{0, 0, 0};
    const engine::Color3B white{255, 255, 255};
    // Fades start from the opacity they find: from 128, half of a two-second fade gives about 192.
    // dramaticFadeOut takes 3 s, so 2 s gives 255 * 2 / 3 = 170. dramaticFlash holds the current
    // opacity and then fades it to 0, so on a clear overlay it shows nothing.
    const std::vector<Timeline> timelines = {
        {"fadeIn", 0, [](MaskNode* m) { m->fadeIn(1); }, red, {{1.0f, 255}}},
        {"fadeOut", 255, [](MaskNode* m) { m->fadeOut(1); }, red, {{1.0f, 0}}},
        {"fadeIn from half", 128, [](MaskNode* m) { m->fadeIn(2); }, red, {{1.0f, 192}, {2.0f, 255}}},
        {"dramaticMoment",
         0,
         [](MaskNode* m) { m->dramaticMoment(1, 2, 1); },
         black,
         {{1.0f, 64}, {3.0f, 64}, {4.0f, 0}}},
        {"dramaticFadeOut", 0, [](MaskNode* m) { m->dramaticFadeOut(); }, black, {{2.0f, 170}, {3.0f, 255}}},
        {"dramaticFlash",
         200,
         [](MaskNode* m) { m->dramaticFlash(0.5f, 1); },
         white,
         {{0.5f, 200}, {1.5f, 0}}},
        {"dramaticFlash on a clear overlay",
         0,
         [](MaskNode* m) { m->dramaticFlash(0.5f, 1); },
         white,
         {{0.5f, 0}, {1.0f, 0}, {1.5f, 0}}},
        {"dramaticWhiteout",
         0,
         [](MaskNode* m) { m->dramaticWhiteout(1, 1, 1); },
         white,
         {{1.0f, 255}, {2.0f, 255}, {3.0f, 0}}},
    };
    for (const Timeline& timeline : timelines) {
        SCOPED_TRACE(timeline.name);
        // advanceTo compares against this counter. Left at the previous effect's end time, it
        // would run too few frames or none.
        elapsed_ = 0.0f;
        MaskNode* mask = MaskNode::create(200, 10, 10, 0);
        scene()->addChild(mask);
        mask->getOverlay()->setOpacity(timeline.startOpacity);
        timeline.start(mask);
        EXPECT_EQ(mask->getOverlay()->getColor(), timeline.tint);
        for (const auto& [seconds, opacity] : timeline.opacityAt) {
            advanceTo(seconds);
            // Allows one step for rounding, since values such as 191.5 have to become whole bytes.
            EXPECT_NEAR(mask->getOverlay()->getOpacity(), opacity, 1) << "at " << seconds << " s";
        }
        mask->removeFromParentAndCleanup(true);
    }
}

TEST_F(MaskNodeTest, ANewEffectRunsBesideOneStillRunning) {
    MaskNode* mask = MaskNode::create(0, 0, 0, 0);
    scene()->addChild(mask);
    mask->dramaticFadeOut();
    advanceTo(1.0f);
    // Starts 1 s into a fade of 3 s. The earlier action is not stopped, so both change the same
    // opacity, while the tint is already that of the newer effect.
    mask->dramaticFlash(0, 5);
    EXPECT_EQ(mask->getOverlay()->numberOfRunningActions(), 2u);
    EXPECT_EQ(mask->getOverlay()->getColor(), (engine::Color3B{255, 255, 255}));
}

}  // namespace

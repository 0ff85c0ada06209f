/*
 * Checks the targeting overlay by itself, without keys or a responder stack: how a step picks the
 * next target, how the overlay looks and is drawn, and how it reports and leaves. It is made
 * around cell (10,10) from a list of offsets, the first of them selected. A step moves the
 * selection among these offsets, and confirming hands the delegate the absolute cell. The
 * crosshair is a separate child of the level, so its fate is followed apart from the overlay's.
 */
#include "svn/loop/TargetingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingRenderer.h"

namespace {

class CountingDelegate : public engine::Ref, public VTLTargetingDelegate {
public:
    static CountingDelegate* create() {
        auto* delegate = new CountingDelegate();
        delegate->autorelease();
        return delegate;
    }
    void targetSelected(MapPoint point) override { selected.push_back(point); }
    void targetingCancelled() override { ++cancelled; }

    std::vector<MapPoint> selected;
    int cancelled = 0;
};

class TargetingLayerTest : public InputTest {
protected:
    TargetingLayer* overlayOf(std::vector<MapPoint> offsets, PlayerClass playerClass = PlayerClassWizard) {
        return TargetingLayer::createWithTargetOffsets(std::move(offsets), MapPoint(10, 10), delegate.get(),
                                                       playerClass);
    }
    // The selected offset after one step in the direction from the first offset.
    MapPoint afterStep(std::vector<MapPoint> offsets, _VTLDirection direction) {
        // Each step gets a new overlay, so that one result does not shift the start of the next.
        TargetingLayer* overlay = overlayOf(std::move(offsets));
        overlay->selectTargetInDirection(direction);
        return overlay->getSelectedOffset();
    }

    // Held here, so that the delegate outlives a drain of the autorelease pool.
    engine::RefPtr<CountingDelegate> delegate{CountingDelegate::create()};
};

TEST_F(TargetingLayerTest, StepsTakeTheWantedCellElseTheNearestBeyond) {
    const std::vector<MapPoint> column = {MapPoint(0, 1), MapPoint(0, 2), MapPoint(1, 1)};
    // From (0,1) the cells above and to the right are offered and taken. Nothing lies below or to
    // the left, so there the selection stays.
    EXPECT_EQ(afterStep(column, DirectionUp), MapPoint(0, 2));
    EXPECT_EQ(afterStep(column, DirectionRight), MapPoint(1, 1));
    EXPECT_EQ(afterStep(column, DirectionDown), MapPoint(0, 1));
    EXPECT_EQ(afterStep(column, DirectionLeft), MapPoint(0, 1));

    // Distance counts columns plus rows: from (0,1) to (1,3) it is 1 + 2 = 3. To the right that
    // cell loses to (2,1), which is only 2 off.
    const std::vector<MapPoint> scattered = {MapPoint(0, 1), MapPoint(2, 1), MapPoint(1, 3)};
    EXPECT_EQ(afterStep(scattered, DirectionUp), MapPoint(1, 3)) << "the only one above, 3 cells off";
    EXPECT_EQ(afterStep(scattered, DirectionRight), MapPoint(2, 1));

    for (_VTLDirection direction :
         {DirectionUp, DirectionRight, DirectionDown, DirectionLeft, DirectionNone}) {
        EXPECT_EQ(afterStep({MapPoint(3, -2)}, direction), MapPoint(3, -2));
    }
}

TEST_F(TargetingLayerTest, ATieGoesToTheLastOneInLine) {
    // In each row both candidates are equally far in columns plus rows, such as (1,2) and (0,3) at
    // 3 cells. The one farther along the direction wins, and the first two rows show that the list
    // order does not matter.
    const struct {
        std::vector<MapPoint> offsets;
        _VTLDirection direction;
        MapPoint expected;
    } cases[] = {
        {{MapPoint(0, 0), MapPoint(1, 2), MapPoint(0, 3)}, DirectionUp, MapPoint(0, 3)},
        {{MapPoint(0, 0), MapPoint(0, 3), MapPoint(1, 2)}, DirectionUp, MapPoint(0, 3)},
        {{MapPoint(0, 0), MapPoint(-1, -2), MapPoint(0, -3)}, DirectionDown, MapPoint(0, -3)},
        {{MapPoint(0, 0), MapPoint(2, 1), MapPoint(3, 0)}, DirectionRight, MapPoint(3, 0)},
        {{MapPoint(0, 0), MapPoint(-3, 0), MapPoint(-2, 1)}, DirectionLeft, MapPoint(-3, 0)},
        {{MapPoint(0, 0), MapPoint(-2, 1), MapPoint(-1, 2)}, DirectionLeft, MapPoint(-2, 1)},
    };
    for (const auto& tie : cases) {
        EXPECT_EQ(afterStep(tie.offsets, tie.direction), tie.expected)
            << "direction " << tie.direction << " from " << tie.offsets[1].x << "," << tie.offsets[1].y;
    }
}

TEST_F(TargetingLayerTest, LooksOfEachClass) {
    // The pulse colour is the class colour less 32 in each channel, such as 190 to 158.
    const struct {
        PlayerClass playerClass;
        engine::Color3B color;
        engine::Color3B pulse;
        bool blackCrosshair;
    } cases[] = {
        {PlayerClassBruiser, {190, 199, 67}, {158, 167, 35}, true},
        {PlayerClassCrusader, {114, 215, 233}, {82, 183, 201}, true},
        {PlayerClassScoundrel, {233, 64, 66}, {201, 32, 34}, false},
        {PlayerClassWizard, {180, 92, 237}, {148, 60, 205}, false},
    };
    for (const auto& looks : cases) {
        TargetingLayer* overlay = overlayOf({MapPoint(1, 0)}, looks.playerClass);
        EXPECT_EQ(overlay->getColor(), looks.color) << looks.playerClass;
        EXPECT_EQ(overlay->getPulseColor(), looks.pulse);
        EXPECT_EQ(overlay->getOpacity(), 128);
        EXPECT_EQ(overlay->getCrosshair()->getColor() == engine::Color3B({0, 0, 0}), looks.blackCrosshair);
        EXPECT_EQ(overlay->numberOfRunningActions(), 1u) << "the pulse";
        EXPECT_FALSE(overlay->isOpacityModifyRGB());
    }
    TargetingLayer* scoundrel = overlayOf({MapPoint(1, 0)}, PlayerClassScoundrel);
    scoundrel->setColor(scoundrel->getPulseColor());
    // The outline takes 20 from red and green and 40 from blue. From the pulse colour (201,32,34)
    // blue would come to -6, so it is held at 0.
    EXPECT_EQ(scoundrel->getOutlineColor(), engine::Color3B({181, 12, 0})) << "never below 0";
}

TEST_F(TargetingLayerTest, LiesOnTheLevelWithTheCrosshairOnTheSelectedCell) {
    TargetingLayer* overlay = overlayOf({MapPoint(0, 2), MapPoint(1, 0)});
    EXPECT_EQ(overlay->getParent(), level.get());
    EXPECT_EQ(overlay->getZOrder(), 1);
    // A cell is 40 points wide and the overlay sits at its centre: 10 * 40 + 20 = 420. Offset
    // (0,2) puts the crosshair 80 points higher, at 500.
    EXPECT_EQ(overlay->getPosition(), engine::Vec2(420, 420));
    EXPECT_EQ(overlay->getCrosshair()->getParent(), level.get());
    EXPECT_EQ(overlay->getCrosshair()->getZOrder(), 200);
    EXPECT_EQ(overlay->getCrosshair()->getPosition(), engine::Vec2(420, 500));
    overlay->selectTargetInDirection(DirectionRight);
    EXPECT_EQ(overlay->getCrosshair()->getPosition(), engine::Vec2(460, 420));
}

TEST_F(TargetingLayerTest, DrawsOneSquarePerCellAndOutlinesTheSelectedOne) {
    TargetingLayer* overlay = overlayOf({MapPoint(0, 1), MapPoint(-1, 0)}, PlayerClassScoundrel);
    engine::RecordingRenderer renderer;
    overlay->draw(renderer, engine::AffineTransform::identity());
    const auto calls = renderer.calls();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].shapeType, engine::ShapeType::SolidRect);
    // Squares are drawn around the overlay's own origin. Offset (0,1) is centred at (0,40) and
    // reaches 20 points each way, from (-20,20) to (20,60).
    EXPECT_EQ(calls[0].from, engine::Vec2(-20, 20));
    EXPECT_EQ(calls[0].to, engine::Vec2(20, 60));
    EXPECT_EQ(calls[1].from, engine::Vec2(-60, -20));
    EXPECT_EQ(calls[1].to, engine::Vec2(-20, 20));
    EXPECT_EQ(calls[1].shapeColor, (engine::Color4F{233 / 255.0f, 64 / 255.0f, 66 / 255.0f, 128 / 255.0f}));
    EXPECT_EQ(calls[2].type, engine::RecordingRenderer::CallType::LineWidth);
    EXPECT_EQ(calls[2].lineWidth, 5.0f);
    EXPECT_EQ(calls[3].shapeType, engine::ShapeType::Rect);
    EXPECT_EQ(calls[3].from, engine::Vec2(-20, 20));
    EXPECT_EQ(calls[3].shapeColor, (engine::Color4F{213 / 255.0f, 44 / 255.0f, 26 / 255.0f, 1.0f}));
    // The width goes back to 1, so that lines drawn later do not stay 5 thick.
    EXPECT_EQ(calls[4].lineWidth, 1.0f);
}

TEST_F(TargetingLayerTest, ConfirmAndCancelReportOnceAndLeaveTheLevel) {
    TargetingLayer* confirmed = overlayOf({MapPoint(-2, 3)});
    // Fetched before confirming, because the overlay lets go of its crosshair when it leaves.
    engine::Sprite* crosshair = confirmed->getCrosshair();
    // The first answer closes the overlay, so the second confirm and the cancel must reach nobody.
    // The cell told is (10,10) plus (-2,3), which is (8,13).
    confirmed->confirmTarget();
    confirmed->confirmTarget();
    confirmed->cancelTargeting();
    ASSERT_EQ(delegate->selected.size(), 1u);
    EXPECT_EQ(delegate->selected[0], MapPoint(8, 13));
    EXPECT_EQ(delegate->cancelled, 0);
    EXPECT_EQ(confirmed->getParent(), nullptr);
    EXPECT_EQ(crosshair->getParent(), nullptr);
    EXPECT_EQ(confirmed->numberOfRunningActions(), 0u);

    TargetingLayer* cancelled = overlayOf({MapPoint(1, 1)});
    cancelled->cancelTargeting();
    cancelled->confirmTarget();
    EXPECT_EQ(delegate->cancelled, 1);
    EXPECT_EQ(delegate->selected.size(), 1u);
    EXPECT_EQ(cancelled->getParent(), nullptr);
}

TEST_F(TargetingLayerTest, AnOverlayThatDiesTakesItsCrosshairAlong) {
    engine::RefPtr<engine::Sprite> crosshair;
    {
        // The drain drops the pool's hold, so the overlay dies at the end of this block. Its
        // crosshair hangs on the level and would stay there if the overlay did not take it off.
        engine::RefPtr<TargetingLayer> overlay(overlayOf({MapPoint(1, 0)}));
        crosshair = overlay->getCrosshair();
        overlay->removeFromParentAndCleanup(true);
        engine::AutoreleasePool::getInstance().drain();
    }
    EXPECT_EQ(crosshair->getParent(), nullptr);
}

TEST_F(TargetingLayerTest, NoOffsetsOrNoLevelGiveNone) {
    engine::LogCapture log;
    EXPECT_EQ(overlayOf({}), nullptr);
    EXPECT_TRUE(log.contains("TargetingLayer.cpp function:"));
    // Both the fixture's reference and the shared map are dropped, so that no level is left to be
    // found.
    level = nullptr;
    VTLMap::destroySharedMap();
    EXPECT_EQ(overlayOf({MapPoint(1, 0)}), nullptr);
    EXPECT_TRUE(log.contains("no targeting without a level"));
}

}  // namespace

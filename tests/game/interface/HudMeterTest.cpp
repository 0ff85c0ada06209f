/*
 * Checks how a HUD meter turns a watched value and maximum into the height of its fill, the text
 * of its label and two drawn rectangles. The fixture owns an actor whose two floats the meters
 * read by address, so a test changes those floats, runs a frame and looks at the result. On a
 * normal meter the fill top runs from -39 when empty to 39 when full, which is value / maximum *
 * 78 - 39. A drop shows in the next frame, while a rise closes a tenth of the gap per 1/30 s
 * frame.
 */
#include <cmath>
#include <limits>
#include <string>

#include "InterfaceTest.h"
#include "engine/base/RefPtr.h"
#include "svn/interface/HudMeter.h"

namespace {

class HudMeterTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        actor_ = WatchedActor::create();
        // Starts full, so lowering the value shows a fall and restoring 40 shows a rise.
        actor_->value = 40.0f;
        actor_->maximum = 40.0f;
    }

    // A normal meter on the scene, its label placed by its owner as the HUD would.
    HudMeter* placedMeter() {
        HudMeter* meter = HudMeter::create(&actor_->value, &actor_->maximum, actor_.get());
        scene()->addChild(meter);
        // The meter does not adopt its label, so a test that makes several meters has to remove
        // the label separately.
        scene()->addChild(meter->getLabel());
        return meter;
    }

    // Keeps the actor alive while meters read the floats inside it; the last test drops it on
    // purpose.
    engine::RefPtr<WatchedActor> actor_;
};

TEST_F(HudMeterTest, FallsAtOnceAndStopsAtFull) {
    struct Case {
        float value;
        float maximum;
        float top;
    };
    // 10 of 40 gives 0.25 * 78 - 39 = -19.5, and -40 of 40 gives -78 - 39 = -117. 50 of 40 would
    // give 58.5 but is held at 39.
    const Case cases[] = {
        {20.0f, 40.0f, 0.0f},
        {10.0f, 40.0f, -19.5f},
        {50.0f, 40.0f, 39.0f},
        // No lower bound: a negative value draws below the bar.
        {-40.0f, 40.0f, -117.0f},
        // A maximum that is not above 0, or a value that makes no ratio, empties the bar.
        {40.0f, 0.0f, -39.0f},
        {40.0f, -5.0f, -39.0f},
        {std::numeric_limits<float>::quiet_NaN(), 40.0f, -39.0f},
        {std::numeric_limits<float>::infinity(), 40.0f, -39.0f},
    };
    for (const Case& c : cases) {
        // The actor still has the previous case's numbers, so the third meter is made at 10 of 40
        // and must show 39 one frame later. A new meter therefore must not ease up from the value
        // it was made with.
        HudMeter* meter = placedMeter();
        actor_->value = c.value;
        actor_->maximum = c.maximum;
        frame();
        EXPECT_EQ(meter->getFillTop().y, c.top) << c.value << " of " << c.maximum;
        meter->removeFromParentAndCleanup(true);
    }
}

TEST_F(HudMeterTest, RisesByThreeTimesTheGapPerSecondThenSnaps) {
    HudMeter* meter = placedMeter();
    actor_->value = 20.0f;
    frame();
    ASSERT_EQ(meter->getFillTop().y, 0.0f);
    actor_->value = 40.0f;
    frame();
    // From 0 the gap is 39, so a frame adds 3 * 39 / 30 = 3.9. The next gap is 35.1, which adds
    // 3.51 and gives 7.41.
    EXPECT_FLOAT_EQ(meter->getFillTop().y, 3.9f);
    frame();
    EXPECT_FLOAT_EQ(meter->getFillTop().y, 3.9f + 3.0f * (39.0f - 3.9f) * kFrame);
    // Eases while the gap is 1 or more, and snaps in the frame that starts with a smaller one.
    for (int frames = 0; frames < 300 && meter->getFillTop().y != 39.0f; ++frames) {
        const float before = meter->getFillTop().y;
        const float gap = 39.0f - before;
        frame();
        if (gap < 1.0f) {
            EXPECT_EQ(meter->getFillTop().y, 39.0f);
        } else {
            EXPECT_FLOAT_EQ(meter->getFillTop().y, before + 3.0f * gap * kFrame);
        }
    }
    EXPECT_EQ(meter->getFillTop().y, 39.0f);
}

TEST_F(HudMeterTest, EmptyMaximumDoesNotStickTheBar) {
    HudMeter* meter = placedMeter();
    actor_->maximum = 0.0f;
    frame();
    ASSERT_EQ(meter->getFillTop().y, -39.0f);
    actor_->maximum = 40.0f;
    frame();
    // The gap is the whole 78, so the first frame adds 7.8. A NaN left over from the zero maximum
    // would carry into this sum and stay there.
    EXPECT_FLOAT_EQ(meter->getFillTop().y, -39.0f + 3.0f * 78.0f * kFrame);
    advanceTo(5.0f);
    EXPECT_EQ(meter->getFillTop().y, 39.0f);
}

TEST_F(HudMeterTest, LabelShowsTheWholePartOnlyOnceItHasAParent) {
    struct Case {
        float value;
        std::string text;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fraction is cut towards zero, so -2.7 reads -2 and not -3. Values outside the range of
    // int stop at its limits, because a plain cast of them is undefined in C++.
    const Case cases[] = {
        {39.9f, "39"}, {-2.7f, "-2"}, {nan, "0"}, {1e30f, "2147483647"}, {-1e30f, "-2147483648"},
    };
    for (const Case& c : cases) {
        HudMeter* meter = placedMeter();
        EXPECT_EQ(meter->getLabel()->getString(), "40");
        actor_->value = c.value;
        frame();
        EXPECT_EQ(meter->getLabel()->getString(), c.text) << c.value;
        meter->getLabel()->removeFromParentAndCleanup(true);
        meter->removeFromParentAndCleanup(true);
        actor_->value = 40.0f;
    }

    HudMeter* unplaced = HudMeter::create(&actor_->value, &actor_->maximum, actor_.get());
    scene()->addChild(unplaced);
    EXPECT_EQ(unplaced->getChildrenCount(), 0u);
    actor_->value = 12.0f;
    frame();
    // The label has no parent here, so it keeps its first text although the value is now 12.
    EXPECT_EQ(unplaced->getLabel()->getString(), "40");
    EXPECT_EQ(unplaced->getLabel()->getFontName(), "PixAntiqua.ttf");
    EXPECT_EQ(unplaced->getLabel()->getFontSize(), 14.0f);
    EXPECT_EQ(unplaced->getLabel()->getContentSize(), engine::Size(32, 14));
    EXPECT_EQ(unplaced->getLabel()->getColor(), (engine::Color3B{191, 185, 165}));
}

TEST_F(HudMeterTest, DrawsTheFillThenTheEmptyPartAboveIt) {
    struct Case {
        bool small;
        engine::Vec2 origin;
        engine::Vec2 fillTop;
    };
    // At 20 of 40 the two rectangles meet at y 0, so the normal meter spans -39 to 39 and the
    // small one -85 to 85.
    const Case cases[] = {
        {false, {-10, -39}, {10, 0}},
        {true, {-5, -85}, {6.5f, 0}},
    };
    for (const Case& c : cases) {
        actor_->value = 20.0f;
        HudMeter* meter = c.small ? HudMeter::createSmallMeter(&actor_->value, &actor_->maximum, actor_.get())
                                  : HudMeter::create(&actor_->value, &actor_->maximum, actor_.get());
        meter->setPosition(100, 200);
        meter->setFillColour(1.0f, 0.0f, 0.0f);
        scene()->addChild(meter);
        frame();
        const auto shapes = drawn("HudMeter");
        ASSERT_EQ(shapes.size(), 2u);
        const engine::Vec2 at(100, 200);
        EXPECT_EQ(shapes[0]->from, at + c.origin);
        EXPECT_EQ(shapes[0]->to, at + c.fillTop);
        EXPECT_EQ(shapes[0]->shapeColor, (engine::Color4F{1.0f, 0.0f, 0.0f, 192.0f / 255.0f}));
        EXPECT_EQ(shapes[1]->from, at + engine::Vec2(c.origin.x, 0));
        EXPECT_EQ(shapes[1]->to, at + engine::Vec2(c.fillTop.x, -c.origin.y));
        EXPECT_EQ(shapes[1]->shapeColor, meter->getBackgroundColour());
        EXPECT_EQ(shapes[1]->shapeType, engine::ShapeType::SolidRect);
        meter->removeFromParentAndCleanup(true);
    }
}

TEST_F(HudMeterTest, StopsAndKeepsWhatItShowsOnceTheActorIsGone) {
    HudMeter* meter = placedMeter();
    actor_->value = 10.0f;
    frame();
    ASSERT_EQ(meter->getLabel()->getString(), "10");
    actor_ = nullptr;
    // The actor was autoreleased when created, so the pool may still hold a reference after actor_
    // lets go.
    engine::AutoreleasePool::getInstance().drain();
    advanceTo(2.0f);
    EXPECT_EQ(meter->getFillTop().y, -19.5f);
    EXPECT_EQ(meter->getLabel()->getString(), "10");
    EXPECT_EQ(drawn("HudMeter").size(), 2u);
}

}  // namespace

/*
 * Steps actions on a plain node at 30 frames a second and compares what they change with values
 * worked out by hand. The main test takes a table of one-second actions: each starts from the same
 * look, is checked with a tolerance after 15 steps and for exact equality once it is done and
 * stopped. Rotation by the shorter way, instant actions and blinking have tests of their own,
 * which step or update the action directly. The node comes from ActionTest.
 */
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "ActionTestSupport.h"
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/ReverseTime.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Show.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"

namespace engine::actiontest {
namespace {

// Everything an interval action may change on a node.
struct Look {
    // These defaults are the starting look of every table case. The two scales differ, as do the
    // coordinates and the color channels, so mixing up two of them shows.
    Vec2 position{10.0f, 20.0f};
    float scaleX = 2.0f;
    float scaleY = 0.5f;
    float rotation = 30.0f;
    std::uint8_t opacity = 200;
    Color3B color{200, 100, 50};
};

void apply(const Look& look, Node* node) {
    node->setPosition(look.position);
    node->setScaleX(look.scaleX);
    node->setScaleY(look.scaleY);
    node->setRotation(look.rotation);
    node->setOpacity(look.opacity);
    node->setColor(look.color);
}

// Compares floats with plain equality on purpose: at its end an action has to leave the target
// value itself, not a sum that comes close.
void expectExactly(const Look& look, const Node* node) {
    EXPECT_EQ(node->getPosition(), look.position);
    EXPECT_EQ(node->getScaleX(), look.scaleX);
    EXPECT_EQ(node->getScaleY(), look.scaleY);
    EXPECT_EQ(node->getRotation(), look.rotation);
    EXPECT_EQ(node->getOpacity(), look.opacity);
    EXPECT_EQ(node->getColor(), look.color);
}

// Floats within a small tolerance, bytes within one step of rounding.
void expectNear(const Look& look, const Node* node) {
    constexpr float kTolerance = 1e-3f;
    EXPECT_NEAR(node->getPositionX(), look.position.x, kTolerance);
    EXPECT_NEAR(node->getPositionY(), look.position.y, kTolerance);
    EXPECT_NEAR(node->getScaleX(), look.scaleX, kTolerance);
    EXPECT_NEAR(node->getScaleY(), look.scaleY, kTolerance);
    EXPECT_NEAR(node->getRotation(), look.rotation, kTolerance);
    // The bytes widen to int before the subtraction, so the difference can be negative and needs
    // abs. Half of 255 is 127.5, so an expected 128 has to accept 127 as well.
    EXPECT_LE(std::abs(node->getOpacity() - look.opacity), 1);
    EXPECT_LE(std::abs(node->getColor().r - look.color.r), 1);
    EXPECT_LE(std::abs(node->getColor().g - look.color.g), 1);
    EXPECT_LE(std::abs(node->getColor().b - look.color.b), 1);
}

// Both functions edit a copy of the starting look and touch only what the action should change.
// The fields they leave alone are compared too, which catches an action that alters something
// else.
struct IntervalCase {
    const char* name;
    // A function rather than a ready action, so that each action is created inside its test and
    // not while the table is being set up.
    std::function<ActionInterval*()> make;
    // Changes from the starting look, half way and at the end.
    std::function<void(Look&)> half;
    std::function<void(Look&)> end;
};

const IntervalCase kIntervalCases[] = {
    {"MoveBy",
     [] {
         return MoveBy::create(1.0f, {30.0f, -40.0f});
     },
     [](Look& l) {
         // (10, 20) plus half of (30, -40).
         l.position = {25.0f, 0.0f};
     },
     [](Look& l) {
         l.position = {40.0f, -20.0f};
     }},
    {"MoveTo",
     [] {
         return MoveTo::create(1.0f, {-50.0f, 60.0f});
     },
     [](Look& l) {
         // The middle between the start (10, 20) and the target (-50, 60).
         l.position = {-20.0f, 40.0f};
     },
     [](Look& l) {
         l.position = {-50.0f, 60.0f};
     }},
    {"MoveToAwkwardFloats",
     [] {
         // Neither 0.3 nor -0.7 has an exact float form, so start plus distance may miss the
         // target by a rounding error; the end still has to be equal to it.
         return MoveTo::create(1.0f, {0.3f, -0.7f});
     },
     [](Look& l) {
         l.position = {5.15f, 9.65f};
     },
     [](Look& l) {
         l.position = {0.3f, -0.7f};
     }},
    {"JumpBy",
     [] {
         return JumpBy::create(1.0f, {40.0f, 0.0f}, 30.0f, 1);
     },
     [](Look& l) {
         // A single jump is at its top half way: x is 10 + 20 and y is 20 + 30.
         l.position = {30.0f, 50.0f};
     },
     [](Look& l) {
         l.position = {50.0f, 20.0f};
     }},
    {"BezierBy",
     [] {
         return BezierBy::create(1.0f, {{0.0f, 40.0f}, {40.0f, 40.0f}, {40.0f, 0.0f}});
     },
     [](Look& l) {
         // The points are offsets from the start, the last one being the end. At one half they
         // weigh 3/8, 3/8 and 1/8: x is 15 + 5 = 20 and y is 15 + 15 = 30, added to (10, 20).
         l.position = {30.0f, 50.0f};
     },
     [](Look& l) {
         l.position = {50.0f, 20.0f};
     }},
    {"BezierTo",
     [] {
         // The same curve as in the case before, given in absolute points, so it has the same
         // middle and end.
         return BezierTo::create(1.0f, {{10.0f, 60.0f}, {50.0f, 60.0f}, {50.0f, 20.0f}});
     },
     [](Look& l) {
         l.position = {30.0f, 50.0f};
     },
     [](Look& l) {
         l.position = {50.0f, 20.0f};
     }},
    {"FadeTo", [] { return FadeTo::create(1.0f, 50); }, [](Look& l) { l.opacity = 125; },
     [](Look& l) { l.opacity = 50; }},
    {"FadeInStartsTransparent", [] { return FadeIn::create(1.0f); }, [](Look& l) { l.opacity = 128; },
     [](Look& l) { l.opacity = 255; }},
    {"FadeOutStartsOpaque", [] { return FadeOut::create(1.0f); }, [](Look& l) { l.opacity = 128; },
     [](Look& l) { l.opacity = 0; }},
    {"TintTo", [] { return TintTo::create(1.0f, 0, 200, 150); },
     [](Look& l) {
         // The average of (200, 100, 50) and (0, 200, 150).
         l.color = {100, 150, 100};
     },
     [](Look& l) {
         l.color = {0, 200, 150};
     }},
    {"TintBy", [] { return TintBy::create(1.0f, -100, 50, 100); },
     [](Look& l) {
         // Half of each change is added: 200 - 50, 100 + 25 and 50 + 50.
         l.color = {150, 125, 100};
     },
     [](Look& l) {
         l.color = {100, 150, 150};
     }},
    {"TintByStopsAtTheEdges", [] { return TintBy::create(1.0f, 100, -150, 30000); },
     [](Look& l) {
         // The target is limited to 0..255 first and the way there is divided afterwards: red
         // heads for 255 instead of 300, so its middle is 227.5 and not 250. Green heads for 0
         // instead of -50, and blue for 255 instead of 30050.
         l.color = {228, 50, 153};
     },
     [](Look& l) {
         l.color = {255, 0, 255};
     }},
    {"ScaleTo", [] { return ScaleTo::create(1.0f, 3.0f); },
     [](Look& l) { l.scaleX = 2.5f, l.scaleY = 1.75f; }, [](Look& l) { l.scaleX = 3.0f, l.scaleY = 3.0f; }},
    {"ScaleToXY", [] { return ScaleTo::create(1.0f, 1.0f, 1.5f); },
     [](Look& l) { l.scaleX = 1.5f, l.scaleY = 1.0f; }, [](Look& l) { l.scaleX = 1.0f, l.scaleY = 1.5f; }},
    {"ScaleBy", [] { return ScaleBy::create(1.0f, 3.0f); }, [](Look& l) { l.scaleX = 4.0f, l.scaleY = 1.0f; },
     [](Look& l) { l.scaleX = 6.0f, l.scaleY = 1.5f; }},
    {"ScaleByXY", [] { return ScaleBy::create(1.0f, 0.5f, 4.0f); },
     [](Look& l) { l.scaleX = 1.5f, l.scaleY = 1.25f; }, [](Look& l) { l.scaleX = 1.0f, l.scaleY = 2.0f; }},
    {"RotateBy", [] { return RotateBy::create(1.0f, 90.0f); }, [](Look& l) { l.rotation = 75.0f; },
     [](Look& l) { l.rotation = 120.0f; }},
    {"RotateByMoreThanATurn", [] { return RotateBy::create(1.0f, -450.0f); },
     [](Look& l) { l.rotation = -195.0f; }, [](Look& l) { l.rotation = -420.0f; }},
    {"RotateTo", [] { return RotateTo::create(1.0f, 90.0f); }, [](Look& l) { l.rotation = 60.0f; },
     [](Look& l) { l.rotation = 90.0f; }},
    {"DelayTime", [] { return DelayTime::create(1.0f); }, [](Look&) {}, [](Look&) {}},
    {"ReverseTime",
     [] {
         return ReverseTime::create(MoveBy::create(1.0f, {30.0f, -40.0f}));
     },
     [](Look& l) {
         // Running backwards meets the forward move at its middle. At the end the inner move is
         // back at progress 0, so the final look is the starting one.
         l.position = {25.0f, 0.0f};
     },
     [](Look&) {}},
};

class IntervalActions : public ActionTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalActions, ReachTheirHalfWayLookAndEndExactlyOnTheirTarget) {
    const IntervalCase& testCase = GetParam();
    Look start;
    apply(start, node());
    ActionInterval* action = testCase.make();
    action->startWithTarget(node());
    // Fifteen steps of 1/30 s are half of the one second that each action in the table lasts.
    int halfSteps = 15;
    for (int step = 0; step < halfSteps; ++step) {
        action->step(kFrame);
    }
    Look half = start;
    testCase.half(half);
    expectNear(half, node());

    int steps = halfSteps;
    // Steps on from the middle and lets the action decide when it is done; the count then has to
    // match a plain float sum of the frame times.
    while (!action->isDone()) {
        action->step(kFrame);
        ++steps;
    }
    // Stopped before the comparison, so the final look has to outlast stop().
    action->stop();
    EXPECT_EQ(steps, stepsToReach(1.0f));
    Look end = start;
    testCase.end(end);
    expectExactly(end, node());
}

INSTANTIATE_TEST_SUITE_P(AtThirtyFramesASecond, IntervalActions, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A rotation in degrees; halfWay is the angle expected at progress 0.5, which tells the direction
// of the turn.
struct TurnCase {
    float from;
    float to;
    float halfWay;
};

// Whole angles as test names: "Minus170" for -170.
std::string angleName(float degrees) {
    // Test names cannot hold a minus sign, so the sign is written as a word.
    int whole = static_cast<int>(degrees);
    return (whole < 0 ? "Minus" : "") + std::to_string(std::abs(whole));
}

class RotateToTurns : public ActionTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(RotateToTurns, TheShortWayRoundAndLandOnTheAskedAngle) {
    const TurnCase& turn = GetParam();
    node()->setRotation(turn.from);
    RotateTo* rotate = RotateTo::create(1.0f, turn.to);
    rotate->startWithTarget(node());
    rotate->update(0.5f);
    EXPECT_FLOAT_EQ(node()->getRotation(), turn.halfWay);
    rotate->update(1.0f);
    // The end is the asked angle itself: from 350 to 10 the node turns up through 360 but finishes
    // at 10, not at 370.
    EXPECT_EQ(node()->getRotation(), turn.to);
}

// From 30 to 300 is 270 degrees one way and 90 the other, so the turn is -90 and its middle -15.
// From 720 to 45 the full turns drop out, leaving +45 and a middle of 742.5. From 0 to -270 is the
// same as +90, so the middle is 45.
INSTANTIATE_TEST_SUITE_P(Angles, RotateToTurns,
                         ::testing::Values(TurnCase{0.0f, 90.0f, 45.0f}, TurnCase{30.0f, 300.0f, -15.0f},
                                           TurnCase{350.0f, 10.0f, 360.0f}, TurnCase{10.0f, 350.0f, 0.0f},
                                           TurnCase{-170.0f, 170.0f, -180.0f},
                                           TurnCase{720.0f, 45.0f, 742.5f}, TurnCase{0.0f, -270.0f, 45.0f}),
                         [](const auto& caseInfo) {
                             return "From" + angleName(caseInfo.param.from) + "To" +
                                    angleName(caseInfo.param.to);
                         });

using InstantActions = ActionTest;

TEST_F(InstantActions, ChangeTheNodeOnTheirFirstStepOnly) {
    Place* place = Place::create({7.0f, -3.0f});
    place->startWithTarget(node());
    // Starting alone must not move the node; the step after it does, even with no time passed.
    EXPECT_EQ(node()->getPosition(), Vec2());
    place->step(0.0f);
    EXPECT_TRUE(place->isDone());
    EXPECT_EQ(node()->getPosition(), Vec2(7.0f, -3.0f));

    // play() answers the number of steps, so 1 means done after the first.
    EXPECT_EQ(play(Hide::create(), node()), 1);
    EXPECT_FALSE(node()->isVisible());
    EXPECT_EQ(play(Show::create(), node()), 1);
    EXPECT_TRUE(node()->isVisible());
}

using BlinkAction = ActionTest;

TEST_F(BlinkAction, TogglesBySlicesAndRestoresTheVisibilityAtStop) {
    Blink* blink = Blink::create(1.0f, 3);
    blink->startWithTarget(node());
    int toggles = 0;
    bool visible = node()->isVisible();
    while (!blink->isDone()) {
        blink->step(kFrame);
        // Compares with the visibility after the previous step, so a change counts once however
        // many frames it lasts.
        toggles += node()->isVisible() != visible ? 1 : 0;
        visible = node()->isVisible();
    }
    // Hidden then shown in each of three slices, and hidden again at the very end.
    EXPECT_EQ(toggles, 7);
    blink->stop();
    // The last step left the node hidden, so it is stop() that shows it again.
    EXPECT_TRUE(node()->isVisible());
}

TEST_F(BlinkAction, StoppedHalfWayGivesBackEitherVisibility) {
    for (bool visible : {true, false}) {
        node()->setVisible(visible);
        Blink* blink = Blink::create(1.0f, 2);
        blink->startWithTarget(node());
        // Two blinks make slices of 0.5, hidden in the first half and shown in the second.
        // Progress 0.1 hides a visible node and 0.4 shows a hidden one, so in both rounds stop()
        // has something to undo.
        blink->update(visible ? 0.1f : 0.4f);
        ASSERT_NE(node()->isVisible(), visible);
        blink->stop();
        EXPECT_EQ(node()->isVisible(), visible);
    }
}

}  // namespace
}  // namespace engine::actiontest

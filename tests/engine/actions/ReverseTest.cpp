/*
 * Checks what reverse() gives for different actions: those in a table must cancel out with their
 * reverse, fades must turn into each other, a curve must retrace its points, and others must give
 * null. The table test sets two nodes up alike, plays an action and then its reverse on one, and
 * compares it with the untouched one. A further action joins that check as one more row.
 */
#include <functional>

#include "ActionTestSupport.h"
#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/Blink.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/JumpBy.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/ReverseTime.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/TintBy.h"
#include "engine/actions/TintTo.h"

namespace engine::actiontest {
namespace {

void setUp(Node* node) {
    node->setPosition(10.0f, 20.0f);
    // ScaleBy's factors 4 and 0.25 take this to 8 and 0.5, and undoing them gives exactly 2 again,
    // as powers of two lose nothing in a float.
    node->setScale(2.0f);
    node->setRotation(30.0f);
    node->setOpacity(200);
    // Leaves room for the TintBy row: adding 40, -60 and 100 gives 240, 40 and 150, so no channel
    // hits 0 or 255 and loses what the reverse needs.
    node->setColor({200, 100, 50});
}

// Compares exactly, without a tolerance, so even a small drift fails. The two scale axes are
// checked apart because the ScaleBy row treats them differently.
bool sameLook(const Node* a, const Node* b) {
    return a->getPosition() == b->getPosition() && a->getScaleX() == b->getScaleX() &&
           a->getScaleY() == b->getScaleY() && a->getRotation() == b->getRotation() &&
           a->getOpacity() == b->getOpacity() && a->getColor() == b->getColor();
}

struct ReversibleCase {
    const char* name;
    // A factory rather than an action, so that the action is built inside the running test and not
    // with the static table.
    std::function<FiniteTimeAction*()> make;
};

// Each of these, played and then followed by its reverse, leaves the node as it was.
const ReversibleCase kReversibleCases[] = {
    {"MoveBy",
     [] {
         return MoveBy::create(0.5f, {30.0f, -40.0f});
     }},
    {"JumpBy",
     [] {
         return JumpBy::create(0.5f, {30.0f, -40.0f}, 25.0f, 3);
     }},
    {"BezierBy",
     [] {
         return BezierBy::create(0.5f, {{0.0f, 40.0f}, {40.0f, 40.0f}, {40.0f, 0.0f}});
     }},
    {"ScaleBy", [] { return ScaleBy::create(0.5f, 4.0f, 0.25f); }},
    {"RotateBy", [] { return RotateBy::create(0.5f, -135.0f); }},
    {"TintBy", [] { return TintBy::create(0.5f, 40, -60, 100); }},
    {"DelayTime", [] { return DelayTime::create(0.5f); }},
    {"Sequence",
     [] {
         return Sequence::create(MoveBy::create(0.2f, {5.0f, 0.0f}), RotateBy::create(0.3f, 45.0f));
     }},
    {"ReverseTime",
     [] {
         return ReverseTime::create(MoveBy::create(0.5f, {30.0f, -40.0f}));
     }},
};

class Reversible : public ActionTest, public ::testing::WithParamInterface<ReversibleCase> {};

TEST_P(Reversible, ReverseUndoesTheAction) {
    setUp(node());
    RefPtr<Node> before(Node::create());
    setUp(before.get());
    FiniteTimeAction* action = GetParam().make();
    // Taken before the action has started, so the reverse can't depend on values read from a
    // target.
    FiniteTimeAction* reversed = action->reverse();
    ASSERT_NE(reversed, nullptr);
    EXPECT_EQ(reversed->getDuration(), action->getDuration());
    play(action, node());
    play(reversed, node());
    EXPECT_TRUE(sameLook(node(), before.get()));
}

// The row names become test names, so they must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Actions, Reversible, ::testing::ValuesIn(kReversibleCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

using ReverseOf = ActionTest;

TEST_F(ReverseOf, FadesAreEachOther) {
    // The cast gives null for a missing reverse as well as for one of the wrong type, so the null
    // checks below cover both.
    auto* out = dynamic_cast<FadeOut*>(FadeIn::create(0.4f)->reverse());
    auto* in = dynamic_cast<FadeIn*>(FadeOut::create(0.4f)->reverse());
    ASSERT_NE(out, nullptr);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(out->getDuration(), 0.4f);
    EXPECT_EQ(in->getDuration(), 0.4f);
}

TEST_F(ReverseOf, BezierIsTheSameCurveRunBackwards) {
    BezierConfig curve{{0.0f, 40.0f}, {40.0f, 40.0f}, {40.0f, 0.0f}};
    BezierBy* forward = BezierBy::create(1.0f, curve);
    forward->startWithTarget(node());
    forward->update(0.25f);
    Vec2 quarter = node()->getPosition();
    // The backward curve is relative to where the node stands, so the node must first be at the
    // forward curve's end. Progress 0.75 backwards is then the point at 0.25 forwards.
    forward->update(1.0f);
    FiniteTimeAction* backward = forward->reverse();
    backward->startWithTarget(node());
    backward->update(0.75f);
    EXPECT_NEAR(node()->getPositionX(), quarter.x, 1e-4f);
    EXPECT_NEAR(node()->getPositionY(), quarter.y, 1e-4f);
}

TEST_F(ReverseOf, ActionsWithoutANaturalReverseIsNone) {
    // Two of these are special cases of reversible types: a scale by 0 can't be divided back out,
    // and a sequence has no reverse if one of its parts has none.
    FiniteTimeAction* none[] = {
        MoveTo::create(1.0f, {}),    BezierTo::create(1.0f, {}),
        FadeTo::create(1.0f, 10),    TintTo::create(1.0f, 1, 2, 3),
        ScaleTo::create(1.0f, 2.0f), RotateTo::create(1.0f, 90.0f),
        Blink::create(1.0f, 2),      Show::create(),
        Place::create({}),           CallFunc::create([] {}),
        ScaleBy::create(1.0f, 0.0f), Sequence::create(MoveBy::create(1.0f, {}), MoveTo::create(1.0f, {})),
    };
    for (FiniteTimeAction* action : none) {
        EXPECT_EQ(action->reverse(), nullptr);
    }
}

}  // namespace
}  // namespace engine::actiontest

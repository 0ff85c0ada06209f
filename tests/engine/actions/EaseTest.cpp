/*
 * Runs each easing curve around a probe that records the progress it is handed, then around a real
 * move to check reversal. The probe shows that the curve keeps 0 and 1 exactly, bends the middle,
 * and passes start and stop on to the inner action. The remaining tests cover which type a reverse
 * has, its rate, and the arguments that create() refuses.
 */
#include <functional>

#include "ActionTestSupport.h"
#include "engine/actions/EaseIn.h"
#include "engine/actions/EaseInOut.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/EaseSineIn.h"
#include "engine/actions/EaseSineInOut.h"
#include "engine/actions/EaseSineOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Log.h"

namespace engine::actiontest {
namespace {

struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    // The progress the inner action should get when the ease itself is at 0.5.
    float atHalf;
};

// For the rate curves, 0.5 squared is 0.25 and the square root of 0.5 is 0.7071. For the sine
// curves, 1 - cos(45 degrees) is 0.2929 and sin(45 degrees) is 0.7071. The in-out curves are
// symmetric and pass through 0.5 at any rate.
const EaseCase kEaseCases[] = {
    {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2.0f); }, 0.25f},
    {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2.0f); }, 0.70710678f},
    {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3.0f); }, 0.5f},
    {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.29289322f},
    {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.70710678f},
    {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.5f},
};

class Eases : public ActionTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Eases, KeepTheEndsAndBendTheMiddle) {
    Log log;
    Probe* inner = Probe::create(1.0f, "inner", &log);
    ActionEase* ease = GetParam().make(inner);
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(ease->getDuration(), 1.0f);
    ease->startWithTarget(node());
    // Calls update() directly instead of stepping, so that the curve gets exactly 0, 0.5 and 1
    // with no rounding from added frame times.
    for (float time : {0.0f, 0.5f, 1.0f}) {
        ease->update(time);
    }
    ease->stop();
    ASSERT_EQ(inner->progress().size(), 3u);
    EXPECT_EQ(inner->progress()[0], 0.0f);
    EXPECT_NEAR(inner->progress()[1], GetParam().atHalf, 1e-6f);
    // Must be exactly 1, as the probe logs its end only once its progress reaches 1.
    EXPECT_EQ(inner->progress()[2], 1.0f);
    EXPECT_EQ(log, (Log{"inner:start", "inner:end", "inner:stop"}));
}

TEST_P(Eases, ReverseEndsWhereTheInnerReverseEnds) {
    node()->setPosition(10.0f, 20.0f);
    // Reversing turns the move into (-30, 40), so from (10, 20) the node has to end at (-20, 60).
    FiniteTimeAction* reversed = GetParam().make(MoveBy::create(1.0f, {30.0f, -40.0f}))->reverse();
    ASSERT_NE(dynamic_cast<ActionEase*>(reversed), nullptr);
    play(reversed, node());
    EXPECT_EQ(node()->getPosition(), Vec2(-20.0f, 60.0f));
}

INSTANTIATE_TEST_SUITE_P(Curves, Eases, ::testing::ValuesIn(kEaseCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

using EaseReverse = ActionTest;

TEST_F(EaseReverse, SwapsInAndOutAndKeepsTheRate) {
    auto* out = dynamic_cast<EaseOut*>(EaseIn::create(MoveBy::create(1.0f, {1.0f, 0.0f}), 3.0f)->reverse());
    ASSERT_NE(out, nullptr);
    // The rate carries over as 3; it is not turned into 1/3.
    EXPECT_EQ(out->getRate(), 3.0f);
    EXPECT_NE(dynamic_cast<EaseSineIn*>(EaseSineOut::create(MoveBy::create(1.0f, {}))->reverse()), nullptr);
}

TEST_F(EaseReverse, RefusesABadRateOrAMissingAction) {
    LogCapture capture;
    EXPECT_EQ(EaseIn::create(MoveBy::create(1.0f, {}), 0.0f), nullptr);
    EXPECT_EQ(EaseOut::create(MoveBy::create(1.0f, {}), -2.0f), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(capture.lines().size(), 3u);
}

}  // namespace
}  // namespace engine::actiontest

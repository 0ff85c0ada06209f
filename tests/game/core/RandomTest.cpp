/*
 * Checks the integer rolls and the float rounding against the exact lrand48 sequence. srand48 and
 * lrand48 share one state for the whole process, so a test seeds it before it expects certain
 * values. drawsTakenBy measures how far an action moved that sequence, since an extra or missing
 * draw would change every later roll of a seeded run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>

#include "engine/base/Log.h"
#include "svn/core/Random.h"
#include "svn/core/VTLRange.h"

namespace {

constexpr long kSeed42First = 1598855263;

// How many lrand48 draws `action` takes, counted against the seed-42 sequence.
int drawsTakenBy(const std::function<void()>& action) {
    // The value that follows the action is looked up in a fresh run of the same seed. After one
    // draw the next value is the second of the sequence, so the loop matches at draws = 1; an
    // action that draws nothing matches at 0.
    srand48(42);
    action();
    const long next = lrand48();
    srand48(42);
    for (int draws = 0; draws < 16; ++draws) {
        if (lrand48() == next) {
            return draws;
        }
    }
    // No match among the first 16 values, as when the action drew 16 times or more.
    return -1;
}

TEST(Random, EqualBoundsGiveTheBoundWithoutDrawing) {
    srand48(42);
    EXPECT_EQ(randomInt(5, 5), 5);
    EXPECT_EQ(lrand48(), kSeed42First);
}

TEST(Random, DrawsFollowTheGeneratorExactly) {
    srand48(42);
    // 1598855263 % 100 is 63, and adding the low bound 1 gives 64.
    EXPECT_EQ(randomInt(1, 100), 64);
    EXPECT_EQ(drawsTakenBy([] { randomInt(1, 100); }), 1);
}

TEST(Random, EveryValueOfTheRangeAndNothingElse) {
    srand48(7);
    for (auto [lo, hi] : {std::pair{1, 100}, std::pair{-64, 64}}) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            const int value = randomInt(lo, hi);
            ASSERT_GE(value, lo);
            ASSERT_LE(value, hi);
            seen.insert(value);
        }
        // Both bounds count, so -64 to 64 must show 129 different values.
        EXPECT_EQ(static_cast<int>(seen.size()), hi - lo + 1);
    }
}

TEST(Random, EmptyRangeGivesLowWithoutDrawingAndLogsOnce) {
    engine::LogCapture capture;
    int value = 0;
    // The high bound lies below the low one: the low bound comes back, the sequence stays where it
    // was and one line is logged.
    EXPECT_EQ(drawsTakenBy([&value] { value = randomInt(3, 2); }), 0);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(capture.count("function:randomInt line:"), 1);
}

TEST(Random, WidestRangeDoesNotOverflow) {
    srand48(42);
    // The span of 2^32 values does not fit an int. The expected sum is -2147483648 + 1598855263 =
    // -548628385.
    EXPECT_EQ(randomInt(INT_MIN, INT_MAX), INT_MIN + kSeed42First);
    srand48(42);
    // The first draw is odd, so % 2 gives 1 and the result is INT_MAX itself.
    EXPECT_EQ(randomInt(INT_MAX - 1, INT_MAX), INT_MAX - 1 + kSeed42First % 2);
}

TEST(Random, D100CheckIsTrueWhenTheRollExceedsItsArgument) {
    for (int seed = 0; seed < 50; ++seed) {
        srand48(seed);
        // Rolls run from 1 to 100, so none exceeds 100 and each exceeds 0. The counts below show
        // that a draw is taken even though the answer is certain.
        EXPECT_FALSE(d100Check(100));
        EXPECT_TRUE(d100Check(0));
    }
    EXPECT_EQ(drawsTakenBy([] { d100Check(100); }), 1);
    EXPECT_EQ(drawsTakenBy([] { d100Check(0); }), 1);
    // The roll of seed 42 is 64: it passes 63 and fails 64.
    srand48(42);
    EXPECT_TRUE(d100Check(63));
    srand48(42);
    EXPECT_FALSE(d100Check(64));
}

TEST(Random, RangeRolls) {
    EXPECT_EQ(drawsTakenBy([] { EXPECT_EQ(dRange(VTLRange(7, 0)), 7); }), 0);
    EXPECT_EQ(drawsTakenBy([] { dRange(VTLRange(2, 3)); }), 1);
    srand48(3);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        seen.insert(dRange(VTLRange(2, 3)));
    }
    // The length counts steps above the location, so location 2 with length 3 reaches 5.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(VTLRange().location, 0);
    EXPECT_EQ(VTLRange().length, 0);
}

TEST(Random, RoundFloatTruncatesThenRoundsHalfUp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // 2.5 truncates to 2 and its fraction of 0.5 lifts it to 3, while negative values only lose
    // their fraction. 0.49999997f guards against adding 0.5 and truncating, since that float sum
    // rounds up to 1. Values past the int range stop at its ends, and 2147483520 is the largest
    // float that still fits.
    const struct {
        float value;
        int expected;
    } cases[] = {{2.5f, 3},
                 {2.4999f, 2},
                 {-2.7f, -2},
                 {-0.5f, 0},
                 {0.0f, 0},
                 {7.0f, 7},
                 {0.49999997f, 0},
                 {3e9f, INT_MAX},
                 {-3e9f, INT_MIN},
                 {inf, INT_MAX},
                 {-inf, INT_MIN},
                 {nan, 0},
                 {2147483520.0f, 2147483520}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundFloat(c.value), c.expected) << c.value;
    }
}

}  // namespace

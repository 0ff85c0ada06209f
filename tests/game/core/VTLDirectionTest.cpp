/*
 * Pins down the grid arithmetic of directions and map points, and how many random numbers the
 * direction pickers consume. The draw counts are checked by comparing the next lrand48() with the
 * value seed42DrawAfter(n) returned, so one draw too many or too few in the tested call shows as a
 * mismatch. Tests of random results repeat the call 200 times and compare the set of outcomes, not
 * their order.
 */
#include <gtest/gtest.h>

#include "Seed42.h"

#include <cstdlib>
#include <set>

#include "svn/core/MapPoint.h"
#include "svn/core/VTLDirection.h"

namespace {

const _VTLDirection kReal[] = {DirectionUp, DirectionRight, DirectionDown, DirectionLeft};

TEST(VTLDirection, NamesOppositesAndStepsTreatUnknownValuesAsNone) {
    EXPECT_STREQ(stringForDirection(DirectionLeft), "left");
    EXPECT_STREQ(capitalizedStringForDirection(DirectionUp), "Up");
    EXPECT_STREQ(stringForDirection(static_cast<_VTLDirection>(9)), "none");
    EXPECT_STREQ(capitalizedStringForDirection(static_cast<_VTLDirection>(9)), "None");
    EXPECT_STREQ(stringForDirection(static_cast<_VTLDirection>(-1)), "none");
    EXPECT_EQ(appendDirectionToString("hurt-", DirectionRight), "hurt-right");
    EXPECT_EQ(oppositeDirection(DirectionNone), DirectionNone);
    EXPECT_EQ(oppositeDirection(static_cast<_VTLDirection>(7)), DirectionNone);

    // Up adds to y, so (3, 4) becomes (3, 5). None and the out-of-range value 7 both leave the
    // point where it is.
    const MapPoint p(3, 4);
    EXPECT_EQ(mapPointInDirection(p, DirectionUp), MapPoint(3, 5));
    EXPECT_EQ(mapPointInDirection(p, DirectionNone), p);
    EXPECT_EQ(mapPointInDirection(p, static_cast<_VTLDirection>(7)), p);
    for (_VTLDirection d : kReal) {
        EXPECT_EQ(mapPointInDirection(mapPointInDirection(p, d), oppositeDirection(d)), p) << d;
        EXPECT_NE(mapPointInDirection(p, d), p);
    }
}

TEST(VTLDirection, DirectionToPointTestsHorizontalFirst) {
    const MapPoint origin(0, 0);
    // The sign of the x difference decides alone: (-1, 5) is left although the vertical distance
    // is five times longer.
    EXPECT_EQ(directionToPoint(origin, MapPoint(-1, 5)), DirectionLeft);
    EXPECT_EQ(directionToPoint(origin, MapPoint(1, -5)), DirectionRight);
    EXPECT_EQ(directionToPoint(origin, MapPoint(0, 5)), DirectionUp);
    EXPECT_EQ(directionToPoint(origin, MapPoint(0, -5)), DirectionDown);
    // Equal points end in the last case, down, not in DirectionNone.
    EXPECT_EQ(directionToPoint(origin, origin), DirectionDown);
}

TEST(VTLDirection, DominantDirectionDrawsOnlyOnATie) {
    // A longer axis settles the answer without a draw: 4 beats 1 in both calls, so the next number
    // is still the first of the sequence.
    const long first = seed42DrawAfter(0);
    EXPECT_EQ(dominantDirectionToPoint(MapPoint(0, 0), MapPoint(1, -4)), DirectionDown);
    EXPECT_EQ(dominantDirectionToPoint(MapPoint(0, 0), MapPoint(4, 1)), DirectionRight);
    EXPECT_EQ(lrand48(), first);

    // With 3 against 3 exactly one draw is spent, which leaves the second number next.
    const long second = seed42DrawAfter(1);
    dominantDirectionToPoint(MapPoint(0, 0), MapPoint(3, -3));
    EXPECT_EQ(lrand48(), second);

    std::set<_VTLDirection> tie;
    std::set<_VTLDirection> same;
    for (int i = 0; i < 200; ++i) {
        tie.insert(dominantDirectionToPoint(MapPoint(0, 0), MapPoint(3, -3)));
        same.insert(dominantDirectionToPoint(MapPoint(2, 2), MapPoint(2, 2)));
    }
    EXPECT_EQ(tie, (std::set<_VTLDirection>{DirectionRight, DirectionDown}));
    EXPECT_EQ(same, (std::set<_VTLDirection>{DirectionUp, DirectionLeft}));
}

TEST(VTLDirection, RandomDirectionIsOneOfTheFourWithOneDraw) {
    const long second = seed42DrawAfter(1);
    randomDirection();
    EXPECT_EQ(lrand48(), second);
    std::set<_VTLDirection> seen;
    for (int i = 0; i < 200; ++i) {
        seen.insert(randomDirection());
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.count(DirectionNone), 0u);
}

TEST(MapPoint, ArithmeticAdjacencyAndDistance) {
    EXPECT_EQ(MapPoint(), MapPoint(0, 0));
    EXPECT_EQ(MapPointMake(2, 3) + MapPoint(1, -1), MapPoint(3, 2));
    EXPECT_EQ(MapPoint(2, 3) - MapPoint(1, -1), MapPoint(1, 4));
    EXPECT_NE(MapPoint(2, 3), MapPoint(3, 2));
    EXPECT_TRUE(MapPoint(2, 2).isAdjacent(MapPoint(2, 3)));
    EXPECT_FALSE(MapPoint(2, 2).isAdjacent(MapPoint(3, 3)));
    EXPECT_FALSE(MapPoint(2, 2).isAdjacent(MapPoint(2, 2)));
    // The sum of both axis distances: 4 + 4 = 8.
    EXPECT_EQ(cheapDistanceBetweenPoints(MapPoint(-1, 2), MapPoint(3, -2)), 8);
    EXPECT_EQ(tileSize(), 40);
}

}  // namespace

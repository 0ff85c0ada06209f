/*
 * Checks grid line walks and the two searches that sit beside them: where a knocked-back actor
 * lands and which spawn point is usable. A test builds a FakeLevel on the stack, places walls,
 * chests and occupants in it, and then calls the free functions, which take no level argument and
 * find the current one themselves. Line tests go through walk(), which turns the output arrays
 * into plain vectors that can be compared. Tests that depend on random draws seed the generator
 * through seed42DrawAfter() and then compare the next lrand48() value to learn how many draws were
 * used.
 */
#include <gtest/gtest.h>

#include "Seed42.h"

#include <cstdlib>
#include <vector>

#include "CountedObject.h"
#include "FakeLevel.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "svn/core/LineTracing.h"
#include "svn/core/MapPointObject.h"

namespace {

using Cells = std::vector<MapPoint>;

// Gathers what one trace returns. The count starts at -1, so a trace that left it unwritten could
// not pass for a walk of 0 steps.
struct Walk {
    bool result = false;
    int cellCount = -1;
    MapPoint stopCell;
    Cells cells;
    std::vector<engine::Ref*> actors;
};

// Names the three boolean arguments of the trace, so that a test can set one by designated
// initializer and leave the others false.
struct Flags {
    bool ignoreWalls = false;
    bool stopAtBlocked = false;
    bool pastEnd = false;
};

// Cells are copied out as values, but actors stay raw pointers, so they may be compared only while
// the test's own objects exist. The two arrays are left to the autorelease pool and last until its
// next drain.
Walk walk(MapPoint start, MapPoint end, Flags flags = {}) {
    engine::Array* cells = engine::Array::create();
    engine::Array* actors = engine::Array::create();
    Walk w;
    w.result = traceLineBetweenPoints(start, end, w.cellCount, w.stopCell, cells, actors, flags.ignoreWalls,
                                      flags.stopAtBlocked, flags.pastEnd);
    for (engine::Ref* cell : *cells) {
        w.cells.push_back(static_cast<MapPointObject*>(cell)->getMapPoint());
    }
    for (engine::Ref* actor : *actors) {
        w.actors.push_back(actor);
    }
    return w;
}

// Writes cells as text such as "(0,0)(1,1)", so that a failed comparison prints the whole path and
// one string comparison covers both order and length.
std::string describe(const Cells& cells) {
    std::string text;
    for (MapPoint c : cells) {
        text += "(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    }
    return text;
}

class LineTracingTest : public ::testing::Test {
protected:
    // Frees the arrays left in the pool by walk(). This runs after the test body has returned, so
    // a test whose arrays refer to its local objects has to drain the pool itself before it ends.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

// Ties go to the larger coordinate: from (0,0) to (2,1) the line is at y 0.5 when x is 1, and the
// cell is (1,1). Walking from (0,1) to (2,0) gives (1,1) as well.
TEST_F(LineTracingTest, PlainWalksVisitTheCellsNearestTheLine) {
    FakeLevel level(20, 20);
    const struct {
        MapPoint start;
        MapPoint end;
        Cells cells;
    } cases[] = {
        {{0, 0}, {2, 1}, {{0, 0}, {1, 1}, {2, 1}}},
        {{0, 1}, {2, 0}, {{0, 1}, {1, 1}, {2, 0}}},
        {{0, 1}, {4, 0}, {{0, 1}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {{0, 0}, {1, 2}, {{0, 0}, {1, 1}, {1, 2}}},
        {{1, 0}, {0, 2}, {{1, 0}, {1, 1}, {0, 2}}},
        {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{0, 0}, {0, 3}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
        {{3, 0}, {0, 0}, {{3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        // The reciprocal of the rounded slope 8/7 lies just below 0.875: (3, 4), not (4, 4).
        {{0, 0}, {7, 8}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}}},
        {{7, 8}, {0, 0}, {{7, 8}, {6, 7}, {5, 6}, {4, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}},
    };
    for (const auto& c : cases) {
        const Walk w = walk(c.start, c.end);
        EXPECT_EQ(describe(w.cells), describe(c.cells)) << describe({c.start, c.end});
        EXPECT_TRUE(w.result);
        EXPECT_EQ(w.stopCell, c.end);
        // The count is of steps, so the start cell is left out: three listed cells mean a count of
        // 2.
        EXPECT_EQ(w.cellCount, static_cast<int>(c.cells.size()) - 1);
    }
}

TEST_F(LineTracingTest, SinglePrecisionStepsAreFollowedWithoutFusedMultiplyAdd) {
    FakeLevel level(5, 15);
    const Walk w = walk({2, 0}, {0, 12});
    ASSERT_EQ(w.cells.size(), 13u);
    // After nine steps of -1/6 the exact x is 2 - 1.5 = 0.5, a tie that rounds up to 1. The float
    // nearest 1/6 is slightly too large, but nine times it rounds back to 1.5. A fused
    // multiply-add would skip that rounding, give slightly less than 0.5 and select (0, 9).
    EXPECT_EQ(w.cells[9], MapPoint(1, 9));
}

TEST_F(LineTracingTest, FreeWalkCountsItsStepsAndListsTheStopCellLast) {
    FakeLevel level(10, 10);
    const Walk w = walk({0, 0}, {7, 3});
    // The longer axis sets the number of steps: 7 across and 3 up take 7 steps, the diagonal ones
    // included.
    EXPECT_EQ(w.cellCount, 7);
    ASSERT_EQ(w.cells.size(), 8u);
    EXPECT_EQ(w.cells.back(), MapPoint(7, 3));
    EXPECT_TRUE(w.result);
}

// The wall cell itself is listed, counted and returned as the stop cell, so a caller wanting the
// last free cell has to step back by one.
TEST_F(LineTracingTest, WallStopsTheWalkAndIsReported) {
    FakeLevel level(10, 10);
    level.setWall({1, 0});
    Walk w = walk({0, 0}, {3, 0});
    EXPECT_EQ(w.cellCount, 1);
    EXPECT_EQ(describe(w.cells), describe({{0, 0}, {1, 0}}));
    EXPECT_EQ(w.stopCell, MapPoint(1, 0));
    EXPECT_FALSE(w.result);

    w = walk({0, 0}, {3, 0}, {.ignoreWalls = true});
    EXPECT_EQ(w.stopCell, MapPoint(3, 0));
    EXPECT_TRUE(w.result);

    level.setWall({3, 0});
    level.setWall({1, 0});
    // Ignoring walls lets the walk pass (1,0), but the result still depends on the stop cell:
    // ending on the wall at (3,0) gives false.
    w = walk({0, 0}, {3, 0}, {.ignoreWalls = true});
    EXPECT_EQ(w.stopCell, MapPoint(3, 0));
    EXPECT_FALSE(w.result);
}

TEST_F(LineTracingTest, OccupantsAreCollectedNearestFirstButNeverTheWalker) {
    FakeLevel level(10, 10);
    CountedObject walker, near, far, onWall;
    level.setOccupant({0, 0}, &walker);
    level.setOccupant({2, 0}, &near);
    level.setOccupant({4, 0}, &far);
    level.setOccupant({5, 0}, &onWall);
    level.setWall({5, 0});  // an occupied cell is no wall
    Walk w = walk({0, 0}, {6, 0});
    EXPECT_EQ(w.stopCell, MapPoint(6, 0));
    EXPECT_EQ(w.actors, (std::vector<engine::Ref*>{&near, &far, &onWall}));

    // The blocking actor is listed and its cell becomes the stop cell, yet the result is true,
    // because false is for a stop at a wall. The actor at (4,0) is not reached.
    w = walk({0, 0}, {4, 0}, {.stopAtBlocked = true});
    EXPECT_EQ(w.stopCell, MapPoint(2, 0));
    EXPECT_TRUE(w.result);
    EXPECT_EQ(w.actors, (std::vector<engine::Ref*>{&near}));

    // Stopping at the start is the one case where the walker's own occupant is listed.
    w = walk({0, 0}, {0, 0});
    EXPECT_EQ(w.cellCount, 0);
    EXPECT_EQ(describe(w.cells), describe({{0, 0}}));
    EXPECT_EQ(w.actors, (std::vector<engine::Ref*>{&walker}));
    EXPECT_TRUE(w.result);
    // Drained here while the four local objects still exist. The arrays from the walks refer to
    // them and would otherwise stay in the pool until TearDown, after the locals are gone.
    engine::AutoreleasePool::getInstance().drain();
}

TEST_F(LineTracingTest, StopAtBlockedStopsAtAChestButNotAtTheStart) {
    FakeLevel level(10, 10);
    level.setChest({0, 0});
    level.setChest({3, 0});
    const Walk w = walk({0, 0}, {6, 0}, {.stopAtBlocked = true});
    EXPECT_EQ(w.stopCell, MapPoint(3, 0));
    EXPECT_EQ(w.cellCount, 3);
    EXPECT_TRUE(w.result);
    // Without the flag the same chest at (3,0) does not hold up the walk.
    EXPECT_EQ(walk({0, 0}, {6, 0}).stopCell, MapPoint(6, 0));
}

// With pastEnd the end point gives a direction, not a limit: a walk aimed from (0,1) at (2,1) runs
// on to the wall at x 6.
TEST_F(LineTracingTest, PastEndWalksGoOnToAWallOrTheGridEdge) {
    FakeLevel level(8, 3);
    level.setWall({6, 1});
    Walk w = walk({0, 1}, {2, 1}, {.pastEnd = true});
    EXPECT_EQ(w.stopCell, MapPoint(6, 1));
    EXPECT_EQ(w.cellCount, 6);
    EXPECT_FALSE(w.result);

    // Off the grid is a wall that not even ignoring walls passes.
    w = walk({0, 1}, {2, 1}, {.ignoreWalls = true, .pastEnd = true});
    // The grid is 8 wide, so its last column is 7. The stop cell (8,1) lies outside it, and
    // callers must not use such a cell as an index.
    EXPECT_EQ(w.stopCell, MapPoint(8, 1));
    EXPECT_EQ(w.cellCount, 8);
    EXPECT_FALSE(w.result);
    w = walk({1, 0}, {2, 2}, {.ignoreWalls = true, .pastEnd = true});
    EXPECT_EQ(w.stopCell.y, 3);

    // Equal start and end give no direction to continue in, so the walk ends at its start with 0
    // steps instead of looking for an edge.
    w = walk({3, 1}, {3, 1}, {.ignoreWalls = true, .pastEnd = true});
    EXPECT_EQ(w.stopCell, MapPoint(3, 1));
    EXPECT_EQ(w.cellCount, 0);
    EXPECT_TRUE(w.result);
}

TEST_F(LineTracingTest, WalkWithoutLevelLogsAndFails) {
    engine::LogCapture capture;
    int count = -1;
    MapPoint stop;
    // No FakeLevel exists here. Failure still writes both outputs: the count goes from -1 to 0 and
    // the stop cell becomes the start.
    EXPECT_FALSE(traceLineBetweenPoints({1, 1}, {3, 3}, count, stop, nullptr, nullptr, false, false, false));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(stop, MapPoint(1, 1));
    EXPECT_EQ(capture.count("function:requireLevel line:"), 1);
}

// The run starts at (1,2), and (-1,-1) means that there is no cell to land on. With a wall at
// (4,2) and distance 4 to the right, (2,2) and (3,2) are free, so the actor lands on (3,2). An
// obstacle in the first cell leaves nowhere to land.
TEST_F(LineTracingTest, KnockbackLandsOnTheLastEnterableCellOfTheRun) {
    CountedObject actor;
    const struct {
        const char* what;
        std::vector<MapPoint> walls;
        std::vector<MapPoint> chests;
        std::vector<MapPoint> occupied;
        _VTLDirection direction;
        int distance;
        MapPoint expected;
    } cases[] = {
        {"wall in cell 3", {{4, 2}}, {}, {}, DirectionRight, 4, {3, 2}},
        {"all four free", {{6, 2}}, {}, {}, DirectionRight, 4, {5, 2}},
        {"chest in cell 1", {}, {{2, 2}}, {}, DirectionRight, 4, {-1, -1}},
        {"actor in cell 2", {}, {}, {{1, 4}}, DirectionUp, 3, {1, 3}},
        {"downward", {}, {}, {}, DirectionDown, 2, {1, 0}},
        {"distance 0", {}, {}, {}, DirectionRight, 0, {-1, -1}},
        {"no direction", {}, {}, {}, DirectionNone, 3, {-1, -1}},
        {"unwalled edge", {}, {}, {}, DirectionLeft, 5, {0, 2}},
    };
    for (const auto& c : cases) {
        FakeLevel level(8, 6);
        for (MapPoint wall : c.walls) {
            level.setWall(wall);
        }
        for (MapPoint chest : c.chests) {
            level.setChest(chest);
        }
        for (MapPoint cell : c.occupied) {
            level.setOccupant(cell, &actor);
        }
        // The moving actor occupies its own start cell, which must not count as an obstacle to the
        // run.
        level.setOccupant({1, 2}, &actor);
        EXPECT_EQ(knockbackLandingPoint({1, 2}, c.direction, VTLRange(c.distance, 0)), c.expected) << c.what;
    }
}

TEST_F(LineTracingTest, KnockbackRollsItsDistanceOnce) {
    FakeLevel level(30, 3);
    const long second = seed42DrawAfter(1);
    const MapPoint landing = knockbackLandingPoint({0, 1}, DirectionRight, VTLRange(2, 3));
    // A match with the second draw of the seeded sequence shows that the call used exactly one.
    // This has to come before the next seed42DrawAfter(), which sets the generator again.
    EXPECT_EQ(lrand48(), second);
    // VTLRange(2, 3) gives 2 plus a draw modulo 4, so 2 to 5 cells. Starting at x 0, the landing x
    // equals that distance.
    EXPECT_EQ(landing, MapPoint(2 + static_cast<int>(seed42DrawAfter(0) % 4), 1));

    const long first = seed42DrawAfter(0);
    knockbackLandingPoint({0, 1}, DirectionRight, VTLRange(3, 0));
    // A range with no spread uses no draw, so the next value is still the first of the sequence.
    EXPECT_EQ(lrand48(), first);
}

// Keeps the pool drain of the base fixture and gives the spawn tests a suite name of their own.
class SpawnSearchTest : public LineTracingTest {};

TEST_F(SpawnSearchTest, CandidateMustLieBeyondTheMinimumDistanceFromThePlayers) {
    const struct {
        int levelNum;
        int worldNum;
        int distance;
        bool accepted;
    } cases[] = {{2, 1, 4, false}, {2, 1, 5, true}, {1, 1, 8, false}, {1, 1, 9, true}, {1, 2, 5, true}};
    for (const auto& c : cases) {
        FakeLevel level(20, 20);
        level.setLevelAndWorld(c.levelNum, c.worldNum);
        level.setAveragedPlayer(MapPoint(0, 0));
        // Distance here is the sum of both axes: for 5 the candidate is (3,2). It must be greater
        // than the minimum, which is 8 for level 1 of world 1 and 4 in the other cases, so 8 fails
        // and 9 passes there.
        const MapPoint candidate(c.distance - 2, 2);
        level.addSpawnPoint(candidate);
        EXPECT_EQ(findValidSpawnPoint({}), c.accepted ? candidate : MapPoint(-1, -1))
            << c.levelNum << "-" << c.worldNum << " at " << c.distance;
    }
}

// Steps are those of a line walk, so (15,15) is 5 from (10,10) although the axes add up to 10. A
// wall between the two cancels the exclusion.
TEST_F(SpawnSearchTest, ListedCentresRuleOutCandidatesTheySeeFromFiveStepsOrFewer) {
    const struct {
        const char* what;
        MapPoint centre;
        bool wallBetween;
        bool accepted;
    } cases[] = {
        {"5 steps, clear", {10, 15}, false, false},
        {"6 steps, clear", {10, 16}, false, true},
        {"5 steps diagonally, clear", {15, 15}, false, false},
        {"3 steps behind a wall", {10, 13}, true, true},
    };
    for (const auto& c : cases) {
        FakeLevel level(20, 20);
        level.setAveragedPlayer(MapPoint(0, 0));
        level.addSpawnPoint({10, 10});
        if (c.wallBetween) {
            level.setWall({10, 12});
        }
        // The first centre, (0,19), is 10 steps away and rules nothing out, so a rejection shows
        // that later centres in the list are examined too.
        EXPECT_EQ(findValidSpawnPoint({{0, 19}, c.centre}), c.accepted ? MapPoint(10, 10) : MapPoint(-1, -1))
            << c.what;
    }
}

TEST_F(SpawnSearchTest, HundredRejectionsGiveNoCellAndUseAHundredSpawnPoints) {
    FakeLevel level(20, 20);
    level.setAveragedPlayer(MapPoint(10, 10));
    // 150 spawn points, all under chests, are more than the hundred tries, so the search ends by
    // its limit with 50 points unused.
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 10; ++y) {
            level.addSpawnPoint({x, y});
            level.setChest({x, y});
        }
    }
    EXPECT_EQ(findValidSpawnPoint({}), MapPoint(-1, -1));
    EXPECT_EQ(level.usedSpawnPoints().size(), 100u);
}

TEST_F(SpawnSearchTest, MissingSpawnPointsOrPlayersGiveNoCellAtOnce) {
    for (bool players : {false, true}) {
        FakeLevel level(20, 20);
        if (players) {
            level.setAveragedPlayer(MapPoint(0, 0));
        } else {
            level.addSpawnPoint({10, 10});
        }
        engine::LogCapture capture;
        const long first = seed42DrawAfter(0);
        EXPECT_EQ(findValidSpawnPoint({}), MapPoint(-1, -1));
        // The first draw is still waiting, so the search gave up before choosing a candidate.
        EXPECT_EQ(lrand48(), first);
        EXPECT_EQ(capture.count("function:findValidSpawnPoint line:"), 1);
        // The single-cell check fails without players, but with them it accepts (10,10) even
        // though that cell was not added as a spawn point.
        EXPECT_EQ(isValidSpawnPoint({10, 10}, 0), players);
    }
}

}  // namespace

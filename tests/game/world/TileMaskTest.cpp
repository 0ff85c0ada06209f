/*
 * Pins down the offsets of the shared tile masks and the lookups that must agree with them. A mask
 * answers in three ways: through its list, for a map offset, and for a row and column of a 13 by
 * 13 grid whose origin is at (6, 6). One table of factories and counts drives the general checks,
 * while single cells settle which way the lopsided shapes point. The name test then ties strings
 * to the very objects the factories return.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "svn/world/TileMask.h"

namespace {

// One shape to check. The count includes the origin when includesOrigin is set, so Cross has 4
// offsets and Plus, the same shape with its middle, has 5.
struct MaskCase {
    const char* name;
    // A function pointer, so a mask is asked for while the test runs and not while the table is
    // set up.
    TileMask* (*factory)();
    int offsets;
    bool includesOrigin;
};

// Several entries differ only by the origin, such as Ranged with 36 and RangedWithOrigin with 37.
// Camera's 169 is the full grid of 13 by 13, and BossFov's 168 is that count less one.
const MaskCase kMasks[] = {
    {"Cross", &TileMask::createCrossTileMask, 4, false},
    {"Plus", &TileMask::createPlusTileMask, 5, true},
    {"3x3", &TileMask::createThreeByThreeTileMask, 9, true},
    {"4x4", &TileMask::createFourByFourTileMask, 16, true},
    {"Ranged", &TileMask::createRangedTileMask, 36, false},
    {"RangedWithOrigin", &TileMask::createRangedTileMaskWithOrigin, 37, true},
    {"Fog", &TileMask::createFogTileMask, 37, true},
    {"FogLos", &TileMask::createFogLoSTileMask, 16, false},
    {"AssassinTeleport", &TileMask::createAssassinTeleportTileMask, 28, false},
    {"Diamond", &TileMask::createDiamondTileMask, 24, false},
    {"RangedCross", &TileMask::createRangedCrossTileMask, 12, false},
    {"RangedCrossWithOrigin", &TileMask::createRangedCrossTileMaskWithOrigin, 13, true},
    {"StraightLine", &TileMask::createStraightLineTileMask, 12, false},
    {"TwoLongCross", &TileMask::createTwoLongCrossTileMask, 8, false},
    {"Knight", &TileMask::createKnighTileMask, 8, false},
    {"SatanSwipe", &TileMask::createSatanSwipeTileMask, 6, false},
    {"UnholyFires", &TileMask::createUnholyFiresTileMask, 40, false},
    {"FoV", &TileMask::createFieldOfVisionTileMask, 136, false},
    {"BossFov", &TileMask::createBossFieldOfVisionTileMask, 168, false},
    {"Camera", &TileMask::createCameraFieldOfVisionTileMask, 169, true},
    {"ChallengeAssassinTeleport", &TileMask::createChallengeAssassinTeleportTileMask, 164, false},
};

// A plain search of the list, used as the yardstick for the mask's own containment test.
bool listHolds(const TileMask* mask, MapPoint offset) {
    const std::vector<MapPoint>& offsets = mask->getContainedOffsets();
    return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
}

TEST(TileMaskTest, EveryShapeHasItsCountAndContainmentAgreesWithItsList) {
    for (const MaskCase& c : kMasks) {
        SCOPED_TRACE(c.name);
        const TileMask* mask = c.factory();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getNumContainedOffsets(), c.offsets);
        EXPECT_EQ(mask->getContainedOffsets().size(), static_cast<std::size_t>(c.offsets));
        EXPECT_EQ(mask->doesTileMaskContainOffset(MapPoint(0, 0)), c.includesOrigin);
        // No shape reaches 7 in x, though Camera does reach 7 in y.
        EXPECT_FALSE(mask->doesTileMaskContainOffset(MapPoint(7, 0)));
        // The range goes past the grid on every side, so offsets that no mask can hold are
        // compared too.
        for (int x = -8; x <= 8; ++x) {
            for (int y = -8; y <= 8; ++y) {
                EXPECT_EQ(mask->doesTileMaskContainOffset(MapPoint(x, y)), listHolds(mask, MapPoint(x, y)))
                    << "(" << x << ", " << y << ")";
            }
        }
        // The list runs by falling y, and by falling x within a row.
        const std::vector<MapPoint>& offsets = mask->getContainedOffsets();
        EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end(), [](MapPoint a, MapPoint b) {
            return a.y != b.y ? a.y > b.y : a.x > b.x;
        }));
    }
}

TEST(TileMaskTest, ShapesAreTheirDrawingsMirroredOnTheMap) {
    // Shows the order in small: the row with y 1 comes first, and in the row with y 0 the cell at
    // x 1 comes before the one at x -1.
    const std::vector<MapPoint> cross{{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
    EXPECT_EQ(TileMask::createCrossTileMask()->getContainedOffsets(), cross);

    const std::vector<MapPoint>& ranged = TileMask::createRangedTileMask()->getContainedOffsets();
    // The top row is y 3 and starts at its largest x, 1; the list ends at the mirrored cell.
    EXPECT_EQ(ranged.front(), MapPoint(1, 3));
    EXPECT_EQ(ranged.back(), MapPoint(-1, -3));

    // An even-sided square has no middle cell: the 4x4 shape runs from -2 to 1 on both axes, so
    // (1, 1) is inside and (2, 2) is not. The fires reach down to y -6 but not up to y 1. The
    // swipe holds (1, 3) but not (3, 1), which would tell if x and y were swapped.
    const struct {
        TileMask* mask;
        MapPoint offset;
        bool inside;
    } cases[] = {
        {TileMask::createFourByFourTileMask(), {-2, -2}, true},
        {TileMask::createFourByFourTileMask(), {1, 1}, true},
        {TileMask::createFourByFourTileMask(), {2, 2}, false},
        {TileMask::createFourByFourTileMask(), {-1, 2}, false},
        {TileMask::createUnholyFiresTileMask(), {3, -1}, true},
        {TileMask::createUnholyFiresTileMask(), {0, -6}, true},
        {TileMask::createUnholyFiresTileMask(), {3, -2}, false},
        {TileMask::createUnholyFiresTileMask(), {0, 1}, false},
        {TileMask::createSatanSwipeTileMask(), {1, 3}, true},
        {TileMask::createSatanSwipeTileMask(), {-1, -3}, true},
        {TileMask::createSatanSwipeTileMask(), {3, 1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mask->doesTileMaskContainOffset(c.offset), c.inside) << c.offset.x << "," << c.offset.y;
    }

    const std::vector<MapPoint>& camera =
        TileMask::createCameraFieldOfVisionTileMask()->getContainedOffsets();
    // Rows 7 down to -5 make 13, so the camera's view is centred one cell above the origin.
    EXPECT_EQ(camera.front().y, 7);
    EXPECT_EQ(camera.back().y, -5);
}

TEST(TileMaskTest, GridLookupsStayInsideTheGrid) {
    const TileMask* plus = TileMask::createPlusTileMask();
    // Row 6, column 6 is the origin, which Plus holds and Cross leaves out.
    EXPECT_TRUE(plus->doesTileMaskContainOffset(6, 6));
    EXPECT_FALSE(TileMask::createCrossTileMask()->doesTileMaskContainOffset(6, 6));
    // Each pair has one index just outside 0 to 12. A mask that is full but for its middle is used
    // because a lookup that ran into the next row would find a set cell: row 6, column 13 would
    // land on row 7, column 0.
    for (const auto& [row, column] : {std::pair{-1, 6}, {6, 13}, {13, 0}, {0, -1}}) {
        EXPECT_FALSE(TileMask::createBossFieldOfVisionTileMask()->doesTileMaskContainOffset(row, column));
    }
    // Extreme values must not wrap round into the grid when the offset is turned into a row and
    // column.
    EXPECT_FALSE(plus->doesTileMaskContainOffset(MapPoint(INT32_MIN, INT32_MAX)));
}

TEST(TileMaskTest, NamesFindTheSharedMasksExactly) {
    const struct {
        const char* name;
        TileMask* (*factory)();
    } names[] = {
        {"Cross", &TileMask::createCrossTileMask},
        {"Plus", &TileMask::createPlusTileMask},
        {"Ranged", &TileMask::createRangedTileMask},
        {"3x3", &TileMask::createThreeByThreeTileMask},
        {"4x4", &TileMask::createFourByFourTileMask},
        {"FoV", &TileMask::createFieldOfVisionTileMask},
        {"Fog", &TileMask::createFogTileMask},
        {"FogLos", &TileMask::createFogLoSTileMask},
        {"BossFov", &TileMask::createBossFieldOfVisionTileMask},
        {"SatanSwipe", &TileMask::createSatanSwipeTileMask},
        {"UnholyFires", &TileMask::createUnholyFiresTileMask},
        {"RangedCross", &TileMask::createRangedCrossTileMask},
        {"TwoLongCross", &TileMask::createTwoLongCrossTileMask},
        {"StraightLine", &TileMask::createStraightLineTileMask},
        {"Diamond", &TileMask::createDiamondTileMask},
        {"AssassinTeleport", &TileMask::createAssassinTeleportTileMask},
        {"Knight", &TileMask::createKnighTileMask},
    };
    // Pointers are compared, so a name must give the same shared mask as its factory and not an
    // equal copy.
    for (const auto& entry : names) {
        EXPECT_EQ(TileMask::tileMaskForString(entry.name), entry.factory()) << entry.name;
    }
    // The second name lives in a temporary string, so the lookup has to go by content and not by
    // address.
    EXPECT_EQ(TileMask::tileMaskForString("Ranged"), TileMask::tileMaskForString(std::string("Ranged")));
    // Case and trailing spaces count. Camera and RangedWithOrigin have factories, but no name
    // leads to them.
    for (const char* unknown : {"cross", "", "Ranged ", "Camera", "RangedWithOrigin"}) {
        EXPECT_EQ(TileMask::tileMaskForString(unknown), nullptr) << '"' << unknown << '"';
    }
}

}  // namespace

/*
 * Draws shapes as text rows, turns each into a grid and the grid into a mask that answers by
 * offset list or by lookup. Each factory builds its mask on the first call, keeps it in a
 * function-local static and returns the same pointer from then on, which callers share and do not
 * own. initWithMask fills the lookup table and the offset list from the same test, so the two
 * agree. tileMaskForString picks a factory by name.
 */
#include "svn/world/TileMask.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/base/Log.h"

namespace {

constexpr int kOutside = 0;
constexpr int kInside = 1;
constexpr int kOrigin = 2;

// One drawn row of a shape: its grid row and its 13 cells, "." outside, "X" inside, "O" the origin.
using DrawnRow = std::pair<int, const char*>;

// Rows not listed stay zero, which is outside. A row number has to be 0 to 12 and its text at
// least 13 characters long, since neither is checked; a character other than X and O counts as
// outside.
TileMask::Grid gridFromRows(std::initializer_list<DrawnRow> rows) {
    TileMask::Grid grid{};
    for (const DrawnRow& row : rows) {
        for (int column = 0; column < TileMask::kGridSide; ++column) {
            const char cell = row.second[column];
            grid[row.first][column] = cell == 'X' ? kInside : (cell == 'O' ? kOrigin : kOutside);
        }
    }
    return grid;
}

// Every row of the grid the same, except the origin's row.
TileMask::Grid fullGrid(int originRow) {
    TileMask::Grid grid{};
    for (auto& row : grid) {
        row.fill(kInside);
    }
    // Set after the fill, which would overwrite it. The column is 13 / 2 = 6, the middle one.
    grid[originRow][TileMask::kGridSide / 2] = kOrigin;
    return grid;
}

// One grid serves two masks: without its origin it gives four offsets, with it five.
const TileMask::Grid& crossGrid() {
    static const TileMask::Grid grid =
        gridFromRows({{5, "......X......"}, {6, ".....XOX....."}, {7, "......X......"}});
    return grid;
}

// Rows of 3, 5, 7, 7, 7, 5 and 3 cells make a rounded disc of 37, or 36 when the origin is left
// out.
const TileMask::Grid& rangedGrid() {
    static const TileMask::Grid grid = gridFromRows({{3, ".....XXX....."},
                                                     {4, "....XXXXX...."},
                                                     {5, "...XXXXXXX..."},
                                                     {6, "...XXXOXXX..."},
                                                     {7, "...XXXXXXX..."},
                                                     {8, "....XXXXX...."},
                                                     {9, ".....XXX....."}});
    return grid;
}

const TileMask::Grid& rangedCrossGrid() {
    static const TileMask::Grid grid = gridFromRows({{3, "......X......"},
                                                     {4, "......X......"},
                                                     {5, "......X......"},
                                                     {6, "...XXXOXXX..."},
                                                     {7, "......X......"},
                                                     {8, "......X......"},
                                                     {9, "......X......"}});
    return grid;
}

}  // namespace

// Two passes are needed: offsets are measured from the origin, which has to be known before the
// first cell is turned into one. A second call replaces the earlier shape, as the list is cleared
// and each cell of the table is written again.
void TileMask::initWithMask(const Grid& grid, bool includesOrigin) {
    includesOrigin_ = includesOrigin;
    bool originFound = false;
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            if (grid[row][column] == kOrigin) {
                originRow_ = row;
                originColumn_ = column;
                originFound = true;
            }
        }
    }
    // Every shape is drawn with its origin; one without is taken round the centre.
    VTL_ASSERT(originFound);
    offsets_.clear();
    for (int row = 0; row < kGridSide; ++row) {
        for (int column = 0; column < kGridSide; ++column) {
            const int cell = grid[row][column];
            inside_[row][column] = cell == kInside || (cell == kOrigin && includesOrigin_);
            if (inside_[row][column]) {
                // For the cross, row 5, column 6 gives (0, 1), then row 6 gives (1, 0) and (-1,
                // 0), and row 7 gives (0, -1).
                offsets_.emplace_back(originColumn_ - column, originRow_ - row);
            }
        }
    }
}

bool TileMask::doesTileMaskContainOffset(MapPoint offset) const {
    // Widened, so that offsets far beyond the grid cannot overflow on the way; one unsigned comparison
    // per axis also catches the negative side.
    const auto row = static_cast<std::uint64_t>(std::int64_t{originRow_} - offset.y);
    // The inverse of the step that made the offsets: with the origin at (6, 6), offset (1, 0)
    // looks up column 5 of row 6, while (0, 7) gives row -1, which turns into a huge unsigned
    // number and fails the test.
    const auto column = static_cast<std::uint64_t>(std::int64_t{originColumn_} - offset.x);
    return row < kGridSide && column < kGridSide && inside_[row][column];
}

bool TileMask::doesTileMaskContainOffset(int row, int column) const {
    if (row < 0 || row >= kGridSide || column < 0 || column >= kGridSide) {
        return false;
    }
    return inside_[row][column];
}

engine::RefPtr<TileMask> TileMask::makeMask(const Grid& grid, bool includesOrigin) {
    engine::RefPtr<TileMask> mask(new TileMask());
    // A new object starts with one reference and the pointer adds its own; giving up the first
    // leaves the returned pointer as the only owner.
    mask->release();
    mask->initWithMask(grid, includesOrigin);
    return mask;
}

TileMask* TileMask::createCrossTileMask() {
    static const engine::RefPtr<TileMask> mask = makeMask(crossGrid(), false);
    return mask.get();
}

TileMask* TileMask::createPlusTileMask() {
    static const engine::RefPtr<TileMask> mask = makeMask(crossGrid(), true);
    return mask.get();
}

TileMask* TileMask::createThreeByThreeTileMask() {
    static const engine::RefPtr<TileMask> mask =
        makeMask(gridFromRows({{5, ".....XXX....."}, {6, ".....XOX....."}, {7, ".....XXX....."}}), true);
    return mask.get();
}

TileMask* TileMask::createFourByFourTileMask() {
    // An even side has no middle cell, so the block leans: columns and rows 5 to 8 around origin 6
    // give offsets from 1 down to -2 on both axes, 16 in all.
    static const engine::RefPtr<TileMask> mask = makeMask(
        gridFromRows(
            {{5, ".....XXXX...."}, {6, ".....XOXX...."}, {7, ".....XXXX...."}, {8, ".....XXXX...."}}),
        true);
    return mask.get();
}

TileMask* TileMask::createRangedTileMask() {
    static const engine::RefPtr<TileMask> mask = makeMask(rangedGrid(), false);
    return mask.get();
}

TileMask* TileMask::createRangedTileMaskWithOrigin() {
    static const engine::RefPtr<TileMask> mask = makeMask(rangedGrid(), true);
    return mask.get();
}

TileMask* TileMask::createFogTileMask() {
    // The same cells as createRangedTileMaskWithOrigin, but a separate object, so the two pointers
    // differ.
    static const engine::RefPtr<TileMask> mask = makeMask(rangedGrid(), true);
    return mask.get();
}

TileMask* TileMask::createFogLoSTileMask() {
    // Only the rim of the ranged disc: 16 cells, with everything between rim and origin left out.
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{3, ".....XXX....."},
                                                                        {4, "....X...X...."},
                                                                        {5, "...X.....X..."},
                                                                        {6, "...X..O..X..."},
                                                                        {7, "...X.....X..."},
                                                                        {8, "....X...X...."},
                                                                        {9, ".....XXX....."}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createAssassinTeleportTileMask() {
    // The ranged disc with its middle 3 x 3 block cut out: 37 - 9 = 28 cells, so no offset is next
    // to the origin, not even diagonally.
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{3, ".....XXX....."},
                                                                        {4, "....XXXXX...."},
                                                                        {5, "...XX...XX..."},
                                                                        {6, "...XX.O.XX..."},
                                                                        {7, "...XX...XX..."},
                                                                        {8, "....XXXXX...."},
                                                                        {9, ".....XXX....."}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createDiamondTileMask() {
    // Cells whose column and row distances add up to 3 or less, 24 without the origin; offset (2,
    // 1) is in, (2, 2) is out.
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{3, "......X......"},
                                                                        {4, ".....XXX....."},
                                                                        {5, "....XXXXX...."},
                                                                        {6, "...XXXOXXX..."},
                                                                        {7, "....XXXXX...."},
                                                                        {8, ".....XXX....."},
                                                                        {9, "......X......"}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createRangedCrossTileMask() {
    static const engine::RefPtr<TileMask> mask = makeMask(rangedCrossGrid(), false);
    return mask.get();
}

TileMask* TileMask::createRangedCrossTileMaskWithOrigin() {
    static const engine::RefPtr<TileMask> mask = makeMask(rangedCrossGrid(), true);
    return mask.get();
}

TileMask* TileMask::createStraightLineTileMask() {
    // The same cells as createRangedCrossTileMask, kept as a mask of its own: four arms, not one
    // line.
    static const engine::RefPtr<TileMask> mask = makeMask(rangedCrossGrid(), false);
    return mask.get();
}

TileMask* TileMask::createTwoLongCrossTileMask() {
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{4, "......X......"},
                                                                        {5, "......X......"},
                                                                        {6, "....XXOXX...."},
                                                                        {7, "......X......"},
                                                                        {8, "......X......"}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createKnighTileMask() {
    // The eight moves of a chess knight: one step along one axis and two along the other.
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{4, ".....X.X....."},
                                                                        {5, "....X...X...."},
                                                                        {6, "......O......"},
                                                                        {7, "....X...X...."},
                                                                        {8, ".....X.X....."}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createSatanSwipeTileMask() {
    // Two separate bars of three cells, three rows above and three rows below the origin, so y is
    // 3 or -3 and x runs from -1 to 1.
    static const engine::RefPtr<TileMask> mask =
        makeMask(gridFromRows({{3, ".....XXX....."}, {6, "......O......"}, {9, ".....XXX....."}}), false);
    return mask.get();
}

TileMask* TileMask::createUnholyFiresTileMask() {
    // The origin sits in row 4 here, not in the middle: y is negative throughout, from -1 in row 5
    // to -6 in row 10, so the shape reaches to one side only. Row 6 is two cells narrower than the
    // others.
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{4, "......O......"},
                                                                        {5, "...XXXXXXX..."},
                                                                        {6, "....XXXXX...."},
                                                                        {7, "...XXXXXXX..."},
                                                                        {8, "...XXXXXXX..."},
                                                                        {9, "...XXXXXXX..."},
                                                                        {10, "...XXXXXXX..."}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createFieldOfVisionTileMask() {
    // A disc that reaches six cells along each axis and touches all four edges of the grid, with
    // the corners cut off: 136 offsets.
    static const engine::RefPtr<TileMask> mask = makeMask(gridFromRows({{0, "....XXXXX...."},
                                                                        {1, "..XXXXXXXXX.."},
                                                                        {2, ".XXXXXXXXXXX."},
                                                                        {3, ".XXXXXXXXXXX."},
                                                                        {4, "XXXXXXXXXXXXX"},
                                                                        {5, "XXXXXXXXXXXXX"},
                                                                        {6, "XXXXXXOXXXXXX"},
                                                                        {7, "XXXXXXXXXXXXX"},
                                                                        {8, "XXXXXXXXXXXXX"},
                                                                        {9, ".XXXXXXXXXXX."},
                                                                        {10, ".XXXXXXXXXXX."},
                                                                        {11, "..XXXXXXXXX.."},
                                                                        {12, "....XXXXX...."}}),
                                                          false);
    return mask.get();
}

TileMask* TileMask::createBossFieldOfVisionTileMask() {
    // The whole grid less the origin: 13 x 13 - 1 = 168 offsets, corners included.
    static const engine::RefPtr<TileMask> mask = makeMask(fullGrid(6), false);
    return mask.get();
}

TileMask* TileMask::createCameraFieldOfVisionTileMask() {
    // With the origin in row 7 the square is off centre: y runs from 7 down to -5, x from 6 to -6,
    // 169 offsets.
    static const engine::RefPtr<TileMask> mask = makeMask(fullGrid(7), true);
    return mask.get();
}

TileMask* TileMask::createChallengeAssassinTeleportTileMask() {
    static const engine::RefPtr<TileMask> mask = makeMask(
        [] {
            // Starts from the full square and clears the four cells sharing an edge with the
            // origin; the diagonal neighbours stay, leaving 169 - 5 = 164. The lambda runs once,
            // when the static is first set.
            TileMask::Grid grid = fullGrid(6);
            grid[5][6] = kOutside;
            grid[7][6] = kOutside;
            grid[6][5] = kOutside;
            grid[6][7] = kOutside;
            return grid;
        }(),
        false);
    return mask.get();
}

TileMask* TileMask::tileMaskForString(std::string_view name) {
    // Holds functions, not masks, so a lookup builds just the shape asked for. Four factories have
    // no name here, the camera's among them, and have to be called directly.
    static const std::pair<std::string_view, TileMask* (*)()> names[] = {
        {"Cross", &createCrossTileMask},
        {"Plus", &createPlusTileMask},
        {"Ranged", &createRangedTileMask},
        {"3x3", &createThreeByThreeTileMask},
        {"4x4", &createFourByFourTileMask},
        {"FoV", &createFieldOfVisionTileMask},
        {"Fog", &createFogTileMask},
        {"FogLos", &createFogLoSTileMask},
        {"BossFov", &createBossFieldOfVisionTileMask},
        {"SatanSwipe", &createSatanSwipeTileMask},
        {"UnholyFires", &createUnholyFiresTileMask},
        {"RangedCross", &createRangedCrossTileMask},
        {"TwoLongCross", &createTwoLongCrossTileMask},
        {"StraightLine", &createStraightLineTileMask},
        {"Diamond", &createDiamondTileMask},
        {"AssassinTeleport", &createAssassinTeleportTileMask},
        {"Knight", &createKnighTileMask},
    };
    for (const auto& [maskName, factory] : names) {
        if (name == maskName) {
            return factory();
        }
    }
    return nullptr;
}

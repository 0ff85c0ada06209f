#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "svn/core/MapPoint.h"

// A named shape of cells around an origin cell, drawn on a 13 x 13 grid and turned once into a list of
// offsets that users add to an actor's cell. Grid row 0 is the top row as drawn and column 0 the
// leftmost; a cell in row r and column c is the offset (origin column - c, origin row - r), so on the map
// every shape is its drawing mirrored left to right. The offsets run row by row from the top, each row
// from the left.
//
// The shared masks are built on first use and live for the whole process; they hold no per-use state,
// and both questions (the offsets, containment) are answered without allocating.
class TileMask : public engine::Ref {
public:
    static constexpr int kGridSide = 13;
    // 0 outside, 1 inside, 2 the origin cell.
    using Grid = std::array<std::array<int, kGridSide>, kGridSide>;

    // Builds the mask from a grid. The origin is the cell holding 2 (the last one, should a grid hold
    // several); it counts as inside only when `includesOrigin` is set.
    void initWithMask(const Grid& grid, bool includesOrigin);

    int getNumContainedOffsets() const { return static_cast<int>(offsets_.size()); }
    const std::vector<MapPoint>& getContainedOffsets() const { return offsets_; }
    bool getIncludesOrigin() const { return includesOrigin_; }

    // Whether the offset is one of the mask's offsets: a single grid lookup.
    bool doesTileMaskContainOffset(MapPoint offset) const;
    // Whether the grid cell in this row and column is inside; false off the grid.
    bool doesTileMaskContainOffset(int row, int column) const;

    static TileMask* createCrossTileMask();
    static TileMask* createPlusTileMask();
    static TileMask* createThreeByThreeTileMask();
    static TileMask* createFourByFourTileMask();
    static TileMask* createRangedTileMask();
    static TileMask* createRangedTileMaskWithOrigin();
    static TileMask* createFogTileMask();
    static TileMask* createFogLoSTileMask();
    static TileMask* createAssassinTeleportTileMask();
    static TileMask* createDiamondTileMask();
    static TileMask* createRangedCrossTileMask();
    static TileMask* createRangedCrossTileMaskWithOrigin();
    static TileMask* createStraightLineTileMask();
    static TileMask* createTwoLongCrossTileMask();
    static TileMask* createKnighTileMask();
    static TileMask* createSatanSwipeTileMask();
    static TileMask* createUnholyFiresTileMask();
    static TileMask* createFieldOfVisionTileMask();
    static TileMask* createBossFieldOfVisionTileMask();
    static TileMask* createCameraFieldOfVisionTileMask();
    static TileMask* createChallengeAssassinTeleportTileMask();

    // The shared mask of an exact, case-sensitive name ("Cross", "Plus", "Ranged", "3x3", "4x4", "FoV",
    // "Fog", "FogLos", "BossFov", "SatanSwipe", "UnholyFires", "RangedCross", "TwoLongCross",
    // "StraightLine", "Diamond", "AssassinTeleport", "Knight"); none for any other name.
    static TileMask* tileMaskForString(std::string_view name);

private:
    TileMask() = default;
    // A new mask built from the grid, held by the returned reference alone.
    static engine::RefPtr<TileMask> makeMask(const Grid& grid, bool includesOrigin);

    // Whether each grid cell counts as inside: its 1s, and its origin when that is included.
    std::array<std::array<bool, kGridSide>, kGridSide> inside_{};
    int originRow_ = kGridSide / 2;
    int originColumn_ = kGridSide / 2;
    bool includesOrigin_ = false;
    std::vector<MapPoint> offsets_;
};

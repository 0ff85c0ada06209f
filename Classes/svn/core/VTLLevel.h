#pragma once

#include <optional>

#include "svn/core/MapPoint.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// What a cell of the level holds, as the grid queries see it. Sixteen bytes, so that it comes back in
// registers: line walks ask for one per cell.
struct VTLCell {
    // The actor standing on the cell, or null.
    engine::Ref* occupant = nullptr;
    bool onGrid = false;
    bool traversable = false;
    // Traversable, without occupant and without a treasure chest.
    bool enterable = false;
};

// The few queries that core asks of the current level. The level installs itself as current while it
// lives and clears itself when it is torn down.
class VTLLevel {
public:
    virtual ~VTLLevel() = default;

    // The current level, or null when none is built.
    static VTLLevel* getCurrentLevel();
    static void setCurrentLevel(VTLLevel* level);

    int getGridWidth() const { return gridWidth_; }
    int getGridHeight() const { return gridHeight_; }
    bool isOnGrid(MapPoint cell) const {
        return cell.x >= 0 && cell.y >= 0 && cell.x < gridWidth_ && cell.y < gridHeight_;
    }
    // A cell off the grid is a wall that nothing passes: not traversable, no occupant, not enterable.
    VTLCell cellAt(MapPoint cell) const {
        if (!isOnGrid(cell)) {
            return VTLCell{};
        }
        VTLCell tile = cellOnGrid(cell);
        tile.onGrid = true;
        return tile;
    }

    // The mean cell of the players present, truncated toward zero; none without players.
    virtual std::optional<MapPoint> getAveragedPlayerMapPoint() const = 0;
    virtual bool hasSpawnPoint() const = 0;
    // Takes a random available spawn point (refilling from the used ones when none is left), moves it
    // to the used ones and gives a copy. Only called while `hasSpawnPoint` holds.
    virtual MapPoint randomSpawnPoint() = 0;
    // 1 to 4 within the world; 4 is the boss level.
    virtual int getLevelNum() const = 0;
    // 1 to 3.
    virtual int getWorldNum() const = 0;
    // The node that timed script steps run on; they end with it.
    virtual engine::Node* getLevelNode() = 0;

protected:
    // The level calls this once its tile table is built; every cell outside it is off the grid.
    void setGridSize(int width, int height) {
        gridWidth_ = width;
        gridHeight_ = height;
    }
    // The tile of a cell known to lie on the grid; `onGrid` of the answer is ignored.
    virtual VTLCell cellOnGrid(MapPoint cell) const = 0;

private:
    int gridWidth_ = 0;
    int gridHeight_ = 0;
};

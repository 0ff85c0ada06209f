/*
 * Stands in for the game's level in tests by answering the questions of VTLLevel from plain
 * members that the test fills through setters. Cells lie row by row in one vector, and
 * cellOnGrid() turns a stored tile into the VTLCell the base class works with. Spawn points move
 * between two lists as they are drawn.
 */
#pragma once

#include <optional>
#include <ostream>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "svn/core/Random.h"
#include "svn/core/VTLLevel.h"

// A small grid for the level queries: every cell floor unless made a wall or a chest, occupants set by
// hand, players given as one averaged cell, and spawn points kept like the real level keeps them.
// It installs itself as the current level for its lifetime.
class FakeLevel : public VTLLevel {
public:
    FakeLevel(int width, int height) : width_(width), tiles_(width * height) {
        setGridSize(width, height);
        VTLLevel::setCurrentLevel(this);
    }
    ~FakeLevel() override {
        // A test may have cleared the current level or installed another one since, and that
        // choice must be left alone.
        if (VTLLevel::getCurrentLevel() == this) {
            VTLLevel::setCurrentLevel(nullptr);
        }
    }
    // The current-level pointer refers to this very object, so a copy would not be the installed
    // level.
    FakeLevel(const FakeLevel&) = delete;
    FakeLevel& operator=(const FakeLevel&) = delete;

    void setWall(MapPoint cell) { tile(cell).traversable = false; }
    void setChest(MapPoint cell) { tile(cell).chest = true; }
    // Not owned: the test keeps the occupant alive.
    void setOccupant(MapPoint cell, engine::Ref* occupant) { tile(cell).occupant = occupant; }
    void setAveragedPlayer(std::optional<MapPoint> cell) { players_ = cell; }
    void addSpawnPoint(MapPoint cell) { available_.push_back(cell); }
    void setLevelAndWorld(int levelNum, int worldNum) {
        levelNum_ = levelNum;
        worldNum_ = worldNum;
    }
    void setNode(engine::Node* node) { node_ = node; }
    const std::vector<MapPoint>& usedSpawnPoints() const { return used_; }

    std::optional<MapPoint> getAveragedPlayerMapPoint() const override { return players_; }
    // Used points count too, because randomSpawnPoint() brings them back.
    bool hasSpawnPoint() const override { return !available_.empty() || !used_.empty(); }
    MapPoint randomSpawnPoint() override {
        // No point repeats until all have been drawn: with three points the fourth draw swaps the
        // used list back in. With no points at all the range would be 0 to -1, so ask
        // hasSpawnPoint() first.
        if (available_.empty()) {
            available_.swap(used_);
        }
        const int index = randomInt(0, static_cast<int>(available_.size()) - 1);
        const MapPoint point = available_[index];
        available_.erase(available_.begin() + index);
        used_.push_back(point);
        return point;
    }
    int getLevelNum() const override { return levelNum_; }
    int getWorldNum() const override { return worldNum_; }
    engine::Node* getLevelNode() override { return node_.get(); }

protected:
    VTLCell cellOnGrid(MapPoint cell) const override {
        const Tile& t = tiles_[cell.y * width_ + cell.x];
        VTLCell answer;
        answer.traversable = t.traversable;
        answer.occupant = t.occupant;
        // A chest or an occupant blocks entering but leaves the cell traversable; a wall clears
        // both.
        answer.enterable = t.traversable && t.occupant == nullptr && !t.chest;
        return answer;
    }

private:
    struct Tile {
        bool traversable = true;
        bool chest = false;
        engine::Ref* occupant = nullptr;
    };

    // With a width of 4, cell (1, 2) is index 9. The cell must lie on the grid, as nothing here
    // checks it.
    Tile& tile(MapPoint cell) { return tiles_[cell.y * width_ + cell.x]; }

    int width_;
    std::vector<Tile> tiles_;
    std::optional<MapPoint> players_;
    std::vector<MapPoint> available_;
    std::vector<MapPoint> used_;
    int levelNum_ = 2;
    int worldNum_ = 1;
    engine::RefPtr<engine::Node> node_;
};

// GoogleTest finds this by argument type and prints cells as "(3, 2)" in failures; inline lets
// several test sources include the header.
inline void PrintTo(const MapPoint& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

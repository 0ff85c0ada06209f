#pragma once

#include <optional>

#include "svn/core/VTLLevel.h"

class VTLMap;

// The queries core asks of the current level, answered by the shared map. The map owns one and
// installs it as core's current level while it is the shared map.
class VTLMapLevel : public VTLLevel {
public:
    explicit VTLMapLevel(VTLMap& map) : map_(map) {}
    VTLMapLevel(const VTLMapLevel&) = delete;
    VTLMapLevel& operator=(const VTLMapLevel&) = delete;

    // Follows the map's grid, so that every cell outside it is off the grid for core too.
    void setGrid(int width, int height) { setGridSize(width, height); }

    // None without players.
    std::optional<MapPoint> getAveragedPlayerMapPoint() const override;
    bool hasSpawnPoint() const override;
    MapPoint randomSpawnPoint() override;
    int getLevelNum() const override;
    int getWorldNum() const override;
    engine::Node* getLevelNode() override;

protected:
    VTLCell cellOnGrid(MapPoint cell) const override;

private:
    VTLMap& map_;
};

/*
 * Adapts the shared map to the level interface that core queries: calls go straight to the map,
 * and a cell query condenses one tile into a small answer.
 */
#include "svn/world/VTLMapLevel.h"

#include "svn/world/VTLMap.h"

std::optional<MapPoint> VTLMapLevel::getAveragedPlayerMapPoint() const {
    if (!map_.hasPlayers()) {
        return std::nullopt;
    }
    return map_.getAveragedPlayerMapPoint();
}

bool VTLMapLevel::hasSpawnPoint() const {
    return map_.hasSpawnPoint();
}

MapPoint VTLMapLevel::randomSpawnPoint() {
    return map_.randomSpawnPoint();
}

int VTLMapLevel::getLevelNum() const {
    return map_.getLevelNum();
}

int VTLMapLevel::getWorldNum() const {
    return map_.getWorldNum();
}

engine::Node* VTLMapLevel::getLevelNode() {
    return &map_;
}

VTLCell VTLMapLevel::cellOnGrid(MapPoint cell) const {
    const VTLTile& tile = map_.tileOnGrid(cell);
    VTLCell answer;
    answer.occupant = tile.getActor();
    // The two flags can differ: a walkable tile with a chest on it is traversable but not
    // enterable.
    answer.traversable = tile.getTraversable();
    answer.enterable = tile.canActorEnterTile();
    return answer;
}

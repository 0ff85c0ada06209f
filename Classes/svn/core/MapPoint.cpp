/*
 * Grid arithmetic on cells, with adjacency derived from the Manhattan distance.
 */
#include "svn/core/MapPoint.h"

#include <cstdlib>

bool MapPoint::isAdjacent(const MapPoint& other) const {
    // A diagonal neighbour gives 1 + 1 = 2 and the cell itself 0, so neither passes.
    return cheapDistanceBetweenPoints(*this, other) == 1;
}

void MapPoint::describe(RecordArchive& archive) {
    archive.field("x", x);
    archive.field("y", y);
}

MapPoint MapPointMake(int x, int y) {
    return MapPoint(x, y);
}

int cheapDistanceBetweenPoints(MapPoint a, MapPoint b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

int tileSize() {
    return 40;
}

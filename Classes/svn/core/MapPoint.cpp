#include "svn/core/MapPoint.h"

#include <cstdlib>

bool MapPoint::isAdjacent(const MapPoint& other) const {
    return cheapDistanceBetweenPoints(*this, other) == 1;
}

void MapPoint::serializeCustomData() {
    serializeInt("x", x);
    serializeInt("y", y);
}

void MapPoint::initWithArchive(engine::Dictionary* dictionary) {
    x = deserializeInt(dictionary, "x");
    y = deserializeInt(dictionary, "y");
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

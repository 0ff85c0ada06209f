#pragma once

#include "svn/core/DescribedObject.h"

// A grid cell: x grows to the right, y grows upward. A plain value, copied freely; saved as type 29.
class MapPoint : public DescribedObject {
public:
    MapPoint() = default;
    MapPoint(int atX, int atY) : x(atX), y(atY) {}

    bool operator==(const MapPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const MapPoint& other) const { return !(*this == other); }
    MapPoint operator+(const MapPoint& other) const { return MapPoint(x + other.x, y + other.y); }
    MapPoint operator-(const MapPoint& other) const { return MapPoint(x - other.x, y - other.y); }

    // One of the four orthogonal neighbours; neither a diagonal one nor the cell itself.
    bool isAdjacent(const MapPoint& other) const;

    int getSerializeableType() const override { return 29; }

    int x = 0;
    int y = 0;

protected:
    void describe(RecordArchive& archive) override;
};

MapPoint MapPointMake(int x, int y);
// The grid (Manhattan) distance between two cells.
int cheapDistanceBetweenPoints(MapPoint a, MapPoint b);
// The side of a cell in the map's drawing units.
int tileSize();

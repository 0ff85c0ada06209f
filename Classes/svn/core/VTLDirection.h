#pragma once

#include <cstdint>
#include <string>

#include "svn/core/MapPoint.h"

// A grid direction. Every function here treats a value outside 0 … 3 as DirectionNone.
enum _VTLDirection : std::int32_t {
    DirectionUp = 0,
    DirectionRight = 1,
    DirectionDown = 2,
    DirectionLeft = 3,
    DirectionNone = 4,
};

const char* stringForDirection(_VTLDirection direction);
const char* capitalizedStringForDirection(_VTLDirection direction);
// The text followed by the direction's lower-case name ("hurt-" gives "hurt-left").
std::string appendDirectionToString(const std::string& text, _VTLDirection direction);
_VTLDirection oppositeDirection(_VTLDirection direction);
// The cell one step away; none leaves the cell as it is. Up is y + 1.
MapPoint mapPointInDirection(MapPoint point, _VTLDirection direction);
// Horizontal first: left, right, then up; down otherwise, also for the same cell.
_VTLDirection directionToPoint(MapPoint from, MapPoint to);
// Along the longer axis. Only a tie draws, once, to pick the axis; never none.
_VTLDirection dominantDirectionToPoint(MapPoint from, MapPoint to);
// Up, right, down or left, uniformly, with one draw.
_VTLDirection randomDirection();

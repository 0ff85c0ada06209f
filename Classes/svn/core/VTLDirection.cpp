/*
 * Turns grid directions into names, opposites and neighbouring cells, and derives a direction from
 * two cells. The name tables are indexed by the enum value, so their order must follow the enum,
 * while the switches leave other values to their default case. Random draws happen only in the
 * dominant and random direction functions.
 */
#include "svn/core/VTLDirection.h"

#include <cstdlib>

#include "svn/core/Random.h"

namespace {

// Keeps values outside the enum's four real directions from indexing past the name tables.
bool isRealDirection(_VTLDirection direction) {
    return direction >= DirectionUp && direction <= DirectionLeft;
}

}  // namespace

const char* stringForDirection(_VTLDirection direction) {
    static const char* const kNames[] = {"up", "right", "down", "left"};
    return isRealDirection(direction) ? kNames[direction] : "none";
}

const char* capitalizedStringForDirection(_VTLDirection direction) {
    static const char* const kNames[] = {"Up", "Right", "Down", "Left"};
    return isRealDirection(direction) ? kNames[direction] : "None";
}

std::string appendDirectionToString(const std::string& text, _VTLDirection direction) {
    return text + stringForDirection(direction);
}

_VTLDirection oppositeDirection(_VTLDirection direction) {
    switch (direction) {
        case DirectionUp:
            return DirectionDown;
        case DirectionRight:
            return DirectionLeft;
        case DirectionDown:
            return DirectionUp;
        case DirectionLeft:
            return DirectionRight;
        default:
            return DirectionNone;
    }
}

MapPoint mapPointInDirection(MapPoint point, _VTLDirection direction) {
    switch (direction) {
        case DirectionUp:
            return MapPoint(point.x, point.y + 1);
        case DirectionRight:
            return MapPoint(point.x + 1, point.y);
        case DirectionDown:
            return MapPoint(point.x, point.y - 1);
        case DirectionLeft:
            return MapPoint(point.x - 1, point.y);
        default:
            return point;
    }
}

_VTLDirection directionToPoint(MapPoint from, MapPoint to) {
    // Any difference in x outranks y, however small: from (2, 2) to (1, 9) gives left.
    if (to.x < from.x) {
        return DirectionLeft;
    }
    if (to.x > from.x) {
        return DirectionRight;
    }
    if (to.y > from.y) {
        return DirectionUp;
    }
    return DirectionDown;
}

_VTLDirection dominantDirectionToPoint(MapPoint from, MapPoint to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    // From (0, 0) to (3, -5), dx is 3 and dy is 5, so the axis is vertical and the answer is down.
    // The same cell twice counts as a tie and ends as up or left, since both comparisons below
    // then fail.
    const bool vertical = dx == dy ? d100Check(50) : dy > dx;
    if (vertical) {
        return from.y > to.y ? DirectionDown : DirectionUp;
    }
    return from.x < to.x ? DirectionRight : DirectionLeft;
}

_VTLDirection randomDirection() {
    static const _VTLDirection kDirections[] = {DirectionUp, DirectionRight, DirectionDown, DirectionLeft};
    return kDirections[randomInt(0, 3)];
}

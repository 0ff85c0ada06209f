#pragma once

#include <string>

#include "svn/world/LayoutRules.h"

// The layout a level is built from when no shipped one can be trusted: a room of room floor inside one
// ring of wall, 26 columns by 36 rows, with the up stairs at (10, 13) above four open arrival cells, a
// shopkeeper and, except in Satan's place, the stairs down. It has no doors. Every cell that the boss
// scripts and the tutorial expect to be open is room floor, so the Genie, the Dark Pope and Satan still
// find their places; it passes rules 1 to 8 for every kind.
class FallbackLayout {
public:
    static const MapPoint kStairsUp;
    static const MapPoint kStairsDown;
    static const MapPoint kShopkeeper;

    // The layout's text, with the picture indices of the shipped templates.
    static std::string textFor(LayoutKind kind);
};

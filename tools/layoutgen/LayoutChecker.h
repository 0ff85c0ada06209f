#pragma once

#include <string>
#include <vector>

#include "tools/layoutgen/Layout.h"

namespace layoutgen {

// What a layout must offer beyond the file format.
struct LayoutRules {
    // The tile-map templates are 80 cells square: the level, border included, must fit.
    int maxLevelWidth = 80;
    int maxLevelHeight = 80;
    // Every level but the last has a way down.
    bool needsStairsDown = true;
    // Random layouts keep every room reachable on foot; a scripted level may seal one off.
    bool allRoomsReachable = true;
    // Random layouts are drawn mirrored half of the time, so they must pass both ways.
    bool checkMirrored = false;
};

// The rules that keep a level from breaking its reader and its dressing: the format and its line
// ends, a key for every character, the size, one up and at most one down staircase, the arrival
// cells below the up stairs, room cells for the chests far enough from the arrival, and, where the
// rules ask, every room reachable from the arrival.
class LayoutChecker {
public:
    static constexpr int kArrivalDistance = 7;
    static constexpr int kFarRoomCells = 10;

    explicit LayoutChecker(LayoutRules rules = {}) : rules_(rules) {}

    // Every problem of the layout file's text, one line each; empty when it passes.
    std::vector<std::string> check(const std::string& text) const;

private:
    std::vector<std::string> checkOneWay(const std::string& text) const;
    std::vector<std::string> checkLayout(const Layout& layout) const;

    LayoutRules rules_;
};

// The cells the first four arriving players stand on, from the up stairs.
std::vector<Cell> arrivalCells(Cell stairsUp);

}  // namespace layoutgen

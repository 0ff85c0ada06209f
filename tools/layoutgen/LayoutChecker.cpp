/*
 * Tests whether a layout can be used as a level and lists what is wrong in words. check runs
 * checkOneWay on the text and, if the rules ask for it, again on its mirrored form. checkOneWay
 * settles the line ends and the format, then checkLayout tests the content in stages, where keys
 * and size come first, then stairs, shopkeepers and doors, then the arrival and the rooms. A stage
 * that later ones depend on ends the check early, so an empty list means that every test the rules
 * ask for has passed.
 */
#include "tools/layoutgen/LayoutChecker.h"

#include <cstdlib>
#include <deque>
#include <optional>
#include <set>
#include <utility>

namespace layoutgen {

namespace {

// The four neighbours; there are no diagonal steps.
constexpr Cell kSteps[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

Cell stepped(Cell cell, Cell step) {
    return Cell{cell.x + step.x, cell.y + step.y};
}

int manhattan(Cell a, Cell b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

std::string named(Cell cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// A door is not enterable by its key, yet a player can pass it once opened, so it is allowed here.
bool walkable(const TileKey* key) {
    return key != nullptr && (key->isEnterable() || key->isDoor());
}

// Every cell a player can walk to from the start, doors opened on the way.
std::set<std::pair<int, int>> reachableFrom(const Layout& layout, Cell start) {
    std::set<std::pair<int, int>> seen;
    std::deque<Cell> open;
    if (walkable(layout.keyAt(start))) {
        seen.insert({start.x, start.y});
        open.push_back(start);
    }
    while (!open.empty()) {
        Cell cell = open.front();
        open.pop_front();
        for (Cell step : kSteps) {
            Cell next = stepped(cell, step);
            // A cell is marked as seen when it is queued, not when it is taken out, so it is
            // queued only once.
            if (walkable(layout.keyAt(next)) && seen.insert({next.x, next.y}).second) {
                open.push_back(next);
            }
        }
    }
    return seen;
}

bool besideAny(const std::set<std::pair<int, int>>& cells, Cell cell) {
    for (Cell step : kSteps) {
        Cell next = stepped(cell, step);
        if (cells.count({next.x, next.y})) {
            return true;
        }
    }
    return false;
}

}  // namespace

// For up stairs at (10, 10) these are (10, 9), (11, 9), (11, 8) and (12, 8). The first one,
// straight below the stairs, is also where the reachability search starts.
std::vector<Cell> arrivalCells(Cell stairsUp) {
    return {{stairsUp.x, stairsUp.y - 1},
            {stairsUp.x + 1, stairsUp.y - 1},
            {stairsUp.x + 1, stairsUp.y - 2},
            {stairsUp.x + 2, stairsUp.y - 2}};
}

std::vector<std::string> LayoutChecker::check(const std::string& text) const {
    std::vector<std::string> problems = checkOneWay(text);
    if (rules_.checkMirrored) {
        // The arrival cells lie to the right of the stairs, so mirroring tests cells that were on
        // their left. A layout can therefore pass one way and fail the other.
        for (const std::string& problem : checkOneWay(mirroredText(text))) {
            problems.push_back("mirrored: " + problem);
        }
    }
    return problems;
}

std::vector<std::string> LayoutChecker::checkOneWay(const std::string& text) const {
    if (text.find('\r') != std::string::npos) {
        return {"a carriage return: lines end with a line feed only"};
    }
    // Tested on the raw text, because the parser drops an unclosed last line without saying so.
    if (text.empty() || text.back() != '\n') {
        return {"the last line has no line feed"};
    }
    std::string error;
    std::optional<Layout> layout = Layout::parse(text, error);
    if (!layout) {
        return {error};
    }
    return checkLayout(*layout);
}

std::vector<std::string> LayoutChecker::checkLayout(const Layout& layout) const {
    std::vector<std::string> problems;
    // keyAt gives this key for every cell outside the rows, so the layout needs it even if no row
    // uses it.
    if (layout.keyFor('.') == nullptr) {
        problems.push_back("no key for '.', the border");
    }
    std::set<char> unknown;
    for (const std::string& row : layout.rows()) {
        for (char c : row) {
            // `unknown` keeps each missing character to a single line, however often the rows use
            // it.
            if (layout.keyFor(c) == nullptr && unknown.insert(c).second) {
                problems.push_back(std::string("no key for '") + c + "'");
            }
        }
    }
    if (layout.levelWidth() > rules_.maxLevelWidth || layout.levelHeight() > rules_.maxLevelHeight) {
        problems.push_back("the level is " + std::to_string(layout.levelWidth()) + " x " +
                           std::to_string(layout.levelHeight()) + " with its border, more than " +
                           std::to_string(rules_.maxLevelWidth) + " x " +
                           std::to_string(rules_.maxLevelHeight));
    }
    // The tests below look tiles up by key, so they wait until every character has one.
    if (!problems.empty()) {
        return problems;
    }
    std::vector<Cell> ups = layout.cellsWhere([](const TileKey& key) { return key.isStairsUp(); });
    std::vector<Cell> downs = layout.cellsWhere([](const TileKey& key) { return key.isStairsDown(); });
    std::vector<Cell> shops = layout.cellsWhere([](const TileKey& key) { return key.isShopkeeper(); });
    if (ups.size() != 1) {
        problems.push_back(std::to_string(ups.size()) + " up stairs, not one");
    }
    // A level that needs no down stairs must not have them either.
    std::size_t expectedDowns = rules_.needsStairsDown ? 1 : 0;
    if (downs.size() != expectedDowns) {
        problems.push_back(std::to_string(downs.size()) + " down stairs, not " +
                           std::to_string(expectedDowns));
    }
    if (shops.size() > 1) {
        problems.push_back(std::to_string(shops.size()) + " shopkeepers, more than one");
    }
    for (Cell door : layout.cellsWhere([](const TileKey& key) { return key.isDoor(); })) {
        bool facesRoom = false;
        for (Cell step : kSteps) {
            // A door at the edge of the rows looks at the border's key on its outer side.
            const TileKey* key = layout.keyAt(stepped(door, step));
            facesRoom = facesRoom || (key != nullptr && key->isRoom());
        }
        if (!facesRoom) {
            problems.push_back("the door at " + named(door) + " has no room floor beside it");
        }
    }
    // Everything below is measured from the up stairs, which must be a single cell.
    if (ups.size() != 1) {
        return problems;
    }
    const Cell stairsUp = ups.front();
    for (Cell cell : arrivalCells(stairsUp)) {
        const TileKey* key = layout.keyAt(cell);
        if (key == nullptr || !key->isEnterable()) {
            problems.push_back("the arrival cell " + named(cell) + " below the up stairs cannot be entered");
        }
    }
    std::vector<Cell> rooms = layout.cellsWhere([](const TileKey& key) { return key.isRoom(); });
    int far = 0;
    for (Cell cell : rooms) {
        // Strictly more than the distance counts. From stairs at (10, 10) a room cell at (13, 14)
        // is 3 + 4 = 7 steps away, with walls ignored.
        far += manhattan(cell, stairsUp) > kArrivalDistance ? 1 : 0;
    }
    if (far < kFarRoomCells) {
        problems.push_back("only " + std::to_string(far) + " room cells lie more than " +
                           std::to_string(kArrivalDistance) + " steps from the up stairs, fewer than " +
                           std::to_string(kFarRoomCells));
    }
    if (!rules_.allRoomsReachable) {
        return problems;
    }
    std::set<std::pair<int, int>> reachable = reachableFrom(layout, arrivalCells(stairsUp).front());
    for (Cell cell : rooms) {
        if (!reachable.count({cell.x, cell.y})) {
            problems.push_back("the room cell " + named(cell) + " cannot be reached from the arrival");
            // One closed-off room would otherwise give a line for each of its cells.
            break;
        }
    }
    for (const std::vector<Cell>* targets : {&downs, &shops}) {
        for (Cell cell : *targets) {
            // The stairs or shopkeeper need not be walkable; it is enough that the player can
            // reach a cell next to them.
            if (!besideAny(reachable, cell)) {
                problems.push_back("nothing reachable stands beside " + named(cell));
            }
        }
    }
    return problems;
}

}  // namespace layoutgen

/*
 * Draws random levels as a character grid until one passes the checker or the attempts run out.
 * Each draw starts from solid rock, carves rooms, puts stairs and the shop into top walls, joins
 * the rooms by corridors with doors, adds torches and names the corridor cells by direction. The
 * steps share rows_ and rooms_, and their order matters because later ones read the grid to see
 * which wall cells are still free. All randomness goes through between(), so adding or removing a
 * call shifts every later choice made from the same seed.
 */
#include "tools/layoutgen/RandomLayoutGenerator.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <limits>

#include "tools/layoutgen/LayoutChecker.h"

namespace layoutgen {

namespace {

// Each character written to the grid needs an entry in standardKeys(). Walls have no character of
// their own: they are the rock left around a room's interior.
constexpr char kRock = '.';
constexpr char kRoom = ':';
constexpr char kCorridor = '+';
constexpr char kVertical = '|';
constexpr char kHorizontal = '-';
constexpr char kDoor = 'D';
constexpr char kTorch = 'T';
constexpr char kStairsUp = '<';
constexpr char kStairsDown = '>';
constexpr char kShop = '$';

constexpr int kDrawAttempts = 60;
constexpr int kRoomAttempts = 400;
constexpr int kDoorAttempts = 16;
// Interiors stay this many cells apart: a wall, a lane for a corridor, a wall.
constexpr int kRoomGap = 3;

// Side of a room: 0 top, 1 right, 2 bottom, 3 left, as the corridors leave it.
constexpr int kSideColumn[] = {0, 1, 0, -1};
// Opposite sides are two apart, which corridorBetween() uses to find the facing wall.
// routeCorridor() tries the sides in this order, so reordering them can change which of several
// equally short corridors is drawn.
constexpr int kSideRow[] = {-1, 0, 1, 0};

bool isCorridor(char c) {
    return c == kCorridor || c == kVertical || c == kHorizontal;
}

}  // namespace

std::vector<TileKey> RandomLayoutGenerator::standardKeys() {
    // Atlas cells: 0-4 room floors, 5 a rare room floor, 6 corridors, 7-8 walls, 9 the shop, 10 stairs.
    return {
        {kRock, "wall", false, 7, 1},
        {kRoom, "ground-room", true, 0, 5},
        {kCorridor, "ground-corridor", true, 6, 0},
        {kVertical, "groundVert", true, 6, 0},
        {kHorizontal, "groundHoriz", true, 6, 0},
        {kDoor, "door", false, 6, 0},
        {kTorch, "torch", false, 7, 0},
        {kStairsUp, "stairs-up", false, 10, 0},
        {kStairsDown, "stairs-down", false, 10, 0},
        {kShop, "shopkeeper", false, 9, 0},
    };
}

RandomLayoutGenerator::RandomLayoutGenerator(long seed) {
    // The state srand48 would make of the seed, kept here so that no other user of the generator
    // family disturbs the draw.
    state_ = {0x330E, static_cast<unsigned short>(seed & 0xFFFF),
              static_cast<unsigned short>((seed >> 16) & 0xFFFF)};
}

// Both ends are included: between(7, 11) adds a remainder of 0 to 4 to 7. A range of one value or
// less returns least without advancing the state.
int RandomLayoutGenerator::between(int least, int most) {
    if (most <= least) {
        return least;
    }
    return least + static_cast<int>(nrand48(state_.data()) % static_cast<long>(most - least + 1));
}

Layout RandomLayoutGenerator::generate() {
    LayoutRules rules;
    rules.checkMirrored = true;
    const LayoutChecker checker(rules);
    Layout layout(standardKeys(), {});
    // Each attempt goes on from where the dice stopped, so a rejected level is followed by a fresh
    // draw and the result still depends on the seed alone.
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        if (draw(layout) && checker.check(layout.text()).empty()) {
            return layout;
        }
    }
    // Reached after 60 misses: this is the last level draw() completed, or an empty layout if
    // there was none, and it has not passed the checker.
    return layout;
}

bool RandomLayoutGenerator::draw(Layout& out) {
    width_ = between(40, 64);
    height_ = between(30, 52);
    rows_.assign(static_cast<std::size_t>(height_), std::string(static_cast<std::size_t>(width_), kRock));
    rooms_.clear();
    placeRooms();
    if (rooms_.size() < 5) {
        return false;
    }
    for (const Room& room : rooms_) {
        for (int row = room.row; row < room.row + room.height; ++row) {
            for (int column = room.column; column < room.column + room.width; ++column) {
                at(column, row) = kRoom;
            }
        }
    }
    // Stairs and shop come before the corridors so that doorSpot() sees their cells as taken.
    // Torches come after, because doorSpot() would refuse a torch cell as well.
    placeFixtures();
    if (!joinRooms()) {
        return false;
    }
    placeTorches();
    nameCorridors();
    out = Layout(standardKeys(), rows_);
    return true;
}

void RandomLayoutGenerator::placeRooms() {
    const int wanted = between(7, 11);
    for (int attempt = 0; attempt < kRoomAttempts && static_cast<int>(rooms_.size()) < wanted; ++attempt) {
        Room room;
        room.width = between(5, 11);
        room.height = between(3, 8);
        // The margin of 2 leaves space for the wall and one free lane at the grid's edge. With
        // width_ 40 and a room 5 wide the last column is 33: the interior ends at 37, the wall is
        // 38 and the lane 39.
        room.column = between(2, width_ - room.width - 2);
        room.row = between(2, height_ - room.height - 2);
        if (fits(room)) {
            rooms_.push_back(room);
        }
    }
}

// Two rooms clash only when they are close in both directions at once. Beside a room at column 10,
// 5 wide, the limit is 14 + 3 + 1 = 18, so a neighbour on its right that shares rows starts at 19
// or later.
bool RandomLayoutGenerator::fits(const Room& room) const {
    return std::none_of(rooms_.begin(), rooms_.end(), [&room](const Room& other) {
        return room.column <= other.column + other.width - 1 + kRoomGap + 1 &&
               other.column <= room.column + room.width - 1 + kRoomGap + 1 &&
               room.row <= other.row + other.height - 1 + kRoomGap + 1 &&
               other.row <= room.row + room.height - 1 + kRoomGap + 1;
    });
}

// The arrival room is wide enough that the four arrival cells lie below the up stairs on either side,
// since the level may be drawn mirrored; the way down goes into the room farthest from it.
void RandomLayoutGenerator::placeFixtures() {
    std::size_t up = 0;
    for (std::size_t index = 0; index < rooms_.size(); ++index) {
        // placeRooms() makes every room at least 5 by 3, so the first one qualifies; the test
        // matters only if those sizes change.
        if (rooms_[index].width >= 5 && rooms_[index].height >= 3) {
            up = index;
            break;
        }
    }
    std::size_t down = up;
    int farthest = -1;
    for (std::size_t index = 0; index < rooms_.size(); ++index) {
        int distance = std::abs(rooms_[index].centreColumn() - rooms_[up].centreColumn()) +
                       std::abs(rooms_[index].centreRow() - rooms_[up].centreRow());
        // The strict comparison keeps the first of equally far rooms.
        if (distance > farthest) {
            farthest = distance;
            down = index;
        }
    }
    std::size_t shop = up;
    for (std::size_t index = 0; index < rooms_.size(); ++index) {
        if (index != up && index != down) {
            shop = index;
            break;
        }
    }
    const Room& arrival = rooms_[up];
    // Keeps two interior columns on each side of the stairs: a room 5 wide leaves only column + 2,
    // one 8 wide allows column + 2 to column + 5.
    at(between(arrival.column + 2, arrival.column + arrival.width - 3), arrival.row - 1) = kStairsUp;
    const Room& exit = rooms_[down];
    at(between(exit.column + 1, exit.column + exit.width - 2), exit.row - 1) = kStairsDown;
    const Room& market = rooms_[shop];
    at(between(market.column + 1, market.column + market.width - 2), market.row - 1) = kShop;
}

// A spanning tree of the rooms by nearest centres, then a couple of extra links for loops.
bool RandomLayoutGenerator::joinRooms() {
    // The tree grows from room 0: each pass takes the shortest link from a joined room to an
    // unjoined one, measured as column plus row distance, and ties go to the lowest indexes.
    std::vector<bool> joined(rooms_.size(), false);
    joined[0] = true;
    for (std::size_t links = 1; links < rooms_.size(); ++links) {
        std::size_t bestFrom = 0;
        std::size_t bestTo = 0;
        int bestDistance = std::numeric_limits<int>::max();
        for (std::size_t from = 0; from < rooms_.size(); ++from) {
            for (std::size_t to = 0; to < rooms_.size(); ++to) {
                if (!joined[from] || joined[to]) {
                    continue;
                }
                int distance = std::abs(rooms_[from].centreColumn() - rooms_[to].centreColumn()) +
                               std::abs(rooms_[from].centreRow() - rooms_[to].centreRow());
                if (distance < bestDistance) {
                    bestDistance = distance;
                    bestFrom = from;
                    bestTo = to;
                }
            }
        }
        if (!corridorBetween(bestFrom, bestTo)) {
            return false;
        }
        joined[bestTo] = true;
    }
    const int loops = between(1, 2);
    for (int loop = 0; loop < loops; ++loop) {
        std::size_t from = static_cast<std::size_t>(between(0, static_cast<int>(rooms_.size()) - 1));
        std::size_t to = static_cast<std::size_t>(between(0, static_cast<int>(rooms_.size()) - 1));
        // These links are extras: the same room drawn twice, or no route found, just means one
        // loop fewer, since the tree already joins every room.
        if (from != to) {
            corridorBetween(from, to);
        }
    }
    return true;
}

// Links two rooms through facing walls. For centres (10, 10) and (30, 15), across is 20 and down
// 5, so the first 8 attempts use a's right wall and b's left one, the other 8 a's bottom and b's
// top. The grid is written only once both doors and a path are found, so a failed attempt leaves
// it unchanged.
bool RandomLayoutGenerator::corridorBetween(std::size_t from, std::size_t to) {
    const Room& a = rooms_[from];
    const Room& b = rooms_[to];
    int across = b.centreColumn() - a.centreColumn();
    int down = b.centreRow() - a.centreRow();
    bool sideways = std::abs(across) >= std::abs(down);
    int sideA = sideways ? (across > 0 ? 1 : 3) : (down > 0 ? 2 : 0);
    for (int attempt = 0; attempt < kDoorAttempts; ++attempt) {
        // Later attempts also try the other pair of walls.
        if (attempt == kDoorAttempts / 2) {
            sideways = !sideways;
            sideA = sideways ? (across > 0 ? 1 : 3) : (down > 0 ? 2 : 0);
        }
        int sideB = (sideA + 2) % 4;
        Spot doorA;
        Spot outsideA;
        Spot doorB;
        Spot outsideB;
        if (!doorSpot(a, sideA, doorA, outsideA) || !doorSpot(b, sideB, doorB, outsideB)) {
            continue;
        }
        std::vector<Spot> path = routeCorridor(outsideA, outsideB);
        if (path.empty()) {
            continue;
        }
        for (const Spot& spot : path) {
            at(spot.column, spot.row) = kCorridor;
        }
        at(doorA.column, doorA.row) = kDoor;
        at(doorB.column, doorB.row) = kDoor;
        return true;
    }
    return false;
}

// A door cell in the middle of one wall of the room and the lane cell just outside it.
bool RandomLayoutGenerator::doorSpot(const Room& room, int side, Spot& door, Spot& outside) {
    if (side == 0 || side == 2) {
        door.column = between(room.column, room.column + room.width - 1);
        door.row = side == 0 ? room.row - 1 : room.row + room.height;
    } else {
        door.column = side == 3 ? room.column - 1 : room.column + room.width;
        door.row = between(room.row, room.row + room.height - 1);
    }
    outside = {door.column + kSideColumn[side], door.row + kSideRow[side]};
    char wall = at(door.column, door.row);
    // An existing door may serve several corridors; stairs and the shopkeeper are refused.
    if (wall != kRock && wall != kDoor) {
        return false;
    }
    return inside(outside.column, outside.row) && !isRoomOrWall(outside.column, outside.row);
}

// The shortest path through open rock, away from every room and its walls, joining what corridors
// already run there.
std::vector<RandomLayoutGenerator::Spot> RandomLayoutGenerator::routeCorridor(Spot from, Spot to) const {
    // Breadth-first search over cells numbered row by row: with width_ 50, column 3 of row 2 is
    // cell 103. cameFrom also marks visited cells, with -1 for those not reached.
    const int cells = width_ * height_;
    std::vector<int> cameFrom(static_cast<std::size_t>(cells), -1);
    auto indexOf = [this](int column, int row) { return row * width_ + column; };
    std::deque<int> open;
    const int start = indexOf(from.column, from.row);
    const int goal = indexOf(to.column, to.row);
    // The start is its own predecessor, so it counts as visited. If from and to are the same cell,
    // the search is skipped and the path is that one cell, so an empty path always means no route.
    cameFrom[static_cast<std::size_t>(start)] = start;
    open.push_back(start);
    while (!open.empty() && cameFrom[static_cast<std::size_t>(goal)] < 0) {
        int current = open.front();
        open.pop_front();
        for (int side = 0; side < 4; ++side) {
            int column = current % width_ + kSideColumn[side];
            int row = current / width_ + kSideRow[side];
            // Bounds are tested before the index is built; otherwise a step left from column 0
            // would become the last column of the row above.
            if (!inside(column, row) || isRoomOrWall(column, row)) {
                continue;
            }
            int next = indexOf(column, row);
            if (cameFrom[static_cast<std::size_t>(next)] < 0) {
                cameFrom[static_cast<std::size_t>(next)] = current;
                open.push_back(next);
            }
        }
    }
    std::vector<Spot> path;
    if (cameFrom[static_cast<std::size_t>(goal)] < 0) {
        return path;
    }
    for (int index = goal; index != start; index = cameFrom[static_cast<std::size_t>(index)]) {
        path.push_back({index % width_, index / width_});
    }
    path.push_back(from);
    return path;
}

// One torch on the top wall of every room, two on the wide ones, away from doors and stairs.
void RandomLayoutGenerator::placeTorches() {
    for (const Room& room : rooms_) {
        const int torches = room.width >= 8 ? 2 : 1;
        for (int torch = 0; torch < torches; ++torch) {
            int column = between(room.column, room.column + room.width - 1);
            // An occupied cell is skipped without another try, so a room can end up with fewer
            // torches or none.
            if (at(column, room.row - 1) == kRock) {
                at(column, room.row - 1) = kTorch;
            }
        }
    }
}

// Straight runs are named for their direction, which Hell draws as lava; bends and crossings stay plain.
void RandomLayoutGenerator::nameCorridors() {
    auto opensTo = [this](int column, int row) {
        if (!inside(column, row)) {
            return false;
        }
        char c = at(column, row);
        return isCorridor(c) || c == kDoor;
    };
    std::vector<std::string> named = rows_;
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            if (!isCorridor(at(column, row))) {
                continue;
            }
            bool vertical = opensTo(column, row - 1) || opensTo(column, row + 1);
            bool horizontal = opensTo(column - 1, row) || opensTo(column + 1, row);
            // Openings on both axes make a bend or crossing, which stays plain. A cell with a door
            // on its left, corridor on its right and rock above and below becomes '-'.
            char name = vertical == horizontal ? kCorridor : (vertical ? kVertical : kHorizontal);
            named[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = name;
        }
    }
    rows_ = named;
}

// A room's interior or a cell next to it, including the corners of its walls.
bool RandomLayoutGenerator::isRoomOrWall(int column, int row) const {
    return std::any_of(rooms_.begin(), rooms_.end(), [column, row](const Room& room) {
        return column >= room.column - 1 && column <= room.column + room.width && row >= room.row - 1 &&
               row <= room.row + room.height;
    });
}

bool RandomLayoutGenerator::inside(int column, int row) const {
    return column >= 0 && row >= 0 && column < width_ && row < height_;
}

char& RandomLayoutGenerator::at(int column, int row) {
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

char RandomLayoutGenerator::at(int column, int row) const {
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace layoutgen

/*
 * Checks a parsed layout against nine numbered rules and collects what breaks them, so that one
 * run reports many failures instead of stopping at the first. Rules 1 to 3 cover the text, rule 4
 * its fit with the templates, rules 5 to 8 the stairs, shop and chest room, and rule 9 the cells
 * that a particular kind of level depends on. checkEverything calls checkLevel, which calls
 * checkFormat, and each step appends to the same list of failures. Checks on level cells run only
 * once the size line is known to be good, because cell coordinates are derived from it.
 */
#include "svn/world/LayoutRules.h"

#include <algorithm>
#include <deque>
#include <initializer_list>

namespace {

using Failure = LayoutRules::Failure;

// The tutorial's walk to the stairs down starts at this cell and not below the up stairs. The same
// cell, (28, 23), stands in the tutorial's open cells in fixedCellsOf, so the two have to change
// together.
constexpr int kTutorialWalkStartX = 28;
constexpr int kTutorialWalkStartY = 23;
// The first arrival cell lies one below, at (10, 12).
const MapPoint kTutorialStairsUp(10, 13);

std::string cellText(MapPoint cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

std::string quotedKey(char key) {
    return std::string("'") + key + "'";
}

void fail(std::vector<Failure>& failures, int line, int rule, std::string detail) {
    failures.push_back(Failure{"", line, rule, std::move(detail)});
}

// Inside the level and off its outermost row and column, which the level counts as off the map.
bool isOnMap(const LayoutFile& layout, MapPoint cell) {
    // With 64 columns the level is 76 cells wide, and x may run from 1 to 75.
    return cell.x > 0 && cell.y > 0 && cell.x < layout.getLevelWidth() && cell.y < layout.getLevelHeight();
}

bool isOpen(const LayoutFile& layout, MapPoint cell) {
    // A cell off the map, beyond a short row or with an undefined character has no key and counts
    // as not open. Callers can therefore pass coordinates they have not checked.
    const TileDescription* key = isOnMap(layout, cell) ? layout.keyAt(cell) : nullptr;
    return key != nullptr && key->isOpen();
}

bool isDoor(const LayoutFile& layout, MapPoint cell) {
    const TileDescription* key = isOnMap(layout, cell) ? layout.keyAt(cell) : nullptr;
    return key != nullptr && key->isDoor();
}

bool hasMeaning(const TileDescription& key, TileMeaning meaning) {
    return key.meaning() == meaning;
}

std::vector<MapPoint> cellsMeaning(const LayoutFile& layout, TileMeaning meaning) {
    // The cells come in reading order, top row first, so front() is the first in the file and
    // index 1 is the first surplus one where a single cell is expected.
    return layout.cellsWhere([meaning](const TileDescription& key) { return hasMeaning(key, meaning); });
}

// The line of a cell's row, or of a fallback cell's row when the cell lies in the border.
int lineNear(const LayoutFile& layout, MapPoint cell, MapPoint fallback) {
    const int line = layout.lineOfCell(cell);
    return line != 0 ? line : layout.lineOfCell(fallback);
}

// Rule 1: line ends, the size line and a non-empty second line.
void checkLines(const LayoutFile& layout, std::vector<Failure>& failures) {
    if (layout.getUnterminatedLine() != 0) {
        fail(failures, layout.getUnterminatedLine(), 1, "the last line does not end with a line feed");
    }
    // Files saved with Windows line ends have a carriage return on each line, so they are counted
    // and reported as one failure at the first such line: 40 of them give "(and 39 more lines)".
    int carriageReturns = 0;
    int firstCarriageReturn = 0;
    for (const LayoutFile::Line& line : layout.getLines()) {
        if (line.text.find('\r') != std::string::npos) {
            firstCarriageReturn = firstCarriageReturn != 0 ? firstCarriageReturn : line.number;
            ++carriageReturns;
        }
    }
    if (carriageReturns > 0) {
        fail(failures, firstCarriageReturn, 1,
             "the line holds a carriage return" +
                 (carriageReturns > 1 ? " (and " + std::to_string(carriageReturns - 1) + " more lines)"
                                      : std::string()));
    }
    const std::vector<LayoutFile::Line>& lines = layout.getLines();
    if (lines.empty() || layout.getSizeLine().number != 1 || !layout.hasSize()) {
        const std::string first = lines.empty() ? std::string() : lines.front().text;
        // The quoted text is cut to 40 characters to keep the message short when the first line is
        // something else entirely.
        fail(failures, 1, 1,
             "the size line \"" + first.substr(0, 40) + "\" is not W,H with W and H from 1 to " +
                 std::to_string(LayoutFile::kLargestSide));
    }
    // The parser skips an empty line here, whereas mirroredText ends its header at the first empty
    // line it meets. The two would then disagree about where the keys and the rows begin.
    if (lines.size() < 2 || lines[1].text.empty()) {
        fail(failures, 2, 1, "line 2 is empty, which the mirror would take for the end of the keys");
    }
}

// Rule 2: the key lines.
void checkKeys(const LayoutFile& layout, std::vector<Failure>& failures) {
    std::vector<const LayoutFile::KeyLine*> seen;
    for (const LayoutFile::KeyLine& line : layout.getKeyLines()) {
        const std::string& text = line.text;
        const auto commas = std::count(text.begin(), text.end(), ',');
        // Calling back() and front() needs a non-empty text, which holds because the parser never
        // stores an empty line as a key line. A wrong number of commas does not end the checks of
        // this line; its key is still examined.
        if (commas != 5 || text.back() != ',') {
            fail(failures, line.number, 2, "a key line is five fields, each followed by \",\"");
        }
        if (text.front() == ',') {
            fail(failures, line.number, 2, "the key is empty");
            // A line without a key is not remembered, so a second such line is reported as empty
            // and not as a duplicate.
            continue;
        }
        const char key = line.description.key;
        auto earlier = std::find_if(seen.begin(), seen.end(), [key](const LayoutFile::KeyLine* other) {
            return other->description.key == key;
        });
        if (earlier != seen.end()) {
            fail(failures, line.number, 2,
                 "key " + quotedKey(key) + " is defined again (first on line " +
                     std::to_string((*earlier)->number) + ")");
            continue;
        }
        // Only the first definition of a key is kept, so a third one also points back to the
        // first. The pointers refer to lines owned by the layout, which outlives this list.
        seen.push_back(&line);
    }
    if (layout.keyFor(LayoutFile::kBorderKey) == nullptr) {
        fail(failures, 0, 2, "no key line defines \".\", which the border is made of");
    }
}

// Rule 3: the rows.
void checkRows(const LayoutFile& layout, std::vector<Failure>& failures) {
    if (!layout.hasRows()) {
        fail(failures, 0, 3, "no empty line ends the key lines, so the layout has no rows");
        // Without that empty line the parser files all the remaining lines as keys, and counting
        // rows would only add a misleading second failure.
        return;
    }
    // The missing size is already reported under rule 1, and without it there is no row count or
    // width to compare with.
    if (!layout.hasSize()) {
        return;
    }
    const std::vector<LayoutFile::Line>& rows = layout.getRows();
    const auto wanted = static_cast<std::size_t>(layout.getRowCount());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const LayoutFile::Line& row = rows[index];
        // The first surplus row is reported once and ends the loop, so a file with ten rows too
        // many gives one failure and not ten.
        if (index == wanted) {
            fail(failures, row.number, 3,
                 "more rows than the " + std::to_string(wanted) + " the size line gives");
            break;
        }
        if (row.text.size() != static_cast<std::size_t>(layout.getColumns())) {
            fail(failures, row.number, 3,
                 "the row has " + std::to_string(row.text.size()) + " characters, not " +
                     std::to_string(layout.getColumns()));
        }
        for (std::size_t column = 0; column < row.text.size(); ++column) {
            if (layout.keyFor(row.text[column]) == nullptr) {
                fail(failures, row.number, 3,
                     quotedKey(row.text[column]) + " in column " + std::to_string(column + 1) +
                         " has no key line");
                // One unknown character per row is enough, as a forgotten key line would otherwise
                // be reported for each cell that uses it. Columns in the message count from 1.
                break;
            }
        }
    }
    if (rows.size() < wanted) {
        // Missing rows have no line of their own, so the failure goes to the size line that asks
        // for them.
        fail(failures, 1, 3,
             std::to_string(wanted) + " rows expected, " + std::to_string(rows.size()) + " found");
    }
}

void checkHeight(const LayoutFile& layout, std::vector<Failure>& failures) {
    // The border counts towards the height, so the limit for the rows themselves is 12 less than
    // kTemplateRows. No template is needed here, since checkTemplate requires each one to have
    // exactly that many rows.
    if (layout.hasSize() && layout.getLevelHeight() > LayoutRules::kTemplateRows) {
        fail(failures, 1, 4,
             "the level would be " + std::to_string(layout.getLevelHeight()) + " cells high, more than the " +
                 std::to_string(LayoutRules::kTemplateRows) + " rows of the templates");
    }
}

// Every cell reachable on foot from the start: open cells and doors, side by side.
std::vector<bool> reachableFrom(const LayoutFile& layout, MapPoint start) {
    const int width = layout.getLevelWidth();
    std::vector<bool> reached(static_cast<std::size_t>(width) *
                              static_cast<std::size_t>(layout.getLevelHeight()));
    // Cells are numbered row by row without a range check: at a width of 76, cell (15, 10) gets
    // 775. Whoever calls this must know that the cell lies in the level.
    auto index = [width](MapPoint cell) {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(cell.x);
    };
    std::deque<MapPoint> waiting{start};
    // The start must lie on the map, which checkStairsDown makes sure of by testing that it is
    // open before calling.
    reached[index(start)] = true;
    while (!waiting.empty()) {
        const MapPoint cell = waiting.front();
        waiting.pop_front();
        for (MapPoint step : {MapPoint(0, 1), MapPoint(1, 0), MapPoint(0, -1), MapPoint(-1, 0)}) {
            const MapPoint next = cell + step;
            // The order of the tests matters: isOpen and isDoor are false off the map, so the
            // index is taken only for cells that exist. Marking a cell when it is queued, not when
            // it is taken out, lets it enter the queue once.
            if ((isOpen(layout, next) || isDoor(layout, next)) && !reached[index(next)]) {
                reached[index(next)] = true;
                waiting.push_back(next);
            }
        }
    }
    return reached;
}

void checkStairsDown(const LayoutFile& layout, LayoutKind kind, const std::vector<MapPoint>& stairsUp,
                     std::vector<Failure>& failures) {
    const std::vector<MapPoint> stairsDown = cellsMeaning(layout, TileMeaning::StairsDown);
    // Satan's hall must have no stairs down, while the other kinds need exactly one.
    if (kind == LayoutKind::Satan) {
        if (!stairsDown.empty()) {
            fail(failures, layout.lineOfCell(stairsDown.front()), 6,
                 "Satan's hall has stairs down at " + cellText(stairsDown.front()) +
                     ", but the run ends there");
        }
        return;
    }
    if (stairsDown.size() != 1) {
        // With two or more, the line is that of the second, the first one too many; with none
        // there is no line to give.
        fail(failures, stairsDown.size() > 1 ? layout.lineOfCell(stairsDown[1]) : 0, 6,
             std::to_string(stairsDown.size()) + " stairs-down cells, one expected");
        return;
    }
    MapPoint start(kTutorialWalkStartX, kTutorialWalkStartY);
    if (kind != LayoutKind::Tutorial) {
        // Without a single up stairs the start of the walk is unknown, and rule 5 has already
        // reported that.
        if (stairsUp.size() != 1) {
            return;
        }
        start = LayoutRules::arrivalCells(stairsUp.front()).front();
    }
    const MapPoint& down = stairsDown.front();
    if (!isOpen(layout, start)) {
        fail(failures, lineNear(layout, start, down), 6,
             "the walk to the stairs down starts at " + cellText(start) + ", which is not open");
        return;
    }
    const std::vector<bool> reached = reachableFrom(layout, start);
    const int width = layout.getLevelWidth();
    // One reached neighbour is enough. The stairs cell itself is not tested, so it need not count
    // as open; the map test comes first because it guards the index into reached.
    for (MapPoint step : {MapPoint(0, 1), MapPoint(1, 0), MapPoint(0, -1), MapPoint(-1, 0)}) {
        const MapPoint next = down + step;
        if (isOnMap(layout, next) &&
            reached[static_cast<std::size_t>(next.y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(next.x)]) {
            return;
        }
    }
    fail(failures, layout.lineOfCell(down), 6,
         "no neighbour of the stairs down at " + cellText(down) + " can be reached on foot from " +
             cellText(start));
}

// Cells and runs of cells as the fixed-cell lists give them.
std::vector<MapPoint> cellsIn(int fromX, int toX, int fromY, int toY) {
    // Both ends are included: cellsIn(16, 18, 18, 18) gives three cells in a row, and cellsIn(22,
    // 24, 20, 21) gives six.
    std::vector<MapPoint> cells;
    for (int y = fromY; y <= toY; ++y) {
        for (int x = fromX; x <= toX; ++x) {
            cells.emplace_back(x, y);
        }
    }
    return cells;
}

// What one kind of level demands of particular cells. The three lists ask for different things: an
// open cell, a door, or merely a cell on the map, which may also be wall or border. Coordinates
// are level cells and so include the border.
struct FixedCells {
    std::vector<MapPoint> open;
    std::vector<MapPoint> doors;
    std::vector<MapPoint> onMap;
    // The arrival cells lie at or below this row; no limit when 0.
    int highestArrivalRow = 0;
};

FixedCells fixedCellsOf(LayoutKind kind) {
    FixedCells fixed;
    switch (kind) {
        case LayoutKind::Genie:
            fixed.open = {MapPoint(23, 22), MapPoint(23, 21), MapPoint(23, 19), MapPoint(23, 13),
                          MapPoint(23, 14), MapPoint(21, 19), MapPoint(25, 19)};
            // Runs of cells are added to the single ones, so checkFixedCells can treat them alike.
            for (const std::vector<MapPoint>& run :
                 {cellsIn(16, 18, 18, 18), cellsIn(28, 30, 18, 18), cellsIn(22, 24, 20, 21)}) {
                fixed.open.insert(fixed.open.end(), run.begin(), run.end());
            }
            fixed.doors = {MapPoint(23, 15), MapPoint(16, 21), MapPoint(28, 21), MapPoint(19, 18),
                           MapPoint(27, 18)};
            break;
        case LayoutKind::Pope:
            fixed.open = {MapPoint(15, 26), MapPoint(19, 26), MapPoint(11, 26), MapPoint(12, 21),
                          MapPoint(12, 30), MapPoint(18, 21), MapPoint(18, 30), MapPoint(13, 24),
                          MapPoint(13, 28), MapPoint(17, 24), MapPoint(17, 28)};
            fixed.doors = {MapPoint(15, 21), MapPoint(15, 30)};
            // The highest arrival cells lie one below the up stairs, so stairs at y = 23 just pass
            // and stairs at y = 24 fail.
            fixed.highestArrivalRow = 22;
            break;
        case LayoutKind::Satan:
            fixed.open = {MapPoint(23, 34), MapPoint(21, 30), MapPoint(25, 30)};
            fixed.doors = {MapPoint(23, 27)};
            // Being on the map at (23, 40) takes a height above 40, which means at least 29 rows
            // in the file.
            fixed.onMap = {MapPoint(23, 40)};
            fixed.highestArrivalRow = 32;
            break;
        case LayoutKind::Tutorial:
            fixed.open = {MapPoint(9, 12),  MapPoint(8, 12),  MapPoint(7, 14),  MapPoint(7, 10),
                          MapPoint(13, 12), MapPoint(14, 13), MapPoint(13, 17), MapPoint(13, 18),
                          MapPoint(14, 19), MapPoint(15, 19), MapPoint(21, 20), MapPoint(21, 21),
                          MapPoint(22, 17), MapPoint(25, 17), MapPoint(29, 17), MapPoint(30, 20),
                          MapPoint(28, 23)};
            // The basement door, which the tutorial keeps shut until its intro has played.
            fixed.doors = {MapPoint(13, 14)};
            break;
        // Random levels have no fixed cells, so the empty lists make checkFixedCells pass without
        // a failure.
        case LayoutKind::Random:
            break;
    }
    return fixed;
}

// The first picture index a key can give that the template has no tile for: base to base + range, and
// for room floor also base to base + 4 and the range itself, which the room-floor draw can give.
std::optional<int> firstIndexWithoutTile(const TileDescription& key, const LayoutRules::Template& tileMap) {
    // A negative range counts as 0, so the base itself is still tested. A key with base 10 and
    // range 3 gives 10 to 13.
    std::vector<std::pair<int, int>> spans = {{key.base, key.base + std::max(key.range, 0)}};
    if (key.isRoomFloor()) {
        // Room floor with base 10 and range 2 is tested for 10 to 12, then 10 to 14, then 2. The
        // result is the first miss in that order, not the smallest index.
        spans.emplace_back(key.base, key.base + 4);
        spans.emplace_back(key.range, key.range);
    }
    for (const auto& [first, last] : spans) {
        for (int index = first; index <= last; ++index) {
            if (!tileMap.hasTileForIndex(index)) {
                return index;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool LayoutRules::Template::hasTileForIndex(int index) const {
    if (index < 0) {
        return false;
    }
    // Tile ids count from 1 and picture indexes from 0, so a tile set starting at 1 with 100 tiles
    // covers indexes 0 to 99. Working in 64 bits keeps the largest int from overflowing when 1 is
    // added.
    const auto gid = static_cast<std::uint64_t>(index) + 1;
    return std::any_of(tileSets.begin(), tileSets.end(), [gid](const auto& tileSet) {
        return gid >= tileSet.first && gid < std::uint64_t{tileSet.first} + tileSet.second;
    });
}

LayoutKind LayoutRules::kindForFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // Folders are dropped, so "maps/DarkPope.map" is recognised by its last part. The comparison
    // is exact, including case, and a name that matches none of the four is treated as a random
    // layout.
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name == "GenieBossLevel.map") {
        return LayoutKind::Genie;
    }
    if (name == "DarkPope.map") {
        return LayoutKind::Pope;
    }
    if (name == "SatanBossLevel.map") {
        return LayoutKind::Satan;
    }
    if (name == "Tutorial.map") {
        return LayoutKind::Tutorial;
    }
    return LayoutKind::Random;
}

std::optional<LayoutKind> LayoutRules::kindForWord(std::string_view word) {
    // The words come from wordForKind, so they are spelled in one place; a new kind has to be
    // added to this list as well as to that switch. Unlike an unknown file name, an unknown word
    // gives no kind at all.
    for (LayoutKind kind :
         {LayoutKind::Random, LayoutKind::Genie, LayoutKind::Pope, LayoutKind::Satan, LayoutKind::Tutorial}) {
        if (word == wordForKind(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

const char* LayoutRules::wordForKind(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Genie:
            return "genie";
        case LayoutKind::Pope:
            return "pope";
        case LayoutKind::Satan:
            return "satan";
        case LayoutKind::Tutorial:
            return "tutorial";
        case LayoutKind::Random:
            break;
    }
    return "random";
}

std::vector<LayoutRules::Failure> LayoutRules::checkFormat(const LayoutFile& layout) {
    std::vector<Failure> failures;
    // These checks need neither the kind of level nor a template.
    checkLines(layout, failures);
    checkKeys(layout, failures);
    checkRows(layout, failures);
    checkHeight(layout, failures);
    return failures;
}

std::vector<LayoutRules::Failure> LayoutRules::checkLevel(const LayoutFile& layout, LayoutKind kind) {
    std::vector<Failure> failures = checkFormat(layout);
    // Without a size the level would consist of border alone, and the place checks would report
    // failures that merely follow from the bad size line.
    if (layout.hasSize()) {
        checkPlaces(layout, kind, failures);
        checkFixedCells(layout, kind, failures);
    }
    return failures;
}

std::vector<LayoutRules::Failure> LayoutRules::checkEverything(std::string_view text, LayoutKind kind,
                                                               const std::vector<Template>& templates) {
    const LayoutFile layout = LayoutFile::parse(text);
    std::vector<Failure> failures = checkLevel(layout, kind);
    // The arrival cells lead down to the right, so a layout can pass as drawn and still fail
    // mirrored. With up stairs at (20, 30), the mirrored level needs the cells that are drawn at
    // (19, 29), (19, 28) and (18, 27) to be open too.
    if (kind == LayoutKind::Random && layout.hasSize()) {
        LayoutFile mirrored = LayoutFile::parse(LayoutFile::mirroredText(text));
        // This has to come before the checks, so that their failures name lines of the file as it
        // was written.
        mirrored.numberRowsAs(layout);
        std::vector<Failure> mirroredFailures;
        // Only the places are checked again: the header passes through the mirror unchanged, and a
        // random layout has no fixed cells.
        checkPlaces(mirrored, kind, mirroredFailures);
        for (Failure& failure : mirroredFailures) {
            failure.detail += " (drawn mirrored)";
            failures.push_back(std::move(failure));
        }
    }
    for (const Template& tileMap : templates) {
        checkTemplate(layout, tileMap, failures);
    }
    return failures;
}

std::vector<MapPoint> LayoutRules::arrivalCells(MapPoint stairsUp) {
    // The order matters to the callers: checkStairsDown starts its walk at the first cell,
    // directly below the stairs, and the tutorial keeps that one alone. Stairs at (10, 13) give
    // (10, 12), (11, 12), (11, 11) and (12, 10).
    return {stairsUp + MapPoint(0, -1), stairsUp + MapPoint(1, -1), stairsUp + MapPoint(1, -2),
            stairsUp + MapPoint(2, -3)};
}

std::string LayoutRules::describe(const Failure& failure, const std::string& layoutFile) {
    return (failure.file.empty() ? layoutFile : failure.file) + ":" + std::to_string(failure.line) +
           ": rule " + std::to_string(failure.rule) + ": " + failure.detail;
}

void LayoutRules::checkPlaces(const LayoutFile& layout, LayoutKind kind, std::vector<Failure>& failures) {
    const std::vector<MapPoint> stairsUp = cellsMeaning(layout, TileMeaning::StairsUp);
    if (stairsUp.size() != 1) {
        fail(failures, stairsUp.size() > 1 ? layout.lineOfCell(stairsUp[1]) : 0, 5,
             std::to_string(stairsUp.size()) + " stairs-up cells, one expected");
    } else {
        std::vector<MapPoint> arrivals = arrivalCells(stairsUp.front());
        if (kind == LayoutKind::Tutorial) {
            arrivals.resize(1);
        }
        for (MapPoint cell : arrivals) {
            if (!isOpen(layout, cell)) {
                // An arrival cell can fall into the border, which has no line in the file, so the
                // line of the stairs is used then.
                fail(failures, lineNear(layout, cell, stairsUp.front()), 5,
                     "the arrival cell " + cellText(cell) + " below the up stairs at " +
                         cellText(stairsUp.front()) + " is not open");
            }
        }
    }
    // This runs even when the up stairs are missing or repeated, because the number of stairs down
    // can be judged without them.
    checkStairsDown(layout, kind, stairsUp, failures);

    const std::vector<MapPoint> shops = cellsMeaning(layout, TileMeaning::Shopkeeper);
    if (shops.size() > 1) {
        fail(failures, layout.lineOfCell(shops[1]), 7,
             std::to_string(shops.size()) + " shopkeeper cells, at most one allowed");
    } else if (shops.empty() && kind == LayoutKind::Random) {
        fail(failures, 0, 7, "a random layout needs a shopkeeper cell");
    }

    // Distances are measured from the up stairs, so there has to be exactly one.
    if (kind == LayoutKind::Random && stairsUp.size() == 1) {
        const std::vector<MapPoint> rooms = cellsMeaning(layout, TileMeaning::RoomFloor);
        const auto far = std::count_if(rooms.begin(), rooms.end(), [&stairsUp](MapPoint cell) {
            return cheapDistanceBetweenPoints(cell, stairsUp.front()) > kChestDistance;
        });
        if (far < kChestCellsNeeded) {
            fail(failures, layout.lineOfCell(stairsUp.front()), 8,
                 std::to_string(far) + " room cells lie more than " + std::to_string(kChestDistance) +
                     " steps from the up stairs, " + std::to_string(kChestCellsNeeded) +
                     " needed for the chests");
        }
    }
}

void LayoutRules::checkFixedCells(const LayoutFile& layout, LayoutKind kind, std::vector<Failure>& failures) {
    const FixedCells fixed = fixedCellsOf(kind);
    for (MapPoint cell : fixed.open) {
        if (!isOpen(layout, cell)) {
            fail(failures, layout.lineOfCell(cell), 9, cellText(cell) + " must be open");
        }
    }
    for (MapPoint cell : fixed.doors) {
        if (!isDoor(layout, cell)) {
            fail(failures, layout.lineOfCell(cell), 9, cellText(cell) + " must be a door");
        }
    }
    for (MapPoint cell : fixed.onMap) {
        if (!isOnMap(layout, cell)) {
            // A cell off the map has no row, so the failure points to the size line, which decides
            // how far the map reaches.
            fail(failures, 1, 9, cellText(cell) + " must lie on the map");
        }
    }
    const std::vector<MapPoint> stairsUp = cellsMeaning(layout, TileMeaning::StairsUp);
    if (fixed.highestArrivalRow > 0 && stairsUp.size() == 1) {
        // All four arrival cells are tested, and each one that lies too high gives its own
        // failure.
        for (MapPoint cell : arrivalCells(stairsUp.front())) {
            if (cell.y > fixed.highestArrivalRow) {
                fail(failures, layout.lineOfCell(stairsUp.front()), 9,
                     "the arrival cell " + cellText(cell) + " lies above row " +
                         std::to_string(fixed.highestArrivalRow) + ", past the point the fight starts");
            }
        }
    }
    // A tutorial without a single up stairs fails here as well as under rule 5.
    if (kind == LayoutKind::Tutorial && (stairsUp.size() != 1 || stairsUp.front() != kTutorialStairsUp)) {
        fail(failures, stairsUp.empty() ? 0 : layout.lineOfCell(stairsUp.front()), 9,
             "the tutorial's up stairs must stand at " + cellText(kTutorialStairsUp) +
                 ", above where the Wizard arrives");
    }
}

void LayoutRules::checkTemplate(const LayoutFile& layout, const Template& tileMap,
                                std::vector<Failure>& failures) {
    if (!tileMap.hasLayer) {
        failures.push_back(Failure{tileMap.file, 0, 4, "no layer \"Tile Layer 1\""});
        return;
    }
    if (tileMap.rows != kTemplateRows) {
        failures.push_back(Failure{
            tileMap.file, 0, 4,
            "the layer has " + std::to_string(tileMap.rows) + " rows, not " + std::to_string(kTemplateRows)});
    }
    const int fallbackWidth = kFallbackColumns + 2 * LayoutFile::kBorderCells;
    // This holds whatever the layout at hand, because the fallback layout has to fit into each
    // template too.
    if (tileMap.columns < fallbackWidth) {
        failures.push_back(Failure{tileMap.file, 0, 4,
                                   "the layer has " + std::to_string(tileMap.columns) +
                                       " columns, fewer than the fallback layout's " +
                                       std::to_string(fallbackWidth)});
    }
    if (layout.hasSize() && tileMap.columns < layout.getLevelWidth()) {
        fail(failures, 1, 4,
             "the level is " + std::to_string(layout.getLevelWidth()) + " cells wide, " + tileMap.file +
                 " only " + std::to_string(tileMap.columns));
    }
    // Repeated definitions of a key are tested as well, although keyFor would use the first one
    // only.
    for (const LayoutFile::KeyLine& line : layout.getKeyLines()) {
        const std::optional<int> missing = firstIndexWithoutTile(line.description, tileMap);
        if (missing) {
            fail(failures, line.number, 4,
                 "key " + quotedKey(line.description.key) + " can draw picture " + std::to_string(*missing) +
                     ", which " + tileMap.file + " has no tile for");
        }
    }
}

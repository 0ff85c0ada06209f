/*
 * Tests the layout text format, the checker that judges it and the seeded generator that draws it.
 * Most tests start from roomRows(), a small valid room, change a few characters, turn it into text
 * with roomText() and pass that to Layout::parse or to LayoutChecker. Cells are counted in level
 * coordinates, which add a border of 6 on each side and let y grow upward, while the row vectors
 * count from the top. The generator tests close the loop by running drawn layouts through the same
 * checker, mirrored form included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/layoutgen/Layout.h"
#include "tools/layoutgen/LayoutChecker.h"
#include "tools/layoutgen/RandomLayoutGenerator.h"

namespace {

using layoutgen::Cell;
using layoutgen::Layout;
using layoutgen::LayoutChecker;
using layoutgen::LayoutRules;
using layoutgen::RandomLayoutGenerator;

// One room of 16 x 8 cells with the up stairs and the down stairs in its top wall.
std::vector<std::string> roomRows() {
    // The picture is 20 columns by 12 rows of wall, with floor in rows 2 to 9 and columns 2 to 17.
    // Tests that edit it count on these positions, on the up stairs at row 1, column 5, and on the
    // down stairs at row 1, column 14.
    std::vector<std::string> rows(12, std::string(20, '.'));
    for (int row = 2; row <= 9; ++row) {
        for (int column = 2; column <= 17; ++column) {
            rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = ':';
        }
    }
    rows[1][5] = '<';
    rows[1][14] = '>';
    return rows;
}

// The rows are taken by value so they can be moved into the Layout, and the default argument
// builds a fresh room at each call.
std::string roomText(std::vector<std::string> rows = roomRows()) {
    return Layout(RandomLayoutGenerator::standardKeys(), std::move(rows)).text();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Replaces the first match and no other. A pattern that is not found fails the test but leaves
    // the text as it was, so a case cannot quietly check an unaltered room.
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string firstProblem(const std::string& text, LayoutRules rules = {}) {
    std::vector<std::string> problems = LayoutChecker(rules).check(text);
    // An empty string means that no problem was found. Searching it for an expected message gives
    // npos, so a fault that goes unnoticed fails the test.
    return problems.empty() ? "" : problems.front();
}

TEST(LayoutFile, CellsCountInsideTheBorderWithYGrowingUpward) {
    std::vector<std::string> rows(20, std::string(30, '.'));
    rows[0][0] = '<';
    rows[19][29] = '>';
    std::string error;
    std::optional<Layout> layout = Layout::parse(roomText(rows), error);
    ASSERT_TRUE(layout.has_value()) << error;
    // The level is the text plus 6 cells on each side: 30 + 12 = 42 wide and 20 + 12 = 32 high.
    EXPECT_EQ(layout->levelWidth(), 42);
    EXPECT_EQ(layout->levelHeight(), 32);
    // Column 0 of the top row becomes x = 6 and y = 6 + 19 = 25. The bottom row's column 29
    // becomes x = 6 + 29 = 35 and y = 6.
    EXPECT_EQ(layout->cellsWhere([](const auto& key) { return key.isStairsUp(); }),
              (std::vector<Cell>{{6, 25}}));
    EXPECT_EQ(layout->cellsWhere([](const auto& key) { return key.isStairsDown(); }),
              (std::vector<Cell>{{35, 6}}));
    // Cell (0, 0) lies in the border, outside the text, and still has to answer as wall.
    EXPECT_EQ(layout->keyAt({0, 0})->name, "wall");
}

TEST(LayoutFile, NamesMeanWhatTheLevelReaderMakesOfThem) {
    struct Case {
        const char* name;
        bool torch, door, room, stairsDown, stairsUp, shop;
    };
    // Several names contain more than one known word and pin which one wins: door beats room, and
    // stairs-down beats stairs-up. "torch-wall" is no torch, while "trapdoor" does count as a
    // door.
    const std::vector<Case> cases = {
        {"torch", true, false, false, false, false, false},
        {"torch-wall", false, false, false, false, false, false},
        {"trapdoor", false, true, false, false, false, false},
        {"door-ground-room", false, true, false, false, false, false},
        {"dark-ground-room", false, false, true, false, false, false},
        {"stairs-down-stairs-up", false, false, false, true, false, false},
        {"old-stairs-up", false, false, false, false, true, false},
        {"shopkeeper", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        layoutgen::TileKey key;
        key.name = c.name;
        EXPECT_EQ(key.isTorch(), c.torch) << c.name;
        EXPECT_EQ(key.isDoor(), c.door) << c.name;
        EXPECT_EQ(key.isRoom(), c.room) << c.name;
        EXPECT_EQ(key.isStairsDown(), c.stairsDown) << c.name;
        EXPECT_EQ(key.isStairsUp(), c.stairsUp) << c.name;
        EXPECT_EQ(key.isShopkeeper(), c.shop) << c.name;
    }
}

TEST(LayoutFile, MirroringReversesRowsExchangingPairedWallsAsTheGameWritesIt) {
    // Row "abd" reversed is "dba"; a and c are a left and right pair, so the a becomes c and the
    // result is "dbc". The d stays, since the text defines no partner for it.
    const std::string text =
        "3,1\nnote\na,wall-l,0,7,0,\nb,ground-room,1,0,0,\nc,wall-r,0,7,0,\nd,wall-tl,0,7,0,\n\nabd\n";
    // Each row goes out reversed with its line feed in front, and a line feed closes the text; only
    // pairs whose both names are defined take part in the exchange.
    EXPECT_EQ(
        layoutgen::mirroredText(text),
        "3,1\nnote\na,wall-l,0,7,0,\nb,ground-room,1,0,0,\nc,wall-r,0,7,0,\nd,wall-tl,0,7,0,\n\n\ndbc\n");
    std::string error;
    std::optional<Layout> mirrored = Layout::parse(layoutgen::mirroredText(roomText()), error);
    ASSERT_TRUE(mirrored.has_value()) << error;
    // In the mirrored room column 5 of 20 becomes column 19 - 5 = 14, so x is 20; row 1 of 12
    // keeps its height at y = 16. The parse also shows that the added line feed does not shift the
    // rows.
    EXPECT_EQ(mirrored->cellsWhere([](const auto& key) { return key.isStairsUp(); }),
              (std::vector<Cell>{{6 + 19 - 5, 6 + 12 - 1 - 1}}));
}

TEST(LayoutChecker, AWellFormedRoomPasses) {
    EXPECT_EQ(LayoutChecker().check(roomText()), std::vector<std::string>{});
}

TEST(LayoutChecker, EachFaultIsNamed) {
    // The up stairs at row 1, column 5 put the arrival one column right and two rows down. That is
    // row 3, column 6, or cell (6 + 6, 6 + 11 - 3) = (12, 14), which is walled up here.
    std::vector<std::string> blockedArrival = roomRows();
    blockedArrival[3][6] = '.';
    // This room has two rows of eight floor cells. Row 3, column 4 is still floor, so the arrival
    // cell below its up stairs is not what fails.
    std::vector<std::string> cramped(12, std::string(20, '.'));
    for (int column = 2; column <= 9; ++column) {
        cramped[2][static_cast<std::size_t>(column)] = ':';
        cramped[3][static_cast<std::size_t>(column)] = ':';
    }
    cramped[1][3] = '<';
    cramped[1][8] = '>';
    std::vector<std::string> sealed = roomRows();
    // Row 10 stays solid wall, so these four floor cells have no way to the main room.
    sealed[11] = "..::::..............";
    std::vector<std::string> noDown = roomRows();
    noDown[1][14] = '.';
    std::vector<std::string> twoUps = roomRows();
    twoUps[1][10] = '<';
    std::vector<std::string> blindDoor = roomRows();
    // The corner door has nothing but wall around it inside the text.
    blindDoor[0][0] = 'D';
    std::vector<std::string> tall = roomRows();
    // 69 rows plus the border of 12 make a level 81 high, one over the limit of 80.
    tall.resize(69, std::string(20, '.'));

    struct Case {
        std::string text;
        const char* problem;
    };
    // The expected texts are fragments of the first problem reported. A case therefore also
    // depends on the checker's order: an edit that breaks a second rule may be reported under that
    // one instead.
    const std::vector<Case> cases = {
        {replaced(roomText(), "\n", "\r\n"), "carriage return"},
        {roomText().substr(0, roomText().size() - 1), "last line has no line feed"},
        {replaced(roomText(), ":,ground-room,1,0,5,", ":,ground-room,1,0,5"), "five fields"},
        {replaced(roomText(), "..::", "..?:"), "no key for '?'"},
        {replaced(roomText(), ".,wall,0,7,1,\n", ""), "no key for '.'"},
        {replaced(roomText(), "20,12", "21,12"), "a row of 20 characters"},
        {replaced(roomText(), "20,12", "20,13"), "12 rows"},
        {roomText(tall), "more than 80 x 80"},
        {roomText(twoUps), "2 up stairs"},
        {roomText(noDown), "0 down stairs, not 1"},
        {roomText(blockedArrival), "arrival cell (12, 14)"},
        {roomText(cramped), "fewer than 10"},
        {roomText(sealed), "cannot be reached"},
        {roomText(blindDoor), "no room floor beside it"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(firstProblem(c.text).find(c.problem), std::string::npos)
            << "expected '" << c.problem << "', got '" << firstProblem(c.text) << "'";
    }
}

TEST(LayoutChecker, RulesRelaxForTheLastLevelAndForSealedRooms) {
    std::vector<std::string> rows = roomRows();
    // Takes away the down stairs and adds a sealed pocket in row 11. The test above shows that the
    // default rules object to both, so the pass here comes from the two relaxed settings.
    rows[1][14] = '.';
    rows[11] = "..::::..............";
    LayoutRules lastLevel;
    lastLevel.needsStairsDown = false;
    lastLevel.allRoomsReachable = false;
    EXPECT_EQ(LayoutChecker(lastLevel).check(roomText(rows)), std::vector<std::string>{});
}

TEST(LayoutChecker, MirroredRulesNeedRoomForTheArrivalOnBothSides) {
    std::vector<std::string> rows = roomRows();
    rows[1][5] = '.';
    // With the stairs in column 2 the arrival is column 3, which is floor. Mirrored, the stairs
    // move to column 17 and the arrival to column 18, which is wall, so the same text passes one
    // way round and fails the other.
    rows[1][2] = '<';
    LayoutRules rules;
    EXPECT_EQ(LayoutChecker(rules).check(roomText(rows)), std::vector<std::string>{});
    rules.checkMirrored = true;
    EXPECT_NE(firstProblem(roomText(rows), rules).find("mirrored: the arrival cell"), std::string::npos);
}

TEST(RandomLayouts, TheSameSeedWritesTheSameBytesAndAnotherSeedAnotherLayout) {
    // A new generator is built for each call, so equal text shows that the seed alone decides the
    // layout and that nothing carries over between generators.
    const std::string first = RandomLayoutGenerator(1801).generate().text();
    EXPECT_EQ(RandomLayoutGenerator(1801).generate().text(), first);
    EXPECT_NE(RandomLayoutGenerator(1802).generate().text(), first);
}

TEST(RandomLayouts, DrawnLayoutsPassBothWaysRoundWithEveryFixtureOnce) {
    LayoutRules rules;
    rules.checkMirrored = true;
    // The seed is added to the failure message, so a failing layout can be drawn again by itself.
    for (long seed = 1; seed <= 30; ++seed) {
        const Layout layout = RandomLayoutGenerator(seed).generate();
        EXPECT_EQ(LayoutChecker(rules).check(layout.text()), std::vector<std::string>{}) << "seed " << seed;
        // One shopkeeper is required exactly, while torches and doors need only be present.
        EXPECT_EQ(layout.cellsWhere([](const auto& key) { return key.isShopkeeper(); }).size(), 1u);
        EXPECT_FALSE(layout.cellsWhere([](const auto& key) { return key.isTorch(); }).empty());
        EXPECT_FALSE(layout.cellsWhere([](const auto& key) { return key.isDoor(); }).empty());
    }
}

}  // namespace

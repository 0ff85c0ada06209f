/*
 * Checks how layout texts are read, mirrored and judged. Small texts written in place pin down
 * single key lines, the mirroring and the cell arithmetic; whole fixtures and the built-in
 * fallback then go through the rules. The last part is a table of edits, each of which spoils a
 * good fixture in one way, run by one parameterized test that compares the first reported failure.
 * A change to a fixture's text or line count can therefore upset many rows of that table at once.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "svn/world/FallbackLayout.h"
#include "svn/world/LayoutFile.h"
#include "svn/world/LayoutRules.h"
#include "svn/world/TileDescription.h"

namespace {

// Binary mode keeps the bytes as they are, so line feeds and carriage returns reach the checks
// untouched. A file that can't be opened gives an empty text, not an error here.
std::string fixture(const std::string& name) {
    std::ifstream file(std::string(VTL_FIXTURES_DIR "/layouts/") + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Changes the first match only, so a search text must be long enough to hit the intended row
// first. A text that isn't found is reported as a test failure and returned unchanged, which shows
// when a fixture has moved on from the edit made to it.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// No failures give an empty string, so comparing with "" both tests for a pass and prints every
// failure when there is one.
std::string lines(const std::vector<LayoutRules::Failure>& failures) {
    std::string all;
    for (const LayoutRules::Failure& failure : failures) {
        all += LayoutRules::describe(failure, "layout") + "\n";
    }
    return all;
}

TEST(TileDescriptionTest, KeyLinesReadAsTheLevelReadsThem) {
    const TileDescription room = TileDescription::fromKeyLine("a,ground-room,1,10,2,");
    EXPECT_EQ(room.key, 'a');
    EXPECT_EQ(room.name, "ground-room");
    EXPECT_TRUE(room.traversable);
    EXPECT_EQ(room.base, 10);
    EXPECT_EQ(room.range, 2);
    EXPECT_EQ(room.meaning(), TileMeaning::RoomFloor);

    // The field no comma follows loses the line's last character.
    EXPECT_EQ(TileDescription::fromKeyLine("a,ground-room,1,10,2").range, 0);
    // The last character goes even when digits remain: "25" is cut to "2", and "wall" below
    // becomes "wal".
    EXPECT_EQ(TileDescription::fromKeyLine("a,ground-room,1,10,25").range, 2);
    const TileDescription shortLine = TileDescription::fromKeyLine("b,wall");
    EXPECT_EQ(shortLine.name, "wal");
    EXPECT_FALSE(shortLine.traversable);
    // The number is too large for a 32-bit int and comes out as the upper limit of 1000000, while
    // a negative base is kept as it is.
    EXPECT_EQ(TileDescription::fromKeyLine("c,x,0,-3,99999999999,").range, 1000000);
    EXPECT_EQ(TileDescription::fromKeyLine("c,x,0,-3,0,").base, -3);
}

// One name can contain several of the words, and the order of the tests decides. "door" wins over
// both "torch" and "ground-room", and "stairs-up" wins over "shopkeeper". A torch must match as a
// whole name, since "torch-wall" is plain.
TEST(TileDescriptionTest, NamesAreTestedInTheReadersOrder) {
    struct Case {
        const char* name;
        TileMeaning meaning;
    };
    const Case cases[] = {
        {"torch", TileMeaning::Torch},
        {"torch-wall", TileMeaning::Plain},
        {"oak-door", TileMeaning::Door},
        {"torch-door", TileMeaning::Door},
        {"door-ground-room", TileMeaning::Door},
        {"big-ground-room", TileMeaning::RoomFloor},
        {"stairs-down", TileMeaning::StairsDown},
        {"stairs-up-shopkeeper", TileMeaning::StairsUp},
        {"a-shopkeeper", TileMeaning::Shopkeeper},
        {"groundVert", TileMeaning::LavaInHell},
        {"groundHoriz-2", TileMeaning::LavaInHell},
        {"ground-corridor", TileMeaning::Plain},
    };
    for (const Case& entry : cases) {
        TileDescription key;
        key.setName(entry.name);
        EXPECT_EQ(key.meaning(), entry.meaning) << entry.name;
    }
    // A door may be walked through and still not count as open, so the two questions must stay
    // separate.
    TileDescription door = TileDescription::fromKeyLine("D,oak-door,1,6,0,");
    EXPECT_TRUE(door.traversable);
    EXPECT_FALSE(door.isOpen());
}

TEST(LayoutFileTest, TheMirrorReversesEachRowWithItsLineFeedAndExchangesTheWallPairs) {
    const std::string text =
        "3,1\nx\na,wall-l,0,1,0,\nb,ground,1,2,0,\nc,wall-r,0,3,0,\n.,void,0,0,0,\n\nabb\n";
    // The row "abb" with its line feed reads backwards as "\nbba", and exchanging a with c makes
    // that "\nbbc". The line feed now stands in front, which leaves an empty line before the row,
    // and the text still ends in a line feed.
    const std::string mirrored = LayoutFile::mirroredText(text);
    EXPECT_EQ(mirrored,
              "3,1\nx\na,wall-l,0,1,0,\nb,ground,1,2,0,\nc,wall-r,0,3,0,\n.,void,0,0,0,\n\n\nbbc\n");
    // The extra empty line must not count as a row, or the mirrored level would be shifted.
    const LayoutFile layout = LayoutFile::parse(mirrored);
    ASSERT_EQ(layout.getRows().size(), 1u);
    EXPECT_EQ(layout.getRows().front().text, "bbc");

    // "abc" turns to "cba", and the exchange of a and c turns it back, so a row with matching
    // walls at both ends is its own mirror image.
    const std::string abc = replaced(text, "abb\n", "abc\n");
    EXPECT_EQ(LayoutFile::parse(LayoutFile::mirroredText(abc)).getRows().front().text, "abc");
}

TEST(LayoutFileTest, OnlyWallNamesTheLayoutDefinesAreExchanged) {
    // "wall-r" is missing, so "wall-l" stays; "wall-tl" and "wall-tr" swap; "wall-bl2" is no wall name.
    const std::string text =
        "4,1\nx\na,wall-l,0,1,0,\nt,wall-tl,0,1,0,\nu,wall-tr,0,1,0,\nb,wall-bl2,0,1,0,\n\natub\n";
    // "atub" backwards is "buta"; exchanging t and u gives "btua", while a and b keep their
    // characters.
    EXPECT_EQ(LayoutFile::parse(LayoutFile::mirroredText(text)).getRows().front().text, "btua");
}

TEST(LayoutFileTest, CellsCountFromTheBottomInsideTheBorder) {
    // Only the last column of the first row is room floor, so one cell proves both axes.
    std::string text = "30,20\nsize\n.,wall,0,0,0,\n:,ground-room,1,0,0,\n\n";
    for (int row = 0; row < 20; ++row) {
        text += row == 0 ? std::string(29, '.') + ":\n" : std::string(30, '.') + "\n";
    }
    const LayoutFile layout = LayoutFile::parse(text);
    // The border adds 6 cells on each side: 30 + 12 = 42 and 20 + 12 = 32.
    EXPECT_EQ(layout.getLevelWidth(), 42);
    EXPECT_EQ(layout.getLevelHeight(), 32);
    EXPECT_TRUE(layout.keyAt(MapPoint(35, 25))->isRoomFloor());
    EXPECT_EQ(layout.lineOfCell(MapPoint(35, 25)), 6);
    EXPECT_EQ(layout.lineOfCell(MapPoint(6, 6)), 25);
    // Border cells have no character in the text and answer with the '.' key; x 42 is one past the
    // right edge and gives null.
    EXPECT_EQ(layout.keyAt(MapPoint(0, 0))->key, '.');
    EXPECT_EQ(layout.keyAt(MapPoint(42, 0)), nullptr);
}

TEST(LayoutRulesTest, OneLayoutOfEachKindPasses) {
    for (const char* name :
         {"random-small.map", "GenieBossLevel.map", "DarkPope.map", "SatanBossLevel.map", "Tutorial.map"}) {
        // The kind comes from the file name even with folders in front of it.
        const LayoutKind kind = LayoutRules::kindForFileName(std::string("some/folder/") + name);
        EXPECT_EQ(lines(LayoutRules::checkEverything(fixture(name), kind, {})), "") << name;
    }
}

TEST(LayoutRulesTest, ARandomLayoutThatFitsOnlyOneWayRoundFails) {
    const std::string text = fixture("random-mirror-breaks.map");
    // checkLevel judges the layout in the one direction it is given, so it passes here;
    // checkEverything also tries the mirrored text of a random layout and finds the failures.
    EXPECT_EQ(lines(LayoutRules::checkLevel(LayoutFile::parse(text), LayoutKind::Random)), "");
    const std::vector<LayoutRules::Failure> failures =
        LayoutRules::checkEverything(text, LayoutKind::Random, {});
    // Mirrored, the stairs stand against the right wall and three arrival cells are walls.
    ASSERT_EQ(failures.size(), 3u) << lines(failures);
    EXPECT_EQ(failures[0].rule, 5);
    EXPECT_EQ(failures[0].line, 16);
    EXPECT_NE(failures[0].detail.find("(19, 10)"), std::string::npos) << failures[0].detail;
    EXPECT_NE(failures[0].detail.find("mirrored"), std::string::npos);
    // The same layout as it is drawn mirrored fails in the game's own check.
    const LayoutFile mirrored = LayoutFile::parse(LayoutFile::mirroredText(text));
    EXPECT_FALSE(LayoutRules::checkLevel(mirrored, LayoutKind::Random).empty());
}

TEST(LayoutRulesTest, TheFallbackPassesRulesOneToEightForEveryKind) {
    for (LayoutKind kind :
         {LayoutKind::Random, LayoutKind::Genie, LayoutKind::Pope, LayoutKind::Satan, LayoutKind::Tutorial}) {
        const std::string text = FallbackLayout::textFor(kind);
        std::vector<LayoutRules::Failure> failures = LayoutRules::checkEverything(text, kind, {});
        // The fallback has no doors, so rule 9 is taken out here and looked at by itself below:
        // each failure left by checkLevel must be about a missing door, not about a cell that is
        // shut.
        std::erase_if(failures, [](const LayoutRules::Failure& failure) { return failure.rule == 9; });
        EXPECT_EQ(lines(failures), "") << LayoutRules::wordForKind(kind);
        // Rule 9's doors are missing, but every cell it needs open is room floor.
        const LayoutFile layout = LayoutFile::parse(text);
        for (const LayoutRules::Failure& failure : LayoutRules::checkLevel(layout, kind)) {
            EXPECT_NE(failure.detail.find("must be a door"), std::string::npos) << failure.detail;
        }
        EXPECT_TRUE(layout.keyAt(MapPoint(23, 22))->isRoomFloor());
        EXPECT_EQ(layout.cellsWhere([](const TileDescription& key) { return key.isDoor(); }).size(), 0u);
    }
    // Satan's layout must be without stairs down; rule 6 rejects them for that kind.
    const LayoutFile satan = LayoutFile::parse(FallbackLayout::textFor(LayoutKind::Satan));
    EXPECT_TRUE(
        satan.cellsWhere([](const TileDescription& key) { return key.meaning() == TileMeaning::StairsDown; })
            .empty());
}

struct BrokenLayout {
    const char* name;
    const char* file;
    LayoutKind kind;
    std::function<std::string(const std::string&)> breakIt;
    int rule;
    int line;
};

// The size line and the number of rows grow together, from 12 to 69, with 57 rows added. If they
// disagreed, the row count of rule 3 would fail before the height of rule 4.
std::string tallLayout(const std::string& base) {
    std::string text = replaced(base, "14,12\n", "14,69\n");
    for (int row = 12; row < 69; ++row) {
        text += ".::::::::::::.\n";
    }
    return text;
}

class LayoutRuleBreakTest : public testing::TestWithParam<BrokenLayout> {};

TEST_P(LayoutRuleBreakTest, FailsWithItsRuleAndLine) {
    // Only the first failure is compared, because one edit can break later rules too. The
    // emptiness check has to be fatal, since failures[0] would otherwise read past the end.
    const BrokenLayout& broken = GetParam();
    const std::string text = broken.breakIt(fixture(broken.file));
    const std::vector<LayoutRules::Failure> failures = LayoutRules::checkEverything(text, broken.kind, {});
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].rule, broken.rule) << lines(failures);
    EXPECT_EQ(failures[0].line, broken.line) << lines(failures);
}

const BrokenLayout kBrokenLayouts[] = {
    {"CarriageReturns", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "14,12\n", "14,12\r\n"); }, 1, 1},
    {"NoFinalLineFeed", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return text.substr(0, text.size() - 1); }, 1, 21},
    {"SizeLineNotTwoNumbers", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "14,12\n", "14;12\n"); }, 1, 1},
    {"EmptySecondLine", "random-small.map", LayoutKind::Random,
     [](const std::string& text) {
         // The line feed isn't part of the search text, so the second line stays in place but
         // empty.
         return replaced(text, "a small random level: two rooms joined by a door", "");
     },
     1, 2},
    {"KeyLineWithoutItsLastComma", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ":,ground-room,1,0,5,", ":,ground-room,1,0,5"); }, 2,
     4},
    {"KeyDefinedTwice", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "D,door,0,6,0,", "D,door,0,6,0,\n:,wall,0,7,0,"); },
     2, 9},
    {"EmptyKey", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "D,door,0,6,0,", "D,door,0,6,0,\n,wall,0,7,0,"); },
     2, 9},
    {"NoBorderKey", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ".,wall,0,7,1,\n", "#,wall,0,7,1,\n"); }, 2, 0},
    {"ShortRow", "random-small.map", LayoutKind::Random,
     [](const std::string& text) {
         return replaced(text, ".::::::::::::.\n..............\n", ".::::::::::::\n..............\n");
     },
     3, 20},
    {"UndefinedCharacter", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ".:$:::", ".:$:?:"); }, 3, 11},
    {"MissingRow", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "14,12\n", "14,13\n"); }, 3, 1},
    {"ExtraRow", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return text + "..............\n"; }, 3, 22},
    {"TooHigh", "random-small.map", LayoutKind::Random, tallLayout, 4, 1},
    {"NoStairsUp", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ".::::<::", ".:::::::"); }, 5, 0},
    {"ArrivalCellBlocked", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "<:::::::.\n.::::::", "<:::::::.\n.::::.:"); }, 5,
     17},
    {"StairsDownSealedOff", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, "......D.......", ".............."); }, 6, 11},
    {"TwoStairsDown", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ".::::<::", ".:>::<::"); }, 6, 16},
    {"StairsDownInSatansHall", "SatanBossLevel.map", LayoutKind::Satan,
     [](const std::string& text) { return replaced(text, ":T:::$::", ":T:::$>:"); }, 6, 15},
    {"TwoShopkeepers", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ".::::<::", ".:$::<::"); }, 7, 16},
    {"RandomWithoutShopkeeper", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ".:$::", ".::::"); }, 7, 0},
    {"NoRoomFloorForTheChests", "random-small.map", LayoutKind::Random,
     [](const std::string& text) { return replaced(text, ":,ground-room,", ":,ground,"); }, 8, 16},
    {"GenieDoorMissing", "GenieBossLevel.map", LayoutKind::Genie,
     [](const std::string& text) { return replaced(text, ":::::::::D:::", ":::::::::::::"); }, 9, 32},
    {"TutorialBasementWalledOff", "Tutorial.map", LayoutKind::Tutorial,
     [](const std::string& text) { return replaced(text, ".::::::D:", ".::::::.:"); }, 9, 39},
    {"TutorialStairsMoved", "Tutorial.map", LayoutKind::Tutorial,
     [](const std::string& text) { return replaced(text, ".:::<::", ".::::<:"); }, 9, 40},
};

// The names become part of the test names, so googletest needs them to be unique and made of
// letters and digits without spaces or dashes.
std::string brokenLayoutName(const testing::TestParamInfo<BrokenLayout>& tested) {
    return tested.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryRule, LayoutRuleBreakTest, testing::ValuesIn(kBrokenLayouts), brokenLayoutName);

}  // namespace

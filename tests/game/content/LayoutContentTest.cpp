/*
 * Checks the level layouts and the blank tile maps they are drawn on. Random layouts are compared
 * with fresh generator output and put through the layout checker, while the scripted levels go
 * through the same checker with exemptions and then have single cells tested against what their
 * scripts need. The last test ties the parts together: map templates must be large enough for the
 * layouts, and the tile atlas must have a picture for each number a layout key can ask for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ContentFiles.h"
#include "ContentTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/TileMap.h"
#include "engine/scene/TileMapLayer.h"
#include "tools/layoutgen/Layout.h"
#include "tools/layoutgen/LayoutChecker.h"
#include "tools/layoutgen/RandomLayoutGenerator.h"

namespace {

using layoutgen::Cell;
using layoutgen::Layout;
using layoutgen::LayoutChecker;
using layoutgen::LayoutRules;
using layoutgen::TileKey;

// Adds lookup helpers to the shared fixture, which points the engine at the built resources before
// each test.
class LayoutContent : public contenttest::ContentTest {
protected:
    // Records a parse failure with the file's name and the parser's message, then hands back an
    // empty layout so that the caller still has an object to work with.
    static Layout layoutNamed(const std::string& name) {
        std::string error;
        std::optional<Layout> layout = Layout::parse(contenttest::readResource(name), error);
        EXPECT_TRUE(layout.has_value()) << name << ": " << error;
        return layout.value_or(Layout({}, {}));
    }

    // Names count from 1 up to and including VTL_LAYOUT_COUNT, matching the numbering used for the
    // seeds.
    static std::vector<std::string> randomLayoutNames() {
        std::vector<std::string> names;
        for (int number = 1; number <= VTL_LAYOUT_COUNT; ++number) {
            names.push_back("randomDungeon_" + std::to_string(number) + ".map");
        }
        return names;
    }

    // The random layouts followed by the four scripted ones, for checks that have to hold across
    // both sorts.
    static std::vector<std::string> everyLayoutName() {
        std::vector<std::string> names = randomLayoutNames();
        names.insert(names.end(),
                     {"GenieBossLevel.map", "DarkPope.map", "SatanBossLevel.map", "Tutorial.map"});
        return names;
    }
};

TEST_F(LayoutContent, TheRandomLayoutsAreTheGeneratorsAndPassBothWaysRound) {
    // Pins the configured count, so that changing the number of layouts means changing this test
    // too.
    ASSERT_EQ(VTL_LAYOUT_COUNT, 43);
    LayoutRules rules;
    // Has the checker judge each layout mirrored as well as the way it is stored.
    rules.checkMirrored = true;
    for (int number = 1; number <= VTL_LAYOUT_COUNT; ++number) {
        const std::string name = "randomDungeon_" + std::to_string(number) + ".map";
        const std::string text = contenttest::readResource(name);
        // Layout 1 uses the first seed and layout 43 the first seed plus 42. The texts are
        // compared whole, so a hand edit to a layout file, or a generator change without new
        // files, fails here.
        EXPECT_EQ(text,
                  layoutgen::RandomLayoutGenerator(VTL_LAYOUT_FIRST_SEED + number - 1).generate().text())
            << name << " is not what its seed draws";
        // The checker returns its problems as a list, and each is reported separately, so one run
        // shows them all.
        for (const std::string& problem : LayoutChecker(rules).check(text)) {
            ADD_FAILURE() << name << ": " << problem;
        }
    }
}

TEST_F(LayoutContent, TheScriptedLayoutsPassWithTheirOwnRules) {
    struct Case {
        const char* name;
        // Excuses a level from needing stairs down.
        bool lastLevel;
        // Excuses a level from the rule that every room can be reached.
        bool sealedRooms;
    };
    for (const Case& c : {Case{"GenieBossLevel.map", false, false}, Case{"DarkPope.map", false, false},
                          Case{"SatanBossLevel.map", true, false}, Case{"Tutorial.map", false, true}}) {
        // Built anew for each level, so an exemption cannot carry over to the next. Rules not set
        // here keep their defaults.
        LayoutRules rules;
        // For SatanBossLevel.map lastLevel is true, so no stairs down are asked for, but its rooms
        // must still all be reachable.
        rules.needsStairsDown = !c.lastLevel;
        rules.allRoomsReachable = !c.sealedRooms;
        for (const std::string& problem : LayoutChecker(rules).check(contenttest::readResource(c.name))) {
            ADD_FAILURE() << c.name << ": " << problem;
        }
    }
}

// The cells the boss scripts and the tutorial script act on, in level cells.
TEST_F(LayoutContent, ScriptedCellsLieWhereTheScriptsExpectThem) {
    // What a cell is required to be. Border is judged by the cell's position alone, the others by
    // the tile key found there.
    enum class Kind { Room, Walkable, Door, Blocked, Border, StairsUp, StairsDown };
    struct Case {
        const char* layout;
        // Column first, then row, counted over the whole level with its border included.
        Cell cell;
        Kind kind;
        // Printed in the failure trace, to tell which script action depends on the cell.
        const char* why;
    };
    // A script that moves something to another cell needs its row here changed along with it.
    const std::vector<Case> cases = {
        {"GenieBossLevel.map", {23, 22}, Kind::Room, "the Genie"},
        {"GenieBossLevel.map", {23, 21}, Kind::Room, "the lamp"},
        {"GenieBossLevel.map", {23, 19}, Kind::Room, "the beetle spawner"},
        {"GenieBossLevel.map", {21, 19}, Kind::Room, "the peace beetle and its potion"},
        {"GenieBossLevel.map", {25, 19}, Kind::Room, "the love beetle and its potion"},
        {"GenieBossLevel.map", {23, 15}, Kind::Door, "the way in, locked for the fight"},
        {"GenieBossLevel.map", {23, 14}, Kind::Walkable, "the way in"},
        {"GenieBossLevel.map", {23, 13}, Kind::Walkable, "the way in"},
        {"GenieBossLevel.map", {16, 18}, Kind::Walkable, "the west passage"},
        {"GenieBossLevel.map", {18, 18}, Kind::Walkable, "the west passage"},
        {"GenieBossLevel.map", {28, 18}, Kind::Walkable, "the east passage"},
        {"GenieBossLevel.map", {30, 18}, Kind::Walkable, "the east passage"},
        {"GenieBossLevel.map", {19, 18}, Kind::Door, "opened by the outro"},
        {"GenieBossLevel.map", {27, 18}, Kind::Door, "opened by the outro"},
        {"GenieBossLevel.map", {16, 21}, Kind::Door, "closed at every set-up"},
        {"GenieBossLevel.map", {28, 21}, Kind::Door, "closed at every set-up"},
        {"GenieBossLevel.map", {22, 20}, Kind::Room, "falling gold"},
        {"GenieBossLevel.map", {24, 21}, Kind::Room, "falling gold"},
        {"GenieBossLevel.map", {2, 2}, Kind::Border, "where the hiding Genie stands"},
        {"DarkPope.map", {15, 26}, Kind::Room, "the altar"},
        {"DarkPope.map", {19, 26}, Kind::Room, "an acolyte spawner"},
        {"DarkPope.map", {11, 26}, Kind::Room, "an acolyte spawner"},
        {"DarkPope.map", {12, 21}, Kind::Room, "a skeleton spawner"},
        {"DarkPope.map", {12, 30}, Kind::Room, "a skeleton spawner"},
        {"DarkPope.map", {18, 21}, Kind::Room, "a skeleton spawner"},
        {"DarkPope.map", {18, 30}, Kind::Room, "a skeleton spawner"},
        {"DarkPope.map", {13, 24}, Kind::Room, "a shield tile"},
        {"DarkPope.map", {13, 28}, Kind::Room, "a shield tile"},
        {"DarkPope.map", {17, 24}, Kind::Room, "a shield tile"},
        {"DarkPope.map", {17, 28}, Kind::Room, "a shield tile"},
        {"DarkPope.map", {15, 21}, Kind::Door, "the entrance"},
        {"DarkPope.map", {15, 30}, Kind::Door, "the way on"},
        {"DarkPope.map", {15, 22}, Kind::Room, "inside the entrance, short of the trigger line"},
        {"DarkPope.map", {15, 23}, Kind::Room, "past the trigger line"},
        {"SatanBossLevel.map", {23, 27}, Kind::Door, "the arena's door"},
        {"SatanBossLevel.map", {23, 28}, Kind::Room, "inside the door"},
        {"SatanBossLevel.map", {23, 33}, Kind::Room, "past the trigger line"},
        {"SatanBossLevel.map", {23, 34}, Kind::Room, "Satan"},
        {"SatanBossLevel.map", {24, 35}, Kind::Room, "Satan's other cells"},
        {"SatanBossLevel.map", {21, 30}, Kind::Room, "a bat spawner"},
        {"SatanBossLevel.map", {25, 30}, Kind::Room, "a bat spawner"},
        {"SatanBossLevel.map", {21, 33}, Kind::Room, "a bodyguard's cell"},
        {"SatanBossLevel.map", {26, 36}, Kind::Room, "a bodyguard's cell"},
        {"Tutorial.map", {10, 13}, Kind::StairsUp, "the Wizard arrives at (10, 12)"},
        {"Tutorial.map", {7, 14}, Kind::Room, "the barkeep"},
        {"Tutorial.map", {8, 14}, Kind::Room, "the barkeep's step"},
        {"Tutorial.map", {7, 10}, Kind::Room, "a patron"},
        {"Tutorial.map", {13, 12}, Kind::Room, "a patron"},
        {"Tutorial.map", {14, 13}, Kind::Room, "a patron"},
        {"Tutorial.map", {9, 12}, Kind::Room, "the intro's trigger"},
        {"Tutorial.map", {8, 12}, Kind::Room, "the tavern cell"},
        {"Tutorial.map", {13, 14}, Kind::Door, "the basement door"},
        {"Tutorial.map", {13, 15}, Kind::Walkable, "the way down to the basement"},
        {"Tutorial.map", {13, 17}, Kind::Room, "row 17"},
        {"Tutorial.map", {13, 18}, Kind::Room, "the rock"},
        {"Tutorial.map", {15, 19}, Kind::Room, "the bat"},
        {"Tutorial.map", {14, 19}, Kind::Room, "the dagger"},
        {"Tutorial.map", {21, 21}, Kind::Room, "the fortuneteller"},
        {"Tutorial.map", {21, 20}, Kind::Room, "the chest"},
        {"Tutorial.map", {22, 17}, Kind::Room, "where the Wizard shoots from"},
        {"Tutorial.map", {25, 17}, Kind::Walkable, "the first beetle"},
        {"Tutorial.map", {29, 17}, Kind::Walkable, "the second beetle"},
        {"Tutorial.map", {30, 20}, Kind::Room, "before the barrels"},
        {"Tutorial.map", {29, 20}, Kind::Blocked, "barrels"},
        {"Tutorial.map", {28, 20}, Kind::Blocked, "barrels"},
        {"Tutorial.map", {27, 20}, Kind::Room, "a teleport past the barrels"},
        {"Tutorial.map", {28, 23}, Kind::Room, "the stairs talk"},
        {"Tutorial.map", {28, 24}, Kind::StairsDown, "back to the tavern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " (" + std::to_string(c.cell.x) + ", " +
                     std::to_string(c.cell.y) + "): " + c.why);
        // Kept in a local for the whole case, since the key below is a pointer obtained from it.
        Layout layout = layoutNamed(c.layout);
        const TileKey* key = layout.keyAt(c.cell);
        // A cell without a key ends the test, as nearly all the branches below read from the key.
        ASSERT_NE(key, nullptr);
        // True for cells inside the border on all four sides. With border b and width w, x may run
        // from b to w - b - 1, and y likewise with the height.
        const bool inRows = c.cell.x >= Layout::kBorder && c.cell.y >= Layout::kBorder &&
                            c.cell.x < layout.levelWidth() - Layout::kBorder &&
                            c.cell.y < layout.levelHeight() - Layout::kBorder;
        switch (c.kind) {
            case Kind::Room:
                EXPECT_TRUE(key->isRoom()) << key->name;
                break;
            case Kind::Walkable:
                EXPECT_TRUE(key->isEnterable()) << key->name;
                break;
            case Kind::Door:
                EXPECT_TRUE(key->isDoor()) << key->name;
                break;
            case Kind::Blocked:
                // A door does not count as blocked even if it cannot be entered, so the barrels
                // must be neither enterable nor a door.
                EXPECT_FALSE(key->isEnterable() || key->isDoor()) << key->name;
                break;
            case Kind::Border:
                // Only the position matters here, whatever tile the key describes.
                EXPECT_FALSE(inRows);
                break;
            case Kind::StairsUp:
                EXPECT_TRUE(key->isStairsUp()) << key->name;
                break;
            case Kind::StairsDown:
                EXPECT_TRUE(key->isStairsDown()) << key->name;
                break;
        }
    }
}

// How many cells the world's tile atlas holds, as the art table makes it.
int atlasCells(const std::string& picture) {
    for (const assets::RecipeSpec& recipe : contenttest::manifest().pictures()) {
        // Both the name and the "atlas" style must match, and the first such recipe settles the
        // count.
        if (recipe.name == picture && recipe.style == "atlas" && !recipe.arguments.empty()) {
            // The first argument lists the cells separated by commas, so "a,b,c" has two commas
            // and gives 3 cells.
            return static_cast<int>(std::count(recipe.arguments[0].begin(), recipe.arguments[0].end(), ',')) +
                   1;
        }
    }
    // With no matching recipe the count is 0, and the size checks in the caller then fail for any
    // atlas that has tiles.
    return 0;
}

TEST_F(LayoutContent, TemplatesHoldEveryLevelAndEveryPictureTheKeysAskFor) {
    // The least width asked of a template. A layout 45 wide raises it to 45, while one 30 wide
    // leaves it at 38.
    int widest = 38;
    for (const std::string& name : everyLayoutName()) {
        widest = std::max(widest, layoutNamed(name).levelWidth());
    }
    // Opened after the layouts have been measured, so it covers the template loading and the
    // checks that follow.
    engine::LogCapture log;
    for (const char* name : {"bandit-hole-blank_spaced.tmx", "dungeon-spaced-blank.tmx",
                             "hell-spaced-blank.tmx", "tutorial-blank.tmx"}) {
        SCOPED_TRACE(name);
        // Holds the map for this turn of the loop, because the layer and tile set below are
        // borrowed from it.
        engine::RefPtr<engine::TileMap> map(engine::TileMap::create(name));
        ASSERT_NE(map, nullptr);
        engine::TileMapLayer* layer = map->layerNamed("Tile Layer 1");
        ASSERT_NE(layer, nullptr);
        EXPECT_GE(layer->getRows(), 80u);
        // One width serves all four templates: each has to hold the widest layout, not just those
        // of its own world.
        EXPECT_GE(layer->getColumns(), static_cast<std::uint32_t>(widest));
        // The keys' numbers are compared with one atlas, so a second tile set would leave it
        // unclear which one they mean.
        ASSERT_EQ(map->getTileSets().size(), 1u);
        const engine::TileSet& tiles = map->getTileSets().front();
        const int cells = atlasCells(tiles.imageName);
        // Cells are 40 pixels wide and side by side, so 3 cells make a picture 120 wide. The
        // template's stated width and tile count must both agree with the recipe.
        EXPECT_EQ(tiles.imageWidth, static_cast<std::uint32_t>(40 * cells)) << tiles.imageName;
        EXPECT_EQ(tiles.tileCount, static_cast<std::uint32_t>(cells));
        for (const std::string& layoutName : everyLayoutName()) {
            const Layout layout = layoutNamed(layoutName);
            for (const TileKey& key : layout.keys()) {
                // A room floor also shows base + 4 and, rarely, the picture its range field names.
                int highest = key.isRoom() ? std::max(key.base + 4, key.range) : key.base + key.range;
                // Pictures count from 0, so the highest number has to stay below the cell count. A
                // room with base 6 and range 0 reaches 10 and needs at least 11 cells; a key of
                // another sort with base 6 and range 2 reaches 8 and needs 9.
                EXPECT_LT(highest, cells) << layoutName << " '" << key.key << "' " << key.name;
            }
        }
    }
    // A template that loads but makes the engine log something still fails, with the logged text
    // as the message.
    for (const engine::LogLine& line : log.lines()) {
        ADD_FAILURE() << line.text;
    }
}

}  // namespace

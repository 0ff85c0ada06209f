#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "svn/core/MapPoint.h"
#include "svn/world/LayoutFile.h"

// Which level a layout is for; the fixed cells and the stairs it needs follow from it.
enum class LayoutKind { Random, Genie, Pope, Satan, Tutorial };

// What a layout must be for the level to trust it, in one place for the game and the layout checker.
// Cells are level cells, border included; an open cell is walkable and no door.
//
//  1. Every line ends with a line feed and holds no carriage return. Line 1 is "W,H", each from 1 to 256.
//     Line 2 is not empty: the mirror would take an empty line 2 for the end of the keys.
//  2. Each key line is five fields, each followed by ",", with a non-empty key. No key character is
//     defined twice, and "." (the border) is defined.
//  3. Exactly H rows of exactly W characters follow the empty line that ends the keys, every character
//     defined. Empty lines between rows are skipped, as the level skips them.
//  4. H + 12 <= 80, the template's rows. Against a template: its layer "Tile Layer 1" has 80 rows and at
//     least W + 12 columns, and at least the fallback layout's 38, and a tile for every picture index a
//     key can give.
//  5. One stairs-up cell, whose four arrival cells below it are open (the tutorial needs only the first).
//  6. One stairs-down cell with a neighbour reachable on foot, through open cells and doors, from the
//     first arrival cell (in the tutorial from the far side of its barrels); Satan's hall has none.
//  7. At most one shopkeeper cell; a random layout has one.
//  8. A random layout has at least 10 room cells more than 7 steps from the up stairs, where chests go.
//  9. The cells the boss scripts and the tutorial use are open, doors or on the map as they expect.
//
// Random layouts are drawn mirrored half of the time, so the checker holds them to rules 5 to 8 both
// ways round; the game checks the way round it draws.
class LayoutRules {
public:
    struct Failure {
        // The file the failure is in when it is not the layout (a template); empty for the layout.
        std::string file;
        // The line of the file, 0 where no line applies.
        int line = 0;
        int rule = 0;
        std::string detail;
    };

    // What rule 4 needs of a tile-map template.
    struct Template {
        std::string file;
        bool hasLayer = false;
        int columns = 0;
        int rows = 0;
        // The global tile ids of each tile set: first id and count.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> tileSets;

        // Picture index i is drawn as global tile id i + 1.
        bool hasTileForIndex(int index) const;
    };

    static constexpr int kTemplateRows = 80;
    static constexpr int kFallbackColumns = 26;
    static constexpr int kFallbackRows = 36;
    static constexpr int kChestDistance = 7;
    static constexpr int kChestCellsNeeded = 10;

    // "GenieBossLevel.map" genie, "DarkPope.map" pope, "SatanBossLevel.map" satan, "Tutorial.map" the
    // tutorial, any other file a random layout; a folder in front of the name does not count.
    static LayoutKind kindForFileName(std::string_view path);
    // "random", "genie", "pope", "satan", "tutorial".
    static std::optional<LayoutKind> kindForWord(std::string_view word);
    static const char* wordForKind(LayoutKind kind);

    // Rules 1 to 3 and H + 12 <= 80: what every layout text the level reads must pass.
    static std::vector<Failure> checkFormat(const LayoutFile& layout);
    // The format, then rules 5 to 9 for the kind, in the way round the text is drawn: what a layout the
    // game chooses for a new level must pass.
    static std::vector<Failure> checkLevel(const LayoutFile& layout, LayoutKind kind);
    // Everything: the level as `checkLevel` checks it, a random layout also mirrored, and rule 4 against
    // each template.
    static std::vector<Failure> checkEverything(std::string_view text, LayoutKind kind,
                                                const std::vector<Template>& templates);

    // The four cells the arriving players stand on, from the up stairs.
    static std::vector<MapPoint> arrivalCells(MapPoint stairsUp);
    // "FILE:LINE: rule N: detail", with the template's name in place of the layout's where it applies.
    static std::string describe(const Failure& failure, const std::string& layoutFile);

private:
    static void checkPlaces(const LayoutFile& layout, LayoutKind kind, std::vector<Failure>& failures);
    static void checkFixedCells(const LayoutFile& layout, LayoutKind kind, std::vector<Failure>& failures);
    static void checkTemplate(const LayoutFile& layout, const Template& tileMap,
                              std::vector<Failure>& failures);
};

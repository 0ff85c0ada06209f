/*
 * Writes a complete level layout as text: a size line, a description line, the key lines, an empty
 * line and the picture rows. The room is filled first, then single cells are overwritten with
 * stairs and shopkeeper.
 */
#include "svn/world/FallbackLayout.h"

#include "svn/world/LayoutFile.h"

const MapPoint FallbackLayout::kStairsUp(10, 13);
const MapPoint FallbackLayout::kStairsDown(28, 38);
const MapPoint FallbackLayout::kShopkeeper(12, 38);

namespace {

constexpr int kColumns = LayoutRules::kFallbackColumns;
constexpr int kRows = LayoutRules::kFallbackRows;
constexpr int kLevelHeight = kRows + 2 * LayoutFile::kBorderCells;

const char* const kKeyLines =
    ".,wall,0,7,1,\n"
    ":,ground-room,1,0,5,\n"
    "<,stairs-up,0,10,0,\n"
    ">,stairs-down,0,10,0,\n"
    "$,shopkeeper,0,9,0,\n";

// Cells count y upwards and include the border, while the text starts at the top row without it.
// Each row takes one extra character for its newline, so with 26 columns the stride is 27. Nothing
// checks the range.
void put(std::string& rows, MapPoint cell, char key) {
    const int row = kLevelHeight - 1 - LayoutFile::kBorderCells - cell.y;
    const int column = cell.x - LayoutFile::kBorderCells;
    rows[static_cast<std::size_t>(row * (kColumns + 1) + column)] = key;
}

}  // namespace

std::string FallbackLayout::textFor(LayoutKind kind) {
    std::string rows;
    for (int row = 0; row < kRows; ++row) {
        const bool ring = row == 0 || row == kRows - 1;
        for (int column = 0; column < kColumns; ++column) {
            rows += ring || column == 0 || column == kColumns - 1 ? '.' : ':';
        }
        rows += '\n';
    }
    put(rows, kStairsUp, '<');
    put(rows, kShopkeeper, '$');
    if (kind != LayoutKind::Satan) {
        put(rows, kStairsDown, '>');
    }
    return std::to_string(kColumns) + "," + std::to_string(kRows) + "\n" +
           "a room made by the game where no layout could be used\n" + kKeyLines + "\n" + rows;
}

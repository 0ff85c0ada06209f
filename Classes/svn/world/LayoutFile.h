#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "svn/core/MapPoint.h"
#include "svn/world/TileDescription.h"

// A layout file cut into its parts the way the level reads it, without judging it (the rules do that):
// only lines ended by a line feed are read and empty lines are skipped, except that the first empty line
// after the key lines ends them. The first line read is the size, the second is free text, the key lines
// follow, and every later line is a row, the top row first. Line numbers count every line of the file
// from 1, empty ones included, as an editor shows them.
//
// Level cells are counted as the level counts them: the rows inside a border of 6 cells on every side,
// y growing upward, so the top row is y = height - 7 and the bottom row y = 6.
class LayoutFile {
public:
    static constexpr int kBorderCells = 6;
    static constexpr char kBorderKey = '.';

    struct Line {
        int number = 0;
        std::string text;
    };
    struct KeyLine {
        int number = 0;
        std::string text;
        TileDescription description;
    };

    static LayoutFile parse(std::string_view text);

    // The text the level uses for a layout drawn mirrored left to right. The lines up to and including the
    // first empty line pass unchanged; each later line is reversed together with its line feed, so that
    // the line feed comes first, and the key characters of the paired wall names "wall-l"/"wall-r",
    // "wall-tl"/"wall-tr", "wall-bl"/"wall-br", "wall-itl"/"wall-itr" and "wall-ibl"/"wall-ibr" are
    // exchanged where the key lines (from the third line on) define both; a final line feed is appended.
    static std::string mirroredText(std::string_view text);

    // Every line ended by a line feed, in order, without the line feed.
    const std::vector<Line>& getLines() const { return lines_; }
    // The line number of text after the last line feed, which the level does not read; 0 when the text
    // ends with a line feed.
    int getUnterminatedLine() const { return unterminatedLine_; }
    // The first line read; none (number 0) for a text without one.
    const Line& getSizeLine() const { return sizeLine_; }
    const std::vector<KeyLine>& getKeyLines() const { return keyLines_; }
    // Whether an empty line ended the key lines.
    bool hasRows() const { return keysEnded_; }
    const std::vector<Line>& getRows() const { return rows_; }

    // W and H of a size line "W,H" of two decimal numbers from 1 to `kLargestSide`; 0 and 0 otherwise.
    int getColumns() const { return columns_; }
    int getRowCount() const { return rowCount_; }
    bool hasSize() const { return columns_ > 0 && rowCount_ > 0; }
    static constexpr int kLargestSide = 256;
    int getLevelWidth() const { return columns_ + 2 * kBorderCells; }
    int getLevelHeight() const { return rowCount_ + 2 * kBorderCells; }

    // The first key line of a character, as the level takes it; none without one.
    const TileDescription* keyFor(char key) const;
    // The key of a level cell: the border's key outside the rows; none off the level, for a row shorter
    // than the cell's column, or for a character without a key.
    const TileDescription* keyAt(MapPoint cell) const;
    // The line of the row a level cell lies in; 0 in the border or without such a row.
    int lineOfCell(MapPoint cell) const;
    // Level cells of every row character whose key passes the test, in reading order.
    template <typename Test>
    std::vector<MapPoint> cellsWhere(Test test) const;

    // Gives the rows the line numbers of another reading of the same rows (the mirrored text moves
    // every row one line down).
    void numberRowsAs(const LayoutFile& other);

private:
    void readSize(const std::string& line);
    MapPoint cellOfRowCharacter(std::size_t row, std::size_t column) const;

    std::vector<Line> lines_;
    int unterminatedLine_ = 0;
    Line sizeLine_;
    std::vector<KeyLine> keyLines_;
    bool keysEnded_ = false;
    std::vector<Line> rows_;
    int columns_ = 0;
    int rowCount_ = 0;
};

template <typename Test>
std::vector<MapPoint> LayoutFile::cellsWhere(Test test) const {
    std::vector<MapPoint> cells;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const std::string& text = rows_[row].text;
        for (std::size_t column = 0; column < text.size(); ++column) {
            const TileDescription* key = keyFor(text[column]);
            if (key != nullptr && test(*key)) {
                cells.push_back(cellOfRowCharacter(row, column));
            }
        }
    }
    return cells;
}

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace layoutgen {

// One key line of a layout: the character the rows use and the tile it stands for.
struct TileKey {
    char key = '.';
    std::string name;
    bool traversable = false;
    int base = 0;
    int range = 0;

    // What the level reader makes of the name, tested in its order.
    bool isTorch() const { return name == "torch"; }
    bool isDoor() const { return !isTorch() && name.find("door") != std::string::npos; }
    bool isRoom() const { return !isTorch() && !isDoor() && name.find("ground-room") != std::string::npos; }
    bool isStairsDown() const;
    bool isStairsUp() const;
    bool isShopkeeper() const;
    // A cell an actor can stand on: traversable, and not a door, which the reader closes.
    bool isEnterable() const { return traversable && !isDoor(); }
};

// A cell of the level, counted as the game counts it: the layout's columns and rows inside a border
// of 6 cells, y growing upward.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// A level layout: its key table and its rows, the top row first. Written in the layout file format:
// the size line, a free second line, one key line per key, an empty line, then the rows.
class Layout {
public:
    static constexpr int kBorder = 6;

    Layout(std::vector<TileKey> keys, std::vector<std::string> rows);

    // None, with the line and reason in `error`, for a text that breaks the format.
    static std::optional<Layout> parse(const std::string& text, std::string& error);

    int width() const { return rows_.empty() ? 0 : static_cast<int>(rows_.front().size()); }
    int height() const { return static_cast<int>(rows_.size()); }
    const std::vector<TileKey>& keys() const { return keys_; }
    const std::vector<std::string>& rows() const { return rows_; }
    const std::string& note() const { return note_; }
    void setNote(const std::string& note) { note_ = note; }

    // The first key line of a character, as the reader takes it; none when the character has none.
    const TileKey* keyFor(char key) const;
    // The key of a level cell; the border's "." outside the rows.
    const TileKey* keyAt(Cell cell) const;
    // The level cells of every character whose key satisfies the test, in reading order.
    template <typename Test>
    std::vector<Cell> cellsWhere(Test test) const;
    // The level's size, border included.
    int levelWidth() const { return width() + 2 * kBorder; }
    int levelHeight() const { return height() + 2 * kBorder; }

    // The file text: LF line ends, the last line included.
    std::string text() const;

private:
    std::vector<TileKey> keys_;
    std::vector<std::string> rows_;
    std::string note_;
};

template <typename Test>
std::vector<Cell> Layout::cellsWhere(Test test) const {
    std::vector<Cell> cells;
    for (int row = 0; row < height(); ++row) {
        for (int column = 0; column < width(); ++column) {
            const TileKey* key =
                keyFor(rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
            if (key != nullptr && test(*key)) {
                cells.push_back(Cell{column + kBorder, levelHeight() - 1 - kBorder - row});
            }
        }
    }
    return cells;
}

// The text the game writes for a layout drawn mirrored left to right: every line after the first
// empty line reversed together with its line feed, so that each row is preceded by its line feed,
// with the keys of the paired left and right wall names exchanged, and a final line feed appended.
std::string mirroredText(const std::string& text);

}  // namespace layoutgen

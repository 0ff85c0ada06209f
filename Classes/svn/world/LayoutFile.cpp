/*
 * Cuts the text of a layout into its size, keys and rows, looks up which key a level cell holds,
 * and builds the mirrored form of the text. parse makes one forward pass, and the lookups work on
 * what it stored, turning level cells into row and column through the border width and the flipped
 * y axis. mirroredText works on raw text, so its result has to go through parse in turn, after
 * which numberRowsAs can give the rows their old line numbers back. Malformed input leaves zeros
 * or null pointers rather than raising an error.
 */
#include "svn/world/LayoutFile.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kWallPairs = {{
    {"wall-l", "wall-r"},
    {"wall-tl", "wall-tr"},
    {"wall-bl", "wall-br"},
    {"wall-itl", "wall-itr"},
    {"wall-ibl", "wall-ibr"},
}};

// A decimal number of 1 to `largest` digits' worth, or 0 for anything else (empty, a sign, a letter).
int wholeNumber(std::string_view text, int largest) {
    // Four characters at most keep the value at 9999 or less, so the sum below cannot overflow.
    // Leading zeros count towards the four: "0064" gives 64, "00064" gives 0.
    if (text.empty() || text.size() > 4) {
        return 0;
    }
    int value = 0;
    for (char character : text) {
        if (character < '0' || character > '9') {
            return 0;
        }
        value = value * 10 + (character - '0');
    }
    return value <= largest ? value : 0;
}

// The key characters of the paired wall names that the key lines define, the first definition of a
// character and of a name counting, as a table from each character to the one it becomes.
std::array<char, 256> wallExchange(const std::vector<std::string_view>& keyLines) {
    std::array<char, 256> exchange{};
    for (std::size_t index = 0; index < exchange.size(); ++index) {
        exchange[index] = static_cast<char>(index);
    }
    std::array<bool, 256> defined{};
    std::vector<std::pair<std::string, char>> walls;
    for (std::string_view line : keyLines) {
        const TileDescription key = TileDescription::fromKeyLine(line);
        // A plain char may be signed, and a character above 127 would then give a negative index.
        const auto slot = static_cast<unsigned char>(key.key);
        if (defined[slot]) {
            continue;
        }
        defined[slot] = true;
        const bool named = std::any_of(walls.begin(), walls.end(),
                                       [&key](const auto& wall) { return wall.first == key.name; });
        if (!named) {
            walls.emplace_back(key.name, key.key);
        }
    }
    auto keyOfWall = [&walls](std::string_view name) -> const char* {
        for (const auto& wall : walls) {
            if (wall.first == name) {
                return &wall.second;
            }
        }
        return nullptr;
    };
    for (const auto& [left, right] : kWallPairs) {
        const char* leftKey = keyOfWall(left);
        const char* rightKey = keyOfWall(right);
        // With 'a' as "wall-l" and 'b' as "wall-r", 'a' becomes 'b' and 'b' becomes 'a'; when one
        // of the two has no key, the other stays as it is.
        if (leftKey != nullptr && rightKey != nullptr) {
            exchange[static_cast<unsigned char>(*leftKey)] = *rightKey;
            exchange[static_cast<unsigned char>(*rightKey)] = *leftKey;
        }
    }
    return exchange;
}

}  // namespace

LayoutFile LayoutFile::parse(std::string_view text) {
    enum class Part { Size, Note, Keys, Rows };
    LayoutFile layout;
    Part part = Part::Size;
    std::size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        ++number;
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            layout.unterminatedLine_ = number;
            break;
        }
        Line line{number, std::string(text.substr(start, end - start))};
        start = end + 1;
        // This copy has to come before the switch, which moves the line into rows_.
        layout.lines_.push_back(line);
        if (line.text.empty()) {
            // Empty lines before the keys or among the rows change nothing; the first one met in
            // the key part starts the rows.
            if (part == Part::Keys) {
                layout.keysEnded_ = true;
                part = Part::Rows;
            }
            continue;
        }
        switch (part) {
            case Part::Size:
                layout.sizeLine_ = line;
                layout.readSize(line.text);
                part = Part::Note;
                break;
            case Part::Note:
                part = Part::Keys;
                break;
            case Part::Keys:
                layout.keyLines_.push_back(
                    KeyLine{line.number, line.text, TileDescription::fromKeyLine(line.text)});
                break;
            case Part::Rows:
                layout.rows_.push_back(std::move(line));
                break;
        }
    }
    return layout;
}

void LayoutFile::readSize(const std::string& line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos) {
        return;
    }
    const int columns = wholeNumber(std::string_view(line).substr(0, comma), kLargestSide);
    const int rows = wholeNumber(std::string_view(line).substr(comma + 1), kLargestSide);
    // Both numbers are stored or neither, so one bad side leaves 0 and 0. "64,32" gives 64 and 32;
    // in "64,32,1" the second comma is no digit, so the whole line fails.
    if (columns > 0 && rows > 0) {
        columns_ = columns;
        rowCount_ = rows;
    }
}

std::string LayoutFile::mirroredText(std::string_view text) {
    std::vector<std::string_view> segments;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // A segment keeps its line feed, so an empty line is exactly "\n" and reversing a segment
        // moves the feed to its front.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        segments.push_back(text.substr(start, next - start));
        start = next;
    }
    std::size_t header = segments.size();
    for (std::size_t index = 0; index < segments.size(); ++index) {
        if (segments[index] == "\n") {
            header = index + 1;
            break;
        }
    }
    std::vector<std::string_view> keyLines;
    for (std::size_t index = 2; index + 1 < header; ++index) {
        keyLines.push_back(segments[index].substr(0, segments[index].size() - 1));
    }
    const std::array<char, 256> exchange = wallExchange(keyLines);
    std::string mirrored;
    mirrored.reserve(text.size() + 2);
    for (std::size_t index = 0; index < segments.size(); ++index) {
        if (index < header) {
            mirrored += segments[index];
            continue;
        }
        // Rows "ab" and "cd" after the header become "\nba\ndc", and the line feed added at the
        // end closes the last one. The leading feed reads as one more empty line, which moves the
        // rows one line down.
        for (auto character = segments[index].rbegin(); character != segments[index].rend(); ++character) {
            mirrored += exchange[static_cast<unsigned char>(*character)];
        }
    }
    mirrored += '\n';
    return mirrored;
}

const TileDescription* LayoutFile::keyFor(char key) const {
    for (const KeyLine& line : keyLines_) {
        if (line.description.key == key) {
            return &line.description;
        }
    }
    return nullptr;
}

const TileDescription* LayoutFile::keyAt(MapPoint cell) const {
    if (cell.x < 0 || cell.y < 0 || cell.x >= getLevelWidth() || cell.y >= getLevelHeight()) {
        return nullptr;
    }
    // With 32 rows the level is 44 high, so y = 37 gives row 0 and y = 6 gives row 31.
    const int column = cell.x - kBorderCells;
    const int row = getLevelHeight() - 1 - kBorderCells - cell.y;
    if (column < 0 || column >= columns_ || row < 0 || row >= rowCount_) {
        return keyFor(kBorderKey);
    }
    // The size line may promise more rows or columns than the text has, so both indexes are tested
    // against the text itself.
    if (static_cast<std::size_t>(row) >= rows_.size()) {
        return nullptr;
    }
    const std::string& text = rows_[static_cast<std::size_t>(row)].text;
    if (static_cast<std::size_t>(column) >= text.size()) {
        return nullptr;
    }
    return keyFor(text[static_cast<std::size_t>(column)]);
}

int LayoutFile::lineOfCell(MapPoint cell) const {
    const int row = getLevelHeight() - 1 - kBorderCells - cell.y;
    const int column = cell.x - kBorderCells;
    if (column < 0 || column >= columns_ || row < 0 || row >= rowCount_ ||
        static_cast<std::size_t>(row) >= rows_.size()) {
        return 0;
    }
    return rows_[static_cast<std::size_t>(row)].number;
}

MapPoint LayoutFile::cellOfRowCharacter(std::size_t row, std::size_t column) const {
    // The inverse of the conversion in keyAt: with 32 rows, row 0 and column 0 give (6, 37).
    return MapPoint(static_cast<int>(column) + kBorderCells,
                    getLevelHeight() - 1 - kBorderCells - static_cast<int>(row));
}

void LayoutFile::numberRowsAs(const LayoutFile& other) {
    // Rows are matched by position; those beyond the shorter of the two readings keep their own
    // numbers.
    for (std::size_t row = 0; row < rows_.size() && row < other.rows_.size(); ++row) {
        rows_[row].number = other.rows_[row].number;
    }
}

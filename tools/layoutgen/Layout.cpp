/*
 * Reads, writes and mirrors layout files. Layout::parse cuts the text into lines and goes through
 * them with one index: size line, note, key lines up to the first empty line, then rows, stopping
 * at the first error. The Layout it gives answers lookups by character or by level cell, and text
 * writes it back in the same format. mirroredText works on the raw lines instead and does not need
 * a text that parses.
 */
#include "tools/layoutgen/Layout.h"

#include <array>
#include <cctype>
#include <map>
#include <utility>

namespace layoutgen {

namespace {

bool holds(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// Leading decimal digits, as the level reader reads a number; -1 when there are none.
int leadingNumber(const std::string& text) {
    int value = -1;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            break;
        }
        // The first digit replaces the -1 and later ones shift it: "12,5" gives 1, then 12, and
        // the comma ends it.
        value = (value < 0 ? 0 : value * 10) + (c - '0');
        // The limit keeps value * 10 from overflowing; a larger number counts as none.
        if (value > 100000) {
            return -1;
        }
    }
    return value;
}

// Only lines closed by a line feed are taken, so characters after the last one are dropped. Empty
// lines are kept, since they part the keys from the rows.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A key line: five fields, each closed by a comma, so that no field loses its last character.
std::optional<TileKey> parseKeyLine(const std::string& line, std::string& reason) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // "a,wall,0,3,1," gives five fields with `start` at the end. Without the last comma there are
    // only four, and text after the last comma leaves `start` short of the end.
    if (fields.size() != 5 || start != line.size()) {
        reason = "a key line needs five fields, each closed by a comma";
        return std::nullopt;
    }
    if (fields[0].size() != 1) {
        reason = "the key field must be one character";
        return std::nullopt;
    }
    TileKey key;
    key.key = fields[0][0];
    key.name = fields[1];
    int traversable = leadingNumber(fields[2]);
    key.base = leadingNumber(fields[3]);
    key.range = leadingNumber(fields[4]);
    // Zero is a valid number here; -1 marks a field that has no leading digits or is too large.
    if (key.name.empty() || traversable < 0 || key.base < 0 || key.range < 0) {
        reason = "a key line needs a name and three numbers";
        return std::nullopt;
    }
    key.traversable = traversable != 0;
    return key;
}

}  // namespace

// The tests run in a fixed order and the first match wins, so a name holding both "door" and
// "stairs-down" is a door.
bool TileKey::isStairsDown() const {
    return !isTorch() && !isDoor() && !isRoom() && holds(name, "stairs-down");
}

bool TileKey::isStairsUp() const {
    return !isTorch() && !isDoor() && !isRoom() && !isStairsDown() && holds(name, "stairs-up");
}

bool TileKey::isShopkeeper() const {
    return !isTorch() && !isDoor() && !isRoom() && !isStairsDown() && !isStairsUp() &&
           holds(name, "shopkeeper");
}

Layout::Layout(std::vector<TileKey> keys, std::vector<std::string> rows)
    : keys_(std::move(keys)), rows_(std::move(rows)) {}

std::optional<Layout> Layout::parse(const std::string& text, std::string& error) {
    std::vector<std::string> lines = linesOf(text);
    std::size_t index = 0;
    // Steps over empty lines and leaves `index` one past the line it returns, or gives null at the
    // end. The pointer goes into `lines`, which must not change while it is used.
    auto nextNonEmpty = [&]() -> const std::string* {
        while (index < lines.size() && lines[index].empty()) {
            ++index;
        }
        return index < lines.size() ? &lines[index++] : nullptr;
    };
    const std::string* sizeLine = nextNonEmpty();
    // Without a comma both numbers become -1 and the size line is refused. "40,30" gives width 40
    // and height 30.
    std::size_t comma = sizeLine != nullptr ? sizeLine->find(',') : std::string::npos;
    int width = comma != std::string::npos ? leadingNumber(*sizeLine) : -1;
    int height = comma != std::string::npos ? leadingNumber(sizeLine->substr(comma + 1)) : -1;
    if (width <= 0 || height <= 0) {
        error = "line 1: the size line must be W,H";
        return std::nullopt;
    }
    const std::string* noteLine = nextNonEmpty();
    if (noteLine == nullptr) {
        error = "the layout ends after its size line";
        return std::nullopt;
    }
    std::vector<TileKey> keys;
    // Key lines start right after the note; an empty line there means an empty key table.
    while (index < lines.size() && !lines[index].empty()) {
        std::string reason;
        std::optional<TileKey> key = parseKeyLine(lines[index], reason);
        if (!key) {
            error = "line " + std::to_string(index + 1) + ": " + reason;
            return std::nullopt;
        }
        keys.push_back(*key);
        ++index;
    }
    // The loop above ran out of lines without meeting the empty one.
    if (index == lines.size()) {
        error = "no empty line ends the key lines";
        return std::nullopt;
    }
    std::vector<std::string> rows;
    while (const std::string* row = nextNonEmpty()) {
        // Layout takes its width from the first row and indexes every row by it, so all rows must
        // be equally long.
        if (static_cast<int>(row->size()) != width) {
            // `index` is already past the row, so it is the row's line number counted from 1.
            error = "line " + std::to_string(index) + ": a row of " + std::to_string(row->size()) +
                    " characters in a layout " + std::to_string(width) + " wide";
            return std::nullopt;
        }
        rows.push_back(*row);
    }
    if (static_cast<int>(rows.size()) != height) {
        error = std::to_string(rows.size()) + " rows in a layout " + std::to_string(height) + " high";
        return std::nullopt;
    }
    Layout layout(std::move(keys), std::move(rows));
    layout.setNote(*noteLine);
    return layout;
}

const TileKey* Layout::keyFor(char key) const {
    for (const TileKey& entry : keys_) {
        if (entry.key == key) {
            return &entry;
        }
    }
    return nullptr;
}

// Rows count down from the top while y counts up from the bottom. With 10 rows the level is 22
// high, so y = 15 is row 22 - 1 - 6 - 15 = 0 and y = 6 is row 9.
const TileKey* Layout::keyAt(Cell cell) const {
    int column = cell.x - kBorder;
    int row = levelHeight() - 1 - kBorder - cell.y;
    if (column < 0 || row < 0 || column >= width() || row >= height()) {
        return keyFor('.');
    }
    return keyFor(rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
}

std::string Layout::text() const {
    std::string out = std::to_string(width()) + "," + std::to_string(height()) + "\n";
    // An empty note gets a heading, because parse takes the next non-empty line as the note and
    // would lose the first key line to it.
    out += (note_.empty() ? std::string("key,name,traversable,first picture,more pictures") : note_) + "\n";
    for (const TileKey& key : keys_) {
        out += std::string(1, key.key) + "," + key.name + "," + (key.traversable ? "1" : "0") + "," +
               std::to_string(key.base) + "," + std::to_string(key.range) + ",\n";
    }
    out += "\n";
    for (const std::string& row : rows_) {
        out += row + "\n";
    }
    return out;
}

// The head of the file is copied as it is while the wall keys are collected; only the rows change.
// Rows "ab" and "cd" come out as a line feed, "ba", a line feed, "dc" and a last line feed, so
// there is one more empty line before the rows, which parse skips.
std::string mirroredText(const std::string& text) {
    static constexpr std::array<std::pair<const char*, const char*>, 5> kWallPairs = {{
        {"wall-l", "wall-r"},
        {"wall-tl", "wall-tr"},
        {"wall-bl", "wall-br"},
        {"wall-itl", "wall-itr"},
        {"wall-ibl", "wall-ibr"},
    }};
    std::vector<std::string> lines = linesOf(text);
    std::map<std::string, char> wallKeys;
    std::string out;
    std::size_t index = 0;
    for (; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        out += line + "\n";
        if (line.empty()) {
            ++index;
            break;
        }
        std::string reason;
        // The first two lines are the size and the note, even if the note looks like a key line.
        std::optional<TileKey> key = index >= 2 ? parseKeyLine(line, reason) : std::nullopt;
        // The first key line of a name wins.
        if (key && !wallKeys.count(key->name)) {
            wallKeys[key->name] = key->key;
        }
    }
    std::map<char, char> exchange;
    for (const auto& [left, right] : kWallPairs) {
        // A pair is exchanged only when both names have a key; otherwise the character stays,
        // merely moved to the mirrored column.
        if (wallKeys.count(left) && wallKeys.count(right)) {
            exchange[wallKeys[left]] = wallKeys[right];
            exchange[wallKeys[right]] = wallKeys[left];
        }
    }
    for (; index < lines.size(); ++index) {
        std::string reversed = "\n";
        for (auto c = lines[index].rbegin(); c != lines[index].rend(); ++c) {
            reversed += exchange.count(*c) ? exchange[*c] : *c;
        }
        out += reversed;
    }
    return out + "\n";
}

}  // namespace layoutgen

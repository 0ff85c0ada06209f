/*
 * Turns a layout's key line into a tile description and decides from the tile's name what its
 * cells mean. fromKeyLine cuts the line into five fields and reads the numbers leniently, so a
 * broken line gives defaults rather than an error. meaning() works from the name each time it is
 * asked, so a changed name changes the answer.
 */
#include "svn/world/TileDescription.h"

#include <algorithm>
#include <array>

namespace {

constexpr long long kLargestNumber = 1000000;

// The fields of a key line as the level reader cuts them: at each comma, and a last field without
// its comma loses the line's last character.
std::array<std::string_view, 5> keyLineFields(std::string_view line) {
    std::array<std::string_view, 5> fields;
    std::size_t start = 0;
    for (std::string_view& field : fields) {
        if (start >= line.size()) {
            break;
        }
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            // In "#,wall,1,5,2" the last field starts at 11 and the line has 12 characters, so the
            // end is 11 too and the range reads as empty, thus 0; with "12" in its place it would
            // read 1.
            const std::size_t end = std::max(start, line.size() - 1);
            field = line.substr(start, end - start);
            start = line.size();
            break;
        }
        field = line.substr(start, comma - start);
        start = comma + 1;
    }
    return fields;
}

// The number of the leading digits, after an optional sign when signs are allowed; 0 without digits.
int leadingNumber(std::string_view text, bool signAllowed) {
    std::size_t at = 0;
    bool negative = false;
    if (signAllowed && at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Capped at each digit, so a long run of digits cannot overflow: 9999999 stops at 1000000.
        value = std::min(value * 10 + (text[at] - '0'), kLargestNumber);
    }
    return static_cast<int>(negative ? -value : value);
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TileDescription TileDescription::fromKeyLine(std::string_view line) {
    const std::array<std::string_view, 5> fields = keyLineFields(line);
    TileDescription description;
    description.key = fields[0].empty() ? ' ' : fields[0].front();
    description.setName(fields[1]);
    // No sign is taken here, so "-1" has no leading digit and means not walkable.
    description.traversable = leadingNumber(fields[2], false) != 0;
    description.base = leadingNumber(fields[3], true);
    description.range = leadingNumber(fields[4], true);
    return description;
}

TileMeaning TileDescription::meaning() const {
    // An exact match, so "torch-door" falls through to the door test.
    if (name == "torch") {
        return TileMeaning::Torch;
    }
    if (contains(name, "door")) {
        return TileMeaning::Door;
    }
    if (contains(name, "ground-room")) {
        return TileMeaning::RoomFloor;
    }
    if (contains(name, "stairs-down")) {
        return TileMeaning::StairsDown;
    }
    if (contains(name, "stairs-up")) {
        return TileMeaning::StairsUp;
    }
    if (contains(name, "shopkeeper")) {
        return TileMeaning::Shopkeeper;
    }
    if (contains(name, "groundVert") || contains(name, "groundHoriz")) {
        return TileMeaning::LavaInHell;
    }
    return TileMeaning::Plain;
}

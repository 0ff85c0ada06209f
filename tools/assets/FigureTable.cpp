/*
 * Parses the text mapping into a map from name to figure and later cuts a named figure out of a
 * tile set picture. Parsing is all or nothing: the first bad line ends it, so a parsed table holds
 * only checked cells, tints and scales. cut builds on those checks and tests only what parsing
 * cannot know, namely whether the name exists and its cell fits the given tiles.
 */
#include "tools/assets/FigureTable.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace assets {
namespace {

// Carriage returns are stripped too, as readFile opens in binary mode and would keep them from
// files with Windows line ends.
std::string trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// from_chars skips no blanks and accepts no plus sign, so callers trim first; trailing characters
// are refused here.
bool parseInt(const std::string& text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Rgba::fromHex silently gives white for bad text, so this test is what turns a mistyped tint into
// an error.
bool isHexColour(const std::string& text) {
    return text.size() == 6 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

}  // namespace

std::optional<FigureTable> FigureTable::parse(const std::string& text, std::string& error) {
    FigureTable table;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream stream(content);
        std::string field;
        // getline yields no field after a final bar, so a bar following the scale is accepted.
        while (std::getline(stream, field, '|')) {
            fields.push_back(trimmed(field));
        }
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (fields.size() != 5 || fields[0].empty()) {
            return fail("expected name | column,row | tint | flip | scale");
        }
        Figure figure;
        std::size_t comma = fields[1].find(',');
        if (comma == std::string::npos || !parseInt(trimmed(fields[1].substr(0, comma)), figure.column) ||
            !parseInt(trimmed(fields[1].substr(comma + 1)), figure.row) || figure.column < 0 ||
            figure.row < 0) {
            return fail("bad cell '" + fields[1] + "'");
        }
        if (!isHexColour(fields[2])) {
            return fail("bad tint '" + fields[2] + "'");
        }
        figure.tint = Rgba::fromHex(fields[2].c_str());
        if (fields[3] != "yes" && fields[3] != "no") {
            return fail("flip is yes or no");
        }
        figure.flip = fields[3] == "yes";
        if (!parseInt(fields[4], figure.scale) || figure.scale < 25 || figure.scale > 400) {
            return fail("scale is a percentage from 25 to 400");
        }
        // emplace keeps the existing entry and reports false, which is how a repeated name is
        // found.
        if (!table.figures_.emplace(fields[0], figure).second) {
            return fail("figure '" + fields[0] + "' twice");
        }
    }
    return table;
}

std::optional<FigureTable> FigureTable::readFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str(), error);
}

Image FigureTable::cut(const Image& tiles, const std::string& name) const {
    auto found = figures_.find(name);
    if (found == figures_.end()) {
        return {};
    }
    const Figure& figure = found->second;
    int x = figure.column * kCell;
    int y = figure.row * kCell;
    // Column 3, row 2 starts at 96,64 and needs tiles of at least 128 by 96. A cell that only
    // partly fits is refused whole.
    if (x + kCell > tiles.width() || y + kCell > tiles.height()) {
        return {};
    }
    Image image = tiles.crop(x, y, kCell, kCell).tinted(figure.tint);
    if (figure.flip) {
        image = image.flippedHorizontally();
    }
    if (figure.scale != 100) {
        // Whole pixels, rounded down: 150 gives 48 and 33 gives 10. The range checked in parse
        // keeps the size from 8 to 128.
        int size = kCell * figure.scale / 100;
        image = image.scaled(size, size);
    }
    return image;
}

}  // namespace assets

#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/assets/Image.h"

namespace assets {

// Where each figure, item and piece of terrain comes from in the tile set: the
// committed mapping, one line a figure:
//   name | column,row | tint rrggbb | flip yes/no | scale percent
// The cell is the tile set's 32x32 cell counted from 0; the tint multiplies
// the tile's colours, so "ffffff" keeps them.
class FigureTable {
public:
    struct Figure {
        int column = 0;
        int row = 0;
        Rgba tint{255, 255, 255, 255};
        bool flip = false;
        int scale = 100;
    };

    static constexpr int kCell = 32;

    // None, with the line and reason in `error`, for a malformed table.
    static std::optional<FigureTable> parse(const std::string& text, std::string& error);
    static std::optional<FigureTable> readFile(const std::string& path, std::string& error);

    bool has(const std::string& name) const { return figures_.count(name) != 0; }
    const std::map<std::string, Figure>& figures() const { return figures_; }
    // The figure cut from `tiles`, tinted, flipped and scaled; an empty picture for an unknown name
    // or a cell outside the tile set.
    Image cut(const Image& tiles, const std::string& name) const;

private:
    std::map<std::string, Figure> figures_;
};

}  // namespace assets

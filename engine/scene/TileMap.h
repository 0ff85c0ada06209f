#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/TileMapLayer.h"

namespace engine {

// An orthogonal tile map read from the XML map format of common tile editors:
// the map's grid and tile size, its tile sets (each one picture) and its tile
// layers, which become child nodes in file order. Layer data may be plain
// <tile gid=".."/> elements or CSV. A file that cannot be read entirely gives
// none and one log line; a tile set picture that is refused or missing draws
// as a placeholder.
class TileMap : public Node {
public:
    // Upper bound on the map's columns and rows, and on tile and gap sizes in pixels.
    static constexpr std::uint32_t kMaxCells = 4096;
    // Upper bound on a tile set picture's side in pixels.
    static constexpr std::uint32_t kMaxImageSide = 16384;
    // Gids use the low 29 bits; editors keep flip flags in the top three, which we do not draw.
    static constexpr std::uint32_t kMaxGid = 0x1FFFFFFFu;
    // Map files larger than this are refused unread.
    static constexpr long kMaxFileBytes = 64L * 1024 * 1024;

    // By bare file name in the resource root.
    static TileMap* create(const std::string& tmxFile);
    // From the text of a map file; `sourceName` names it in log lines.
    static TileMap* createWithXML(const std::string& xml, const std::string& sourceName = "(memory)");

    // The first layer of that name, or none.
    TileMapLayer* layerNamed(const std::string& name) const;
    // Columns and rows.
    const Size& getMapSize() const { return mapSize_; }
    // One cell, in points.
    const Size& getTileSize() const { return tileSize_; }
    const std::vector<TileSet>& getTileSets() const { return tileSets_; }

protected:
    TileMap() = default;

private:
    bool initWithXML(const std::string& xml, const std::string& sourceName);

    Size mapSize_;
    Size tileSize_;
    std::vector<TileSet> tileSets_;
};

}  // namespace engine

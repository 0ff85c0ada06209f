#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A picture cut into a grid of equal tiles, numbered left to right and top to
// bottom from `firstGid`. Sizes are in pixels.
struct TileSet {
    std::string name;
    std::string imageName;
    std::uint32_t firstGid = 1;
    std::uint32_t tileCount = 0;
    std::uint32_t columns = 0;
    std::uint32_t tileWidth = 0;
    std::uint32_t tileHeight = 0;
    std::uint32_t spacing = 0;
    std::uint32_t margin = 0;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;
    // None when the picture was refused; its tiles then draw as a placeholder.
    RefPtr<Texture> texture;
};

// One grid of tiles of a tile map. Cells hold global tile ids (gids): 0 is an
// empty cell, any other id belongs to one of the map's tile sets. Column 0 is
// on the left and row 0 at the top; the bottom row is drawn at y = 0.
class TileMapLayer : public Node {
public:
    // `gids` lists the cells row by row from the top and must hold columns * rows ids.
    static TileMapLayer* create(const std::string& name, std::uint32_t columns, std::uint32_t rows,
                                const Size& mapTileSize, const std::vector<TileSet>& tileSets,
                                std::vector<std::uint32_t> gids);

    const std::string& getLayerName() const { return name_; }
    std::uint32_t getColumns() const { return columns_; }
    std::uint32_t getRows() const { return rows_; }
    // 0 for an empty cell; outside the layer also 0, with an assertion line.
    std::uint32_t tileGIDAt(int column, int row) const;
    // A cell outside the layer or an id of no tile set is ignored with an assertion line.
    void setTileGID(std::uint32_t gid, int column, int row);
    void removeTileAt(int column, int row) { setTileGID(0, column, row); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWindow) override;

protected:
    TileMapLayer() = default;

private:
    bool initWithTiles(const std::string& name, std::uint32_t columns, std::uint32_t rows,
                       const Size& mapTileSize, const std::vector<TileSet>& tileSets,
                       std::vector<std::uint32_t> gids);
    bool isInside(int column, int row) const;
    const TileSet* tileSetFor(std::uint32_t gid) const;
    void addTileQuad(TriangleDraw& draw, const TileSet& tileSet, std::uint32_t gid, std::uint32_t column,
                     std::uint32_t row, const AffineTransform& nodeToWindow) const;

    std::string name_;
    std::uint32_t columns_ = 0;
    std::uint32_t rows_ = 0;
    Size mapTileSize_;
    std::vector<TileSet> tileSets_;
    std::vector<std::uint32_t> gids_;
};

}  // namespace engine

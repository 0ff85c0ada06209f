/*
 * Keeps one layer's grid of gids and draws it as textured quads, gathered so that each tile set
 * costs at most one draw call. The gid count is checked at creation, and all later cell access
 * relies on it. Drawing walks the cells, finds the tile set of each gid by binary search, appends
 * a quad to that set's batch and then submits the batches. The tile sets are the layer's own copy
 * and must be sorted by first gid.
 */
#include "engine/scene/TileMapLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Placeholder.h"
#include "engine/scene/Texture.h"

namespace engine {
namespace {

// False both when no texture was set and when the texture is itself a placeholder; draw treats the
// two alike.
bool hasPicture(const TileSet& tileSet) {
    return tileSet.texture && !tileSet.texture->isPlaceholder();
}

}  // namespace

TileMapLayer* TileMapLayer::create(const std::string& name, std::uint32_t columns, std::uint32_t rows,
                                   const Size& mapTileSize, const std::vector<TileSet>& tileSets,
                                   std::vector<std::uint32_t> gids) {
    auto* layer = new TileMapLayer();
    if (!layer->initWithTiles(name, columns, rows, mapTileSize, tileSets, std::move(gids))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TileMapLayer::initWithTiles(const std::string& name, std::uint32_t columns, std::uint32_t rows,
                                 const Size& mapTileSize, const std::vector<TileSet>& tileSets,
                                 std::vector<std::uint32_t> gids) {
    // Indexing by row * columns + column is in range just because of this check. The product is
    // widened first so that it is not formed in 32 bits.
    if (gids.size() != static_cast<std::size_t>(columns) * rows) {
        log("tile layer '%s' not made: %zu tiles for %u x %u cells", name.c_str(), gids.size(), columns,
            rows);
        return false;
    }
    name_ = name;
    columns_ = columns;
    rows_ = rows;
    mapTileSize_ = mapTileSize;
    tileSets_ = tileSets;
    gids_ = std::move(gids);
    setContentSize(
        Size(mapTileSize.width * static_cast<float>(columns), mapTileSize.height * static_cast<float>(rows)));
    return true;
}

bool TileMapLayer::isInside(int column, int row) const {
    // The signs are tested before the casts, which would turn -1 into 4294967295.
    return column >= 0 && row >= 0 && static_cast<std::uint32_t>(column) < columns_ &&
           static_cast<std::uint32_t>(row) < rows_;
}

std::uint32_t TileMapLayer::tileGIDAt(int column, int row) const {
    VTL_ASSERT(isInside(column, row));
    // Tested again because execution may continue past the assertion, and the index below must be
    // in range.
    if (!isInside(column, row)) {
        return 0;
    }
    return gids_[static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column)];
}

void TileMapLayer::setTileGID(std::uint32_t gid, int column, int row) {
    // Gid 0 skips the lookup, as it belongs to no set and clears the cell; removeTileAt depends on
    // this.
    bool valid = isInside(column, row) && (gid == 0 || tileSetFor(gid) != nullptr);
    VTL_ASSERT(valid);
    if (valid) {
        gids_[static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column)] = gid;
    }
}

// The result points into tileSets_, which lets draw turn it back into an index.
const TileSet* TileMapLayer::tileSetFor(std::uint32_t gid) const {
    auto after = std::upper_bound(
        tileSets_.begin(), tileSets_.end(), gid,
        [](std::uint32_t value, const TileSet& tileSet) { return value < tileSet.firstGid; });
    if (after == tileSets_.begin()) {
        return nullptr;
    }
    const TileSet& tileSet = *(after - 1);
    // With sets of 8 tiles at gids 1 and 9, gid 12 gives 3 in the second set, while 17 gives 8 and
    // belongs to none.
    return gid - tileSet.firstGid < tileSet.tileCount ? &tileSet : nullptr;
}

void TileMapLayer::draw(Renderer& renderer, const AffineTransform& nodeToWindow) {
    // One batch per tile set, at the same index as in tileSets_. They are rebuilt on each call, so
    // a changed cell shows at the next draw.
    std::vector<TriangleDraw> draws(tileSets_.size());
    const TileSet* missingPicture = nullptr;
    // Top row first, so within a batch a tall tile follows the row above, into which it reaches.
    // Between batches the order is that of the tile sets, not of the cells.
    for (std::uint32_t row = 0; row < rows_; ++row) {
        for (std::uint32_t column = 0; column < columns_; ++column) {
            std::uint32_t gid = gids_[static_cast<std::size_t>(row) * columns_ + column];
            const TileSet* tileSet = gid != 0 ? tileSetFor(gid) : nullptr;
            if (tileSet == nullptr) {
                continue;
            }
            if (!hasPicture(*tileSet)) {
                // The last such set met gives its picture name to the mark.
                missingPicture = tileSet;
                continue;
            }
            addTileQuad(draws[static_cast<std::size_t>(tileSet - tileSets_.data())], *tileSet, gid, column,
                        row, nodeToWindow);
        }
    }
    for (std::size_t index = 0; index < draws.size(); ++index) {
        TriangleDraw& tiles = draws[index];
        if (tiles.vertices.empty()) {
            continue;
        }
        tiles.info = drawInfo("TileMap", name_, nodeToWindow);
        tiles.texture = tileSets_[index].texture.get();
        renderer.drawTriangles(tiles);
    }
    // One mark over the whole layer: a mark per tile would bury the map in labels.
    if (missingPicture != nullptr) {
        Placeholder::draw(renderer, *this, nodeToWindow, missingPicture->imageName);
    }
}

void TileMapLayer::addTileQuad(TriangleDraw& draw, const TileSet& tileSet, std::uint32_t gid,
                               std::uint32_t column, std::uint32_t row,
                               const AffineTransform& nodeToWindow) const {
    // With firstGid 1, 4 columns, 16-pixel tiles, margin 1 and spacing 1, gid 7 has index 6:
    // column 2, row 1, source corner (35, 18).
    std::uint32_t index = gid - tileSet.firstGid;
    float sourceX = static_cast<float>(tileSet.margin +
                                       (index % tileSet.columns) * (tileSet.tileWidth + tileSet.spacing));
    float sourceY = static_cast<float>(tileSet.margin +
                                       (index / tileSet.columns) * (tileSet.tileHeight + tileSet.spacing));
    // Texture coordinates are fractions of the loaded texture's size, not of the size stated in
    // the map file.
    Size pictureSize = tileSet.texture->getContentSizeInPixels();
    float left = sourceX / pictureSize.width;
    float right = (sourceX + static_cast<float>(tileSet.tileWidth)) / pictureSize.width;
    float top = sourceY / pictureSize.height;
    float bottom = (sourceY + static_cast<float>(tileSet.tileHeight)) / pictureSize.height;
    // Tiles taller or wider than a cell stand on the cell's bottom-left corner.
    float x = static_cast<float>(column) * mapTileSize_.width;
    // Rows count down from the top while y grows upward: of 15 rows, row 0 lies 14 cell heights up
    // and row 14 at y = 0.
    float y = static_cast<float>(rows_ - 1 - row) * mapTileSize_.height;
    float width = static_cast<float>(tileSet.tileWidth);
    float height = static_cast<float>(tileSet.tileHeight);
    Color4B color{getColor().r, getColor().g, getColor().b, getOpacity()};
    // Indices count from the batch's start, so the second tile uses 4, 5, 6 and 4, 6, 7.
    int first = static_cast<int>(draw.vertices.size());
    draw.vertices.push_back(Vertex{nodeToWindow.apply(Vec2(x, y)), Vec2(left, bottom), color});
    draw.vertices.push_back(Vertex{nodeToWindow.apply(Vec2(x + width, y)), Vec2(right, bottom), color});
    draw.vertices.push_back(Vertex{nodeToWindow.apply(Vec2(x + width, y + height)), Vec2(right, top), color});
    draw.vertices.push_back(Vertex{nodeToWindow.apply(Vec2(x, y + height)), Vec2(left, top), color});
    draw.indices.insert(draw.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace engine

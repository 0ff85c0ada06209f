/*
 * Builds a map node with one child node per layer from the XML text of an orthogonal tile map. The
 * text is first read into a plain MapData, and pictures and nodes are made after the whole
 * document has passed its checks. The reading functions share one convention: they return false
 * with the reason in `error`, which initWithXML turns into a log line. Tile sets have to come in
 * rising gid order, because gids are later looked up by binary search. Gids are checked after the
 * last element is read, so a layer may stand before its tile set in the file.
 */
#include "engine/scene/TileMap.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {
namespace {

// One layer as read from the file. Once readLayer accepts it, `gids` holds exactly columns * rows
// ids, row by row from the top.
struct LayerData {
    std::string name;
    bool visible = true;
    float opacity = 1.0f;
    std::vector<std::uint32_t> gids;
};

// The whole map before any node is built. `tileSets` stays sorted by firstGid with no overlapping
// ranges, since readTileSet refuses a set that would break this; belongsToTileSet and the layers'
// own lookup depend on it.
struct MapData {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    std::uint32_t tileWidth = 0;
    std::uint32_t tileHeight = 0;
    std::vector<TileSet> tileSets;
    std::vector<LayerData> layers;
};

// Strict decimal: digits only, no sign, no spaces, at most `max`.
bool parseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value) {
    // Without this test the loop would not run and an empty text would pass as 0.
    if (text.empty()) {
        return false;
    }
    value = 0;
    for (char digit : text) {
        if (digit < '0' || digit > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        // Testing after each digit stops long texts before they can overflow: with the largest
        // `max` used here, 4294967295, the value reaches at most ten times that plus 9, far below
        // the 64-bit limit.
        if (value > max) {
            return false;
        }
    }
    return true;
}

// Text from the file as it appears in a log line: quoted, and cut short so that a
// huge value cannot flood the log.
std::string quoted(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    if (text.size() <= kLongest) {
        return "'" + std::string(text) + "'";
    }
    return "'" + std::string(text.substr(0, kLongest)) + "...'";
}

// Gives the start of readNumber's messages, such as "<map> width".
std::string describe(const pugi::xml_node& node, const char* attribute) {
    return std::string("<") + node.name() + "> " + attribute;
}

// An attribute holding a whole number from `min` to `max`; an absent optional one keeps `value`.
bool readNumber(const pugi::xml_node& node, const char* attribute, std::uint32_t min, std::uint32_t max,
                bool required, std::uint32_t& value, std::string& error) {
    pugi::xml_attribute found = node.attribute(attribute);
    if (!found) {
        if (required) {
            error = describe(node, attribute) + " is missing";
        }
        return !required;
    }
    std::uint64_t parsed = 0;
    // The upper bound is enforced during parsing and the lower one here. `value` is written after
    // both hold, so a refused attribute leaves the caller's variable as it was.
    if (!parseUnsigned(found.value(), max, parsed) || parsed < min) {
        error = describe(node, attribute) + " must be a whole number from " + std::to_string(min) + " to " +
                std::to_string(max) + ", not " + quoted(found.value());
        return false;
    }
    value = static_cast<std::uint32_t>(parsed);
    return true;
}

// How many tiles of `tile` pixels fit along `side` pixels, with a margin at both ends and gaps between.
std::uint32_t tilesAlong(std::uint32_t side, std::uint32_t tile, std::uint32_t margin,
                         std::uint32_t spacing) {
    // Signed, because the margins can exceed the side: side 16 with margin 10 gives -4, which
    // would wrap to a huge width if unsigned.
    std::int64_t usable = static_cast<std::int64_t>(side) - 2 * static_cast<std::int64_t>(margin);
    if (usable < static_cast<std::int64_t>(tile)) {
        return 0;
    }
    // n tiles have only n - 1 gaps, so one extra gap is added before dividing. Side 70, tile 16,
    // margin 1 and spacing 1 leave 68 usable pixels, and (68 + 1) / 17 gives 4 tiles.
    return static_cast<std::uint32_t>((usable + spacing) / (static_cast<std::int64_t>(tile) + spacing));
}

// Reads one embedded tile set and appends it to the map once every check has passed. The grid is
// worked out from the picture size stated in the file, not from any tile count stated there.
bool readTileSet(const pugi::xml_node& node, MapData& map, std::string& error) {
    if (node.attribute("source")) {
        error =
            "tile set " + quoted(node.attribute("source").value()) + " is an external file, not supported";
        return false;
    }
    TileSet tileSet;
    tileSet.name = node.attribute("name").value();
    // A tile size of at least 1 keeps the divisor in tilesAlong above zero. Spacing and margin may
    // be absent and then stay 0.
    if (!readNumber(node, "firstgid", 1, TileMap::kMaxGid, true, tileSet.firstGid, error) ||
        !readNumber(node, "tilewidth", 1, TileMap::kMaxCells, true, tileSet.tileWidth, error) ||
        !readNumber(node, "tileheight", 1, TileMap::kMaxCells, true, tileSet.tileHeight, error) ||
        !readNumber(node, "spacing", 0, TileMap::kMaxCells, false, tileSet.spacing, error) ||
        !readNumber(node, "margin", 0, TileMap::kMaxCells, false, tileSet.margin, error)) {
        return false;
    }
    pugi::xml_node image = node.child("image");
    if (!image) {
        error = "tile set " + quoted(tileSet.name) + " has no <image>";
        return false;
    }
    tileSet.imageName = image.attribute("source").value();
    if (tileSet.imageName.empty()) {
        error = "tile set " + quoted(tileSet.name) + " has an <image> without a source";
        return false;
    }
    if (!readNumber(image, "width", 1, TileMap::kMaxImageSide, true, tileSet.imageWidth, error) ||
        !readNumber(image, "height", 1, TileMap::kMaxImageSide, true, tileSet.imageHeight, error)) {
        return false;
    }
    // A 64 x 32 picture with 16-pixel tiles and no gaps gives 4 columns and 2 rows, so 8 tiles. A
    // picture smaller than one tile gives a set of 0 tiles, which is accepted but owns no gid.
    tileSet.columns = tilesAlong(tileSet.imageWidth, tileSet.tileWidth, tileSet.margin, tileSet.spacing);
    std::uint32_t rows = tilesAlong(tileSet.imageHeight, tileSet.tileHeight, tileSet.margin, tileSet.spacing);
    std::uint64_t tileCount = static_cast<std::uint64_t>(tileSet.columns) * rows;
    // The last gid is firstGid + tileCount - 1. The 64-bit tileCount widens the sum, and firstGid
    // is at least 1, so an empty set does not take it below zero.
    if (tileSet.firstGid + tileCount - 1 > TileMap::kMaxGid) {
        error = "tile set " + quoted(tileSet.name) + " numbers its tiles beyond the largest gid";
        return false;
    }
    tileSet.tileCount = static_cast<std::uint32_t>(tileCount);
    if (!map.tileSets.empty()) {
        const TileSet& previous = map.tileSets.back();
        // A previous set at gid 1 with 8 tiles covers 1 to 8, so 9 is the lowest start accepted;
        // gaps are allowed. The first comparison matters when the previous set is empty: the
        // second alone would let both start at the same gid.
        if (tileSet.firstGid <= previous.firstGid ||
            tileSet.firstGid < previous.firstGid + previous.tileCount) {
            error = "tile set " + quoted(tileSet.name) + " starts at gid " +
                    std::to_string(tileSet.firstGid) + ", inside or before the tile set before it";
            return false;
        }
    }
    map.tileSets.push_back(std::move(tileSet));
    return true;
}

// Appends one cell's id, shared by the XML and CSV readers.
bool readGid(std::string_view text, std::vector<std::uint32_t>& gids, std::size_t expected,
             std::string& error) {
    std::uint64_t gid = 0;
    // The full 32-bit range is let through, so an id with flip flags gets as far as checkGids,
    // which can name its cell and the real reason for refusing it.
    if (!parseUnsigned(text, 0xFFFFFFFFu, gid)) {
        error = "tile " + quoted(text) + " is not a gid";
        return false;
    }
    // Tested before appending, so the list cannot outgrow the map however much data the layer
    // holds.
    if (gids.size() == expected) {
        error = "layer data holds more than " + std::to_string(expected) + " tiles";
        return false;
    }
    gids.push_back(static_cast<std::uint32_t>(gid));
    return true;
}

bool readXmlTiles(const pugi::xml_node& data, std::size_t expected, std::vector<std::uint32_t>& gids,
                  std::string& error) {
    for (const pugi::xml_node& tile : data.children("tile")) {
        // Editors write empty cells as a bare <tile/>.
        pugi::xml_attribute gid = tile.attribute("gid");
        // An absent gid is stored as 0 rather than skipped, otherwise the cells after it would
        // shift. Too few tiles are not noticed here; readLayer compares the count.
        if (!readGid(gid ? gid.value() : "0", gids, expected, error)) {
            return false;
        }
    }
    return true;
}

// Returns a view into the same characters, so it is valid as long as the text passed in. Text of
// nothing but white space gives an empty view.
std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Splits at commas and trims each piece, so line breaks between rows carry no meaning; just the
// number of ids counts.
bool readCsvTiles(const pugi::xml_node& data, std::size_t expected, std::vector<std::uint32_t>& gids,
                  std::string& error) {
    std::string_view text = trimmed(data.child_value());
    // Blank data succeeds with no tiles, and readLayer then refuses it because a map has at least
    // one cell.
    if (text.empty()) {
        return true;
    }
    while (true) {
        std::size_t comma = text.find(',');
        // Without a further comma, substr takes the rest of the text, so the last id takes the
        // same path. A trailing comma leaves an empty last piece, which is refused: "1,2," fails.
        if (!readGid(trimmed(text.substr(0, comma)), gids, expected, error)) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

bool readOpacity(const pugi::xml_node& node, float& opacity, std::string& error) {
    pugi::xml_attribute found = node.attribute("opacity");
    if (!found) {
        return true;
    }
    std::string_view text = found.value();
    auto [end, result] = std::from_chars(text.data(), text.data() + text.size(), opacity);
    // Parsing must reach the end of the text, so "0.5x" is refused. The finite test is needed
    // because from_chars accepts "inf" and "nan".
    if (result != std::errc() || end != text.data() + text.size() || !std::isfinite(opacity)) {
        error = "layer opacity " + quoted(found.value()) + " is not a number";
        return false;
    }
    // A number out of range is pulled in rather than refused: 1.5 becomes 1.
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    return true;
}

bool readLayer(const pugi::xml_node& node, MapData& map, std::string& error) {
    LayerData layer;
    layer.name = node.attribute("name").value();
    // Starting from the map's own size lets a layer that omits its width or height pass the
    // comparison below.
    std::uint32_t columns = map.columns;
    std::uint32_t rows = map.rows;
    std::uint32_t visible = 1;
    if (!readNumber(node, "width", 1, TileMap::kMaxCells, false, columns, error) ||
        !readNumber(node, "height", 1, TileMap::kMaxCells, false, rows, error) ||
        !readNumber(node, "visible", 0, 1, false, visible, error) ||
        !readOpacity(node, layer.opacity, error)) {
        return false;
    }
    if (columns != map.columns || rows != map.rows) {
        error = "layer " + quoted(layer.name) + " is not the size of the map";
        return false;
    }
    layer.visible = visible == 1;
    pugi::xml_node data = node.child("data");
    if (!data) {
        error = "layer " + quoted(layer.name) + " has no <data>";
        return false;
    }
    std::string encoding = data.attribute("encoding").value();
    if (data.attribute("compression")) {
        error =
            "layer " + quoted(layer.name) + " data is compressed, which is not supported (use CSV or XML)";
        return false;
    }
    // No encoding means <tile> elements; any other name than "csv" is refused here, so the choice
    // of reader below has two cases.
    if (!encoding.empty() && encoding != "csv") {
        error = "layer " + quoted(layer.name) + " data encoding " + quoted(encoding) +
                " is not supported (use CSV or XML)";
        return false;
    }
    std::size_t expected = static_cast<std::size_t>(map.columns) * map.rows;
    bool read = encoding == "csv" ? readCsvTiles(data, expected, layer.gids, error)
                                  : readXmlTiles(data, expected, layer.gids, error);
    if (!read) {
        // The tile readers do not know which layer they work on, so its name is put in front of
        // their message.
        error = "layer " + quoted(layer.name) + ": " + error;
        return false;
    }
    // Surplus tiles were already refused by readGid, so this catches a layer that is too short.
    if (layer.gids.size() != expected) {
        error = "layer " + quoted(layer.name) + " holds " + std::to_string(layer.gids.size()) +
                " tiles, not " + std::to_string(expected);
        return false;
    }
    map.layers.push_back(std::move(layer));
    return true;
}

bool belongsToTileSet(std::uint32_t gid, const std::vector<TileSet>& tileSets) {
    // Finds the first set that starts after `gid`; the one before it is the sole candidate.
    auto after = std::upper_bound(
        tileSets.begin(), tileSets.end(), gid,
        [](std::uint32_t value, const TileSet& tileSet) { return value < tileSet.firstGid; });
    if (after == tileSets.begin()) {
        return false;
    }
    const TileSet& tileSet = *(after - 1);
    // The candidate starts at or below `gid`, so the subtraction cannot wrap. With 8 tiles from
    // gid 1 and the next set at 20, gid 12 gives 11, which is not below 8: it falls in the gap.
    return gid - tileSet.firstGid < tileSet.tileCount;
}

bool checkGids(const MapData& map, std::string& error) {
    for (const LayerData& layer : map.layers) {
        for (std::size_t cell = 0; cell < layer.gids.size(); ++cell) {
            std::uint32_t gid = layer.gids[cell];
            if (gid != 0 && (gid > TileMap::kMaxGid || !belongsToTileSet(gid, map.tileSets))) {
                // Cells are counted from 0, row by row: with 10 columns, cell 23 is column 3, row
                // 2.
                error =
                    "layer " + quoted(layer.name) + " column " + std::to_string(cell % map.columns) +
                    " row " + std::to_string(cell / map.columns) + ": gid " + std::to_string(gid) +
                    (gid > TileMap::kMaxGid ? " is flipped, which is not supported" : " is in no tile set");
                return false;
            }
        }
    }
    return true;
}

bool readMap(const pugi::xml_document& document, MapData& map, std::string& error) {
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "map") {
        error = "the root element is not <map>";
        return false;
    }
    if (std::string_view(root.attribute("orientation").value()) != "orthogonal") {
        error = "orientation " + quoted(root.attribute("orientation").value()) + " is not supported";
        return false;
    }
    if (root.attribute("infinite").as_bool()) {
        error = "infinite maps are not supported";
        return false;
    }
    // The size must be read before the children, because readLayer measures each layer against it.
    if (!readNumber(root, "width", 1, TileMap::kMaxCells, true, map.columns, error) ||
        !readNumber(root, "height", 1, TileMap::kMaxCells, true, map.rows, error) ||
        !readNumber(root, "tilewidth", 1, TileMap::kMaxCells, true, map.tileWidth, error) ||
        !readNumber(root, "tileheight", 1, TileMap::kMaxCells, true, map.tileHeight, error)) {
        return false;
    }
    // File order is kept, which settles the order of both tile sets and layers. Elements with
    // other names are passed over without an error.
    for (const pugi::xml_node& child : root.children()) {
        std::string_view name = child.name();
        if (name == "tileset" && !readTileSet(child, map, error)) {
            return false;
        }
        if (name == "layer" && !readLayer(child, map, error)) {
            return false;
        }
    }
    return checkGids(map, error);
}

// Gives each tile set its texture. A refused name leaves the texture empty and the map still
// loads; the layers draw a placeholder instead.
void loadTileSetPictures(std::vector<TileSet>& tileSets, const std::string& sourceName) {
    for (TileSet& tileSet : tileSets) {
        if (!FileUtils::isBareFilename(tileSet.imageName)) {
            log("tile map '%s': tile set picture %s is not a bare file name; drawing placeholders",
                sourceName.c_str(), quoted(tileSet.imageName).c_str());
            continue;
        }
        tileSet.texture = TextureCache::getInstance().addImage(tileSet.imageName);
    }
}

}  // namespace

TileMap* TileMap::create(const std::string& tmxFile) {
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.findFilename(tmxFile);
    if (path.empty()) {
        log("tile map '%s' not loaded: no such file in the resources, or not a bare file name",
            tmxFile.c_str());
        return nullptr;
    }
    // Checked before reading, so an oversized file is not brought into memory.
    if (files.getFileSize(path) > kMaxFileBytes) {
        log("tile map '%s' not loaded: larger than %ld bytes", tmxFile.c_str(), kMaxFileBytes);
        return nullptr;
    }
    std::optional<std::string> xml = files.getFileData(path);
    if (!xml) {
        log("tile map '%s' not loaded: the file cannot be read", tmxFile.c_str());
        return nullptr;
    }
    return createWithXML(*xml, tmxFile);
}

TileMap* TileMap::createWithXML(const std::string& xml, const std::string& sourceName) {
    // A failed map is deleted directly, as autorelease is called only after it has been set up.
    auto* map = new TileMap();
    if (!map->initWithXML(xml, sourceName)) {
        delete map;
        return nullptr;
    }
    map->autorelease();
    return map;
}

bool TileMap::initWithXML(const std::string& xml, const std::string& sourceName) {
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        log("tile map '%s' not loaded: bad XML at byte %td (%s)", sourceName.c_str(), parsed.offset,
            parsed.description());
        return false;
    }
    MapData map;
    std::string error;
    if (!readMap(document, map, error)) {
        log("tile map '%s' not loaded: %s", sourceName.c_str(), error.c_str());
        return false;
    }
    mapSize_ = Size(static_cast<float>(map.columns), static_cast<float>(map.rows));
    tileSize_ = Size(static_cast<float>(map.tileWidth), static_cast<float>(map.tileHeight));
    // In points: 20 x 15 cells of 32 x 32 give 640 x 480.
    setContentSize(Size(mapSize_.width * tileSize_.width, mapSize_.height * tileSize_.height));
    // Has to come before the layers are made: each layer copies the tile set list, so a texture
    // assigned later would not reach it.
    loadTileSetPictures(map.tileSets, sourceName);
    tileSets_ = std::move(map.tileSets);
    // z rises in file order, giving later layers the higher value.
    int z = 0;
    for (LayerData& data : map.layers) {
        TileMapLayer* layer = TileMapLayer::create(data.name, map.columns, map.rows, tileSize_, tileSets_,
                                                   std::move(data.gids));
        if (layer == nullptr) {
            return false;
        }
        layer->setVisible(data.visible);
        // Opacity was clamped to 0 to 1, so the result fits a byte; 0.5 becomes 127.5 and rounds
        // to 128.
        layer->setOpacity(static_cast<std::uint8_t>(std::lround(data.opacity * 255.0f)));
        addChild(layer, z++);
    }
    return true;
}

TileMapLayer* TileMap::layerNamed(const std::string& name) const {
    for (const RefPtr<Node>& child : getChildren()) {
        // Children need not be layers, so others are filtered out by the cast.
        auto* layer = dynamic_cast<TileMapLayer*>(child.get());
        if (layer != nullptr && layer->getLayerName() == name) {
            return layer;
        }
    }
    return nullptr;
}

}  // namespace engine

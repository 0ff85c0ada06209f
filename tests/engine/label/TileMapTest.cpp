/*
 * Checks how a tile map is read from a file or from XML text, how one of its layers draws, and how
 * bad input is refused. The fixture points file lookup at the label fixtures and drains the
 * autorelease pool after each test body. Drawing goes to a CaptureRenderer, whose recorded
 * triangle lists are compared corner by corner, while log lines are caught by a LogCapture that
 * has to exist before the call under test. Refused maps mostly come from one good XML text with a
 * single piece replaced, and each runs as its own parameterised case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/label/CaptureRenderer.h"
#include "engine/scene/TileMap.h"

namespace engine {
namespace {

class TileMapTest : public ::testing::Test {
protected:
    // The macro has to expand to a string literal, because it is joined to "/label" at compile
    // time.
    void SetUp() override { FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/label"); }
    // Draining only after the body keeps objects left in the pool usable through the raw pointers
    // the tests hold.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

// town.tmx: 3 x 2 cells of 16 x 16; tiles.png holds gids 1-4 (2 x 2), gapped.png gids 5-6 with a
// 2-pixel gap; "Tile Layer 1" is CSV (1 2 3 / 4 5 6), "Decor" is XML with gid 6 top right.
TEST_F(TileMapTest, ReadsFixtureMapWithCsvAndXmlLayers) {
    TileMap* map = TileMap::create("town.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapSize(), Size(3.0f, 2.0f));
    EXPECT_EQ(map->getTileSize(), Size(16.0f, 16.0f));
    // The content size is cells times tile size: 3 * 16 = 48 and 2 * 16 = 32.
    EXPECT_EQ(map->getContentSize(), Size(48.0f, 32.0f));
    ASSERT_EQ(map->getTileSets().size(), 2u);
    EXPECT_EQ(map->getTileSets()[0].tileCount, 4u);
    EXPECT_EQ(map->getTileSets()[1].tileCount, 2u);

    TileMapLayer* ground = map->layerNamed("Tile Layer 1");
    ASSERT_NE(ground, nullptr);
    // Arguments are column, then row, and row 0 is the first CSV line, so (0, 1) reads the 4 that
    // starts the second line.
    EXPECT_EQ(ground->tileGIDAt(0, 0), 1u);
    EXPECT_EQ(ground->tileGIDAt(2, 0), 3u);
    EXPECT_EQ(ground->tileGIDAt(0, 1), 4u);
    EXPECT_EQ(ground->tileGIDAt(2, 1), 6u);

    TileMapLayer* decor = map->layerNamed("Decor");
    ASSERT_NE(decor, nullptr);
    EXPECT_EQ(decor->tileGIDAt(2, 0), 6u);
    // An empty cell reads as gid 0.
    EXPECT_EQ(decor->tileGIDAt(0, 0), 0u);
    EXPECT_EQ(decor->getOpacity(), 128);
    EXPECT_GT(decor->getZOrder(), ground->getZOrder());

    // A name that no tile layer carries gives null, and the match is case-sensitive.
    EXPECT_EQ(map->layerNamed("Spawns"), nullptr);
    EXPECT_EQ(map->layerNamed("tile layer 1"), nullptr);
}

TEST_F(TileMapTest, DrawsRowZeroAtTheTopFromTheTileSetPictures) {
    TileMap* map = TileMap::create("town.tmx");
    ASSERT_NE(map, nullptr);
    TileMapLayer* ground = map->layerNamed("Tile Layer 1");
    // Arguments are gid, column, row. The layer now holds 4 2 3 / 4 5 6, so four cells use
    // tiles.png and two use gapped.png.
    ground->setTileGID(4, 0, 0);
    EXPECT_EQ(ground->tileGIDAt(0, 0), 4u);
    CaptureRenderer renderer;
    ground->draw(renderer, AffineTransform::identity());

    // One draw call per tile set in use, in tile set order, since a call carries a single texture.
    ASSERT_EQ(renderer.triangles.size(), 2u);
    const TriangleDraw& plain = renderer.triangles[0];
    EXPECT_EQ(plain.info.kind, "TileMap");
    EXPECT_EQ(plain.info.name, "Tile Layer 1");
    EXPECT_EQ(plain.texture, map->getTileSets()[0].texture.get());
    // Four cells give 4 * 4 = 16 vertices and 4 * 6 = 24 indices, two triangles to a quad.
    ASSERT_EQ(plain.vertices.size(), 16u);
    EXPECT_EQ(plain.indices.size(), 24u);
    // Cell (0, 0), top left, now shows the bottom-right tile of tiles.png.
    EXPECT_EQ(plain.vertices[0].position, Vec2(0.0f, 16.0f));
    // Vertex 0 is the cell's lower left corner. Gid 4 is column 1, row 1 of a 2 x 2 picture, so u
    // runs from 0.5 to 1; v grows downwards, which makes the lower edge 1 and the upper edge 0.5.
    EXPECT_EQ(plain.vertices[0].texCoord, Vec2(0.5f, 1.0f));
    EXPECT_EQ(plain.vertices[2].position, Vec2(16.0f, 32.0f));
    EXPECT_EQ(plain.vertices[2].texCoord, Vec2(1.0f, 0.5f));
    // Cell (0, 1), bottom left, at the node's origin.
    EXPECT_EQ(plain.vertices[12].position, Vec2(0.0f, 0.0f));

    const TriangleDraw& gapped = renderer.triangles[1];
    EXPECT_EQ(gapped.texture, map->getTileSets()[1].texture.get());
    // Gids 5 and 6 fill cells (1, 1) and (2, 1), so the quad of gid 6 starts at vertex 4, at x = 2
    // * 16 = 32.
    ASSERT_EQ(gapped.vertices.size(), 8u);
    // gid 6 is the second tile, after a 16-pixel tile and a 2-pixel gap.
    EXPECT_EQ(gapped.vertices[4].position, Vec2(32.0f, 0.0f));
    // The picture is 16 + 2 + 16 = 34 pixels wide and one tile high: u starts at 18 / 34 and v
    // covers the full height.
    EXPECT_EQ(gapped.vertices[4].texCoord, Vec2(18.0f / 34.0f, 1.0f));
    EXPECT_EQ(gapped.vertices[6].texCoord, Vec2(1.0f, 0.0f));
}

TEST_F(TileMapTest, BadCellsAndGidsAreIgnoredWithAssertionLine) {
    TileMap* map = TileMap::create("town.tmx");
    ASSERT_NE(map, nullptr);
    TileMapLayer* ground = map->layerNamed("Tile Layer 1");
    struct Change {
        std::uint32_t gid;
        int column;
        int row;
    };
    // Column 3 and row 2 lie just past the 3 x 2 map, and gid 7 just past the last gid, 6. The
    // last gid is 1 with the top bit set, which TMX uses as a flip flag.
    for (Change change : {Change{1, 3, 0}, Change{1, -1, 0}, Change{1, 0, 2}, Change{1, 0, -1},
                          Change{7, 0, 0}, Change{0x80000001u, 0, 0}}) {
        // A new capture for each change keeps the count of 1 from adding up over the loop.
        LogCapture capture;
        ground->setTileGID(change.gid, change.column, change.row);
        EXPECT_EQ(capture.count("function:setTileGID"), 1)
            << change.gid << " at " << change.column << "," << change.row;
    }
    EXPECT_EQ(ground->tileGIDAt(0, 0), 1u);
    LogCapture capture;
    // Reading outside the map also gives 0, like an empty cell; only the log line tells the two
    // apart.
    EXPECT_EQ(ground->tileGIDAt(3, 0), 0u);
    EXPECT_EQ(capture.count("function:tileGIDAt"), 1);
    // Gid 0 is in no tile set but is accepted here, as the way to empty a cell.
    ground->setTileGID(0, 0, 0);
    EXPECT_EQ(ground->tileGIDAt(0, 0), 0u);
}

constexpr const char* kGoodMap =
    R"(<map orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16">
  <image source="tiles.png" width="32" height="32"/>
 </tileset>
 <layer name="L" width="2" height="1"><data encoding="csv">1,4</data></layer>
</map>)";

// The good map with one piece of text replaced; built while tests are registered, so a
// piece that is not there turns into a map whose log line no case expects.
std::string changed(const std::string& from, const std::string& to) {
    std::string xml = kGoodMap;
    // Only the first match is replaced. A piece that occurs twice, such as tilewidth="16",
    // therefore needs enough neighbouring text in the search string to pick the right element.
    std::size_t at = xml.find(from);
    return at == std::string::npos ? "<not in the template: " + from : xml.replace(at, from.size(), to);
}

// Guards the premise of the refused cases: if the template itself did not load, a refusal would
// prove nothing about the replaced piece.
TEST_F(TileMapTest, InlineTemplateIsGood) {
    TileMap* map = TileMap::createWithXML(kGoodMap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->layerNamed("L")->tileGIDAt(1, 0), 4u);
}

// Starts at gid 3, though the template's tile set holds gids 1 to 4.
constexpr const char* kOverlappingTileSet =
    R"( <tileset firstgid="3" name="more" tilewidth="16" tileheight="16">
  <image source="tiles.png" width="32" height="32"/>
 </tileset>
)";

struct BadMap {
    const char* what;
    // Owned, because changed() returns a temporary; the two char pointers refer to literals that
    // live as long as the program.
    std::string xml;
    const char* logged;
};

// TileMapTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadTileMapTest : public TileMapTest, public ::testing::WithParamInterface<BadMap> {};

TEST_P(BadTileMapTest, GivesNoneWithOneLogLine) {
    LogCapture capture;
    // The second argument is the name by which the log line calls the map.
    EXPECT_EQ(TileMap::createWithXML(GetParam().xml, "bad.tmx"), nullptr);
    EXPECT_EQ(capture.count("tile map 'bad.tmx' not loaded"), 1);
    EXPECT_TRUE(capture.contains(GetParam().logged));
}

// The template has 2 x 1 cells and gids 1 to 4, so "1" is one tile short, "1,4,2" one too many,
// and gid 5 the first one beyond. 2147483649 is 2^31 + 1, gid 1 with the top bit set, while
// 99999999999 does not fit in 32 bits at all. The logged fragment names the offending value where
// it can, so a map refused for another reason fails its case.
INSTANTIATE_TEST_SUITE_P(
    Refused, BadTileMapTest,
    ::testing::Values(
        BadMap{"empty", "", "bad XML"}, BadMap{"unclosed", changed("</map>", ""), "bad XML"},
        BadMap{"wrong root", "<tiles/>", "not <map>"},
        BadMap{"isometric", changed("orthogonal", "isometric"), "orientation 'isometric'"},
        BadMap{"too wide",
               changed(R"(width="2" height="1" tilewidth)", R"(width="5000" height="1" tilewidth)"),
               "from 1 to 4096, not '5000'"},
        BadMap{"negative tile",
               changed(R"(tilewidth="16" tileheight="16">
 <tileset)",
                       R"(tilewidth="-16" tileheight="16">
 <tileset)"),
               "not '-16'"},
        BadMap{"not a number", changed(R"(height="1" tilewidth)", R"(height="1x" tilewidth)"), "not '1x'"},
        BadMap{"huge picture", changed(R"(width="32" height="32")", R"(width="32" height="99999")"),
               "not '99999'"},
        BadMap{"picture without size", changed(R"( width="32" height="32")", ""), "<image> width is missing"},
        BadMap{"external tile set",
               changed(R"(firstgid="1" name)", R"(firstgid="1" source="ground.tsx" name)"), "external"},
        BadMap{"too few tiles", changed("1,4", "1"), "holds 1 tiles, not 2"},
        BadMap{"too many tiles", changed("1,4", "1,4,2"), "more than 2"},
        BadMap{"blank tile", changed("1,4", "1,,4"), "is not a gid"},
        BadMap{"gid beyond tile sets", changed("1,4", "1,5"), "gid 5 is in no tile set"},
        BadMap{"flipped gid", changed("1,4", "1,2147483649"), "flipped"},
        BadMap{"gid too large", changed("1,4", "1,99999999999"), "is not a gid"},
        BadMap{"xml gid beyond",
               changed(R"(<data encoding="csv">1,4</data>)", R"(<data><tile/><tile gid="9"/></data>)"),
               "gid 9 is in no tile set"},
        BadMap{"base64", changed(R"(encoding="csv")", R"(encoding="base64")"), "'base64' is not supported"},
        BadMap{"compressed", changed(R"(encoding="csv")", R"(encoding="csv" compression="zlib")"),
               "is compressed"},
        BadMap{"layer size", changed(R"(name="L" width="2")", R"(name="L" width="3")"),
               "not the size of the map"},
        BadMap{"overlapping tile sets", changed(" <layer", std::string(kOverlappingTileSet) + " <layer"),
               "inside or before"}),
    [](const ::testing::TestParamInfo<BadMap>& caseInfo) {
        // GoogleTest accepts only letters, digits and underscores in these names and wants them
        // unique, so "not a number" becomes "not_a_number".
        std::string name = caseInfo.param.what;
        for (char& letter : name) {
            if (letter == ' ') {
                letter = '_';
            }
        }
        return name;
    });

TEST_F(TileMapTest, MissingFileGivesNone) {
    LogCapture capture;
    EXPECT_EQ(TileMap::create("nowhere.tmx"), nullptr);
    EXPECT_TRUE(capture.contains("tile map 'nowhere.tmx' not loaded"));
}

TEST_F(TileMapTest, PictureNameWithPathIsRefusedAndDrawsPlaceholder) {
    LogCapture capture;
    TileMap* map =
        TileMap::createWithXML(changed(R"(source="tiles.png")", R"(source="../art/tiles.png")"), "path.tmx");
    // A refused picture name does not refuse the map; the tile set just stays without a texture.
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(capture.contains("'../art/tiles.png' is not a bare file name"));
    EXPECT_EQ(map->getTileSets()[0].texture.get(), nullptr);
    CaptureRenderer renderer;
    map->layerNamed("L")->draw(renderer, AffineTransform::identity());
    // Without a texture the layer reports its triangles under the kind "Placeholder", not
    // "TileMap".
    EXPECT_EQ(renderer.findTriangles("TileMap"), nullptr);
    EXPECT_NE(renderer.findTriangles("Placeholder"), nullptr);
}

}  // namespace
}  // namespace engine

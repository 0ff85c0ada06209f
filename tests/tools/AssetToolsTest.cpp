/*
 * Checks the tools that turn a text manifest into sprite sheets, animation tables, pictures and
 * sounds, stage by stage from parsing through painting and packing to encoding. Most inputs are
 * small and written inline, so the expected names, pixels and offsets can be worked out by hand.
 * The table parsers return an optional and fill an error string, which is checked for refused
 * input and printed when good input fails. PNG, WAV and Ogg output is made twice and compared,
 * because equal input must give equal bytes. The last test reads the real tables, at paths set by
 * build macros.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assets/AssetBuilder.h"
#include "tools/assets/FigureTable.h"
#include "tools/assets/Manifest.h"
#include "tools/assets/PicturePainter.h"
#include "tools/assets/PngFile.h"
#include "tools/assets/SheetBuilder.h"
#include "tools/assets/SoundFile.h"
#include "tools/assets/Synth.h"
#include "tools/assets/TextRenderer.h"

namespace {

using assets::Manifest;

TEST(ManifestTable, MalformedLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"frame | a.png | icon\n", "line 1: 'frame' before any sheet"},
        {"sheet | s\nactor | Rat\n", "line 2: actor 'Rat' needs a figure"},
        {"sheet | s\nanim | x | burst | 2 | ffffff\n", "line 2: 'anim' outside an effect family"},
        {"sheet | s\nfamily | f | f\nanim | x | burst | 0 | ffffff\n",
         "line 3: anim 'x' needs a style, 1 to 200 frames"},
        {"sheet | s\nfamily | f | f\nanim | x | burst | 2 | ffffff | 5\n",
         "line 3: anim 'x' has a bad delay"},
        {"picture | ../up.png | solid\n", "line 1: '../up.png' is not a plain file name"},
        {"sound | hit.wav\n", "line 1: 'hit.wav' needs a style"},
        {"colour | red\n", "line 1: unknown kind 'colour'"},
        {"picture | a.png | solid\npicture | a.png | solid\n", "'a.png' is made twice"},
        {"sheet | s\nframe | a.png | icon\nsheet | t\nframe | a.png | icon\n", "frame 'a.png' is made twice"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that a message left by the case before cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(Manifest::parse(c.text, error).has_value()) << c.text;
        // A substring search, so the parser may put more text around the reason without breaking
        // the test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
    }
}

TEST(ManifestTable, FamiliesNameEachFrameUnderEveryPrefixAndMusicShipsAsOgg) {
    std::string error;
    std::optional<Manifest> manifest = Manifest::parse(
        "sheet | fx\nfamily | explosion, explosions | explosions\nanim | boom | burst | 9 | ff8020 | 0.05\n"
        "anim | puff | smoke | 2 | 808080\nmusic | Boss fight!.mp3 | track\n",
        error);
    ASSERT_TRUE(manifest) << error;
    std::vector<std::string> frames = manifest->frameNames();
    // Nine burst frames plus two smoke frames make 11, and two prefixes double that to 22.
    // Stopping here on a wrong count keeps the indexing below in range.
    ASSERT_EQ(frames.size(), 22u);
    EXPECT_EQ(frames[8], "explosion_09.png");
    // Numbering runs on through the family's animations: index 8 is the last burst frame, 10 the
    // last smoke frame, and 11 starts again at 01 under the second prefix.
    EXPECT_EQ(frames[10], "explosion_11.png");
    EXPECT_EQ(frames[11], "explosions_01.png");
    // The sheet yields a description and a texture, the family one animation file however many
    // prefixes it has, and the music line both its own name and the .ogg one.
    EXPECT_EQ(manifest->fileNames(), (std::vector<std::string>{"fx.plist", "fx.png", "explosions.anim",
                                                               "Boss fight!.mp3", "Boss fight!.ogg"}));
    // The index counts from 0 and the name from 1; two digits are a minimum, so 99 becomes 100
    // uncut.
    EXPECT_EQ(Manifest::frameName("coin", 99), "coin_100.png");
}

// An extra ending in a hyphen is spread over facings, so "whack-" gives "whack-up", while "enter"
// is kept as it stands. Left has no idle of its own.
TEST(ManifestTable, ActorsCarryTheStandardSetAndTheirExtras) {
    std::string error;
    std::optional<Manifest> manifest =
        Manifest::parse("sheet | s\nactor | Rat | rat | whack-, enter\n", error);
    ASSERT_TRUE(manifest) << error;
    std::vector<std::string> names;
    for (const assets::AnimationLayout& animation : manifest->sheets()[0].families[0].layout()) {
        names.push_back(animation.name);
    }
    for (const char* wanted :
         {"idle-up", "idle-right", "idle-down", "move-down", "attack-right3", "cast-up", "bow-down",
          "block-right", "hurt-up", "dead-down", "resurrect-down", "whack-up", "enter"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    }
    EXPECT_EQ(std::find(names.begin(), names.end(), "idle-left"), names.end());
}

TEST(AnimationText, BlocksAreSeparatedByEmptyLinesAndEveryLineEndsWithALineFeed) {
    assets::FamilySpec family;
    family.prefixes = {"fx"};
    family.animationFile = "fx";
    family.animations = {{"a", "burst", 2, "ffffff", 0.05f}, {"b", "ring", 1, "ffffff", 0.25f}};
    // Frame numbers continue across blocks: "a" takes 0 and 1, so "b" starts at 2. The last block
    // is closed by an empty line too.
    EXPECT_EQ(assets::AssetBuilder::animationText(family), "a\n0 0.05\n1 0.05\n\nb\n2 0.25\n\n");
}

TEST(FigureMapping, RefusesBadLinesAndCutsTintedFlippedCells) {
    std::string error;
    // The four refused lines each spoil one field: a cell without its second number, a colour that
    // is not hex digits, a flip that is neither yes nor no, and a size of 1000.
    EXPECT_FALSE(assets::FigureTable::parse("rat | 1 | ffffff | no | 100\n", error));
    EXPECT_NE(error.find("bad cell"), std::string::npos);
    EXPECT_FALSE(assets::FigureTable::parse("rat | 1,1 | white | no | 100\n", error));
    EXPECT_FALSE(assets::FigureTable::parse("rat | 1,1 | ffffff | maybe | 100\n", error));
    EXPECT_FALSE(assets::FigureTable::parse("rat | 1,1 | ffffff | no | 1000\n", error));

    std::optional<assets::FigureTable> table = assets::FigureTable::parse(
        "red | 1,0 | ff0000 | yes | 50\noutside | 9,9 | ffffff | no | 100\n", error);
    ASSERT_TRUE(table) << error;
    // Cells are 32 pixels square here, so cell 1,0 covers x 32 to 63 and the fill turns its left
    // half blue. At 50 percent the cut is 16 wide.
    assets::Image tiles(64, 32, assets::Rgba{255, 255, 255, 255});
    tiles.fillRect(32, 0, 16, 32, assets::Rgba{0, 0, 255, 255});
    assets::Image cut = table->cut(tiles, "red");
    ASSERT_EQ(cut.width(), 16);
    // The blue left half of the cell, flipped to the right and tinted red, is black; the white is red.
    EXPECT_EQ(cut.at(15, 0), (assets::Rgba{0, 0, 0, 255}));
    EXPECT_EQ(cut.at(0, 0), (assets::Rgba{255, 0, 0, 255}));
    // Cell 9,9 parses but lies beyond the 64 x 32 picture; it gives an empty image, just as a name
    // missing from the table does.
    EXPECT_TRUE(table->cut(tiles, "outside").empty());
    EXPECT_TRUE(table->cut(tiles, "unknown").empty());
}

TEST(TileAtlas, CellsRunInListOrderAndAPlusDrawsTheFigureOverTheFloor) {
    assets::TextRenderer text("");
    // The painter asks this callback for pictures by name, so the test needs no files. The figure
    // is red on its left 20 pixels and transparent on the rest, which lets the floor show through
    // where the two are combined.
    assets::PicturePainter painter(
        [](const std::string& name) {
            if (name == "floor") {
                return assets::Image(40, 40, assets::Rgba{0, 0, 255, 255});
            }
            assets::Image figure(40, 40, assets::Rgba{0, 0, 0, 0});
            figure.fillRect(0, 0, 20, 40, assets::Rgba{255, 0, 0, 255});
            return figure;
        },
        text);
    assets::Image atlas = painter.paint("atlas", {"figure, floor, floor+figure"});
    // Three cells of 40 make 120. x = 30 falls in the clear half of the lone figure, 70 in the
    // floor, and 85 and 110 are offsets 5 and 30 of the combined cell: figure, then bare floor.
    ASSERT_EQ(atlas.width(), 120);
    EXPECT_EQ(atlas.at(30, 0).a, 0);
    EXPECT_EQ(atlas.at(70, 0), (assets::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(atlas.at(85, 0), (assets::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(atlas.at(110, 0), (assets::Rgba{0, 0, 255, 255}));
}

TEST(SheetLayout, EqualFramesShareOnePlaceUnderTheirOwnNames) {
    assets::SheetBuilder builder;
    assets::Image red(8, 8, assets::Rgba{255, 0, 0, 255});
    assets::Image blue(8, 8, assets::Rgba{0, 0, 255, 255});
    builder.add("a_01.png", red);
    builder.add("a_02.png", red);
    builder.add("a_03.png", blue);
    assets::Image texture = builder.texture();
    // Only two distinct pictures are placed, each taking 8 pixels plus 1 of spacing: 2 x 9 = 18.
    // Blue therefore starts at x = 9, and a_02 points at the red picture at 0.
    EXPECT_EQ(texture.width(), 18);
    std::string description = builder.description("a.png");
    EXPECT_NE(description.find("<key>a_02.png</key>\n<dict><key>frame</key><string>{{0,0},{8,8}}"),
              std::string::npos);
    EXPECT_NE(description.find("<key>a_03.png</key>\n<dict><key>frame</key><string>{{9,0},{8,8}}"),
              std::string::npos);
    EXPECT_NE(description.find("<string>a.png</string>"), std::string::npos);
}

TEST(PngFile, EncodesTheSameBytesEachTimeAndReadsBack) {
    assets::Image image(3, 2, assets::Rgba{10, 20, 30, 255});
    // One half-transparent pixel makes the round trip cover alpha as well as colour.
    image.set(2, 1, assets::Rgba{200, 100, 50, 128});
    std::string bytes = assets::PngFile::encode(image);
    EXPECT_EQ(bytes, assets::PngFile::encode(image));
    std::string path = std::string(VTL_BINARY_DIR) + "/tools-roundtrip.png";
    ASSERT_TRUE(assets::PngFile::write(image, path));
    std::optional<assets::Image> read = assets::PngFile::read(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels(), image.pixels());
}

TEST(Sounds, EffectsStayUnderASecondAndEveryFileRepeatsItsBytes) {
    // A style the synth does not know must still produce samples rather than silence of length
    // zero.
    for (const char* style : {"hit", "explode", "growl", "chime", "fanfare", "unknown"}) {
        std::vector<float> samples = assets::Synth::effect(style, "x.wav", 1.0f);
        EXPECT_GT(samples.size(), 0u) << style;
        EXPECT_LT(samples.size(), static_cast<std::size_t>(assets::Synth::kSampleRate)) << style;
    }
    std::vector<float> effect = assets::Synth::effect("zap", "zap.wav", 1.0f);
    std::string wav = assets::SoundFile::wav(effect, assets::Synth::kSampleRate);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The header takes 44 bytes and each sample two, so 100 samples would give 244 bytes.
    EXPECT_EQ(wav.size(), 44 + effect.size() * 2);
    // The effect is synthesised afresh here, so the synth has to repeat itself as well as the
    // encoder; the Ogg check below does the same.
    EXPECT_EQ(wav, assets::SoundFile::wav(assets::Synth::effect("zap", "zap.wav", 1.0f),
                                          assets::Synth::kSampleRate));

    std::vector<float> track = assets::Synth::track("Title.mp3", 120, 57, "minor", 4);
    EXPECT_NEAR(static_cast<double>(track.size()) / assets::Synth::kSampleRate, 4.0, 0.01);
    std::string ogg = assets::SoundFile::ogg(track, assets::Synth::kSampleRate, 7);
    EXPECT_EQ(ogg.substr(0, 4), "OggS");
    EXPECT_EQ(ogg, assets::SoundFile::ogg(assets::Synth::track("Title.mp3", 120, 57, "minor", 4),
                                          assets::Synth::kSampleRate, 7));
}

// Cross-checks the two tables: an actor family whose figure has no entry in the mapping fails here
// by name. Other families are skipped, since only actors are held to having a mapped figure.
TEST(CommittedTables, TheManifestAndTheFigureMappingReadAndEveryFigureIsMapped) {
    std::string error;
    std::optional<Manifest> manifest = Manifest::readFile(VTL_MANIFEST_FILE, error);
    ASSERT_TRUE(manifest) << error;
    std::optional<assets::FigureTable> figures = assets::FigureTable::readFile(VTL_FIGURES_FILE, error);
    ASSERT_TRUE(figures) << error;
    for (const assets::SheetSpec& sheet : manifest->sheets()) {
        for (const assets::FamilySpec& family : sheet.families) {
            if (family.isActor()) {
                EXPECT_TRUE(figures->has(family.figure)) << family.figure;
            }
        }
    }
    EXPECT_EQ(manifest->fonts().size(), 1u);
}

}  // namespace

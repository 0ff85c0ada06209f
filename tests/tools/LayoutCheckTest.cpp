/*
 * Runs the layout checker's entry point inside the test process and pins its exit codes, its
 * printed lines and the rule numbers in them. A test hands its arguments to check(), which passes
 * run() two string streams and gives back the exit code with both texts as an Outcome. The inputs
 * are fixture layouts and templates; where a test depends on the file name, copyAs() first writes
 * a renamed copy and the test passes that path on. Several expectations compare whole output
 * lines, so a change of wording in the tool shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layoutcheck/LayoutCheck.h"

namespace {

const std::string kLayouts = VTL_FIXTURES_DIR "/layouts/";

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

Outcome check(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    Outcome run;
    run.code = layoutcheck::run(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A copy of a fixture under another name in the build tree, where the kind comes from the name.
std::string copyAs(const std::string& fixture, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(VTL_BINARY_DIR) / "layoutcheck-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path target = folder / name;
    // Without overwrite_existing a second run would fail, because the copy from the first run is
    // still in the build tree.
    std::filesystem::copy_file(kLayouts + fixture, target, std::filesystem::copy_options::overwrite_existing);
    return target.string();
}

TEST(LayoutCheckTest, PassingLayoutsExitWithZeroAndPrintNothing) {
    const Outcome run =
        check({"--template", kLayouts + "bandit-hole-blank_spaced.tmx", kLayouts + "random-small.map",
               kLayouts + "GenieBossLevel.map", kLayouts + "DarkPope.map", kLayouts + "SatanBossLevel.map",
               kLayouts + "Tutorial.map"});
    // The captured output is streamed into the failure message, so a failing run shows which rule
    // was broken.
    EXPECT_EQ(run.code, layoutcheck::kAllPassed) << run.out;
    EXPECT_EQ(run.out, "");
}

TEST(LayoutCheckTest, AFailurePrintsFileLineAndRuleAndExitsWithOne) {
    const std::string mirrorBreaks = kLayouts + "random-mirror-breaks.map";
    const Outcome run = check({mirrorBreaks, kLayouts + "random-small.map"});
    EXPECT_EQ(run.code, layoutcheck::kSomethingFailed);
    EXPECT_EQ(run.out.rfind(mirrorBreaks + ":16: rule 5: the arrival cell (19, 10)", 0), 0u) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3);

    const Outcome missing = check({kLayouts + "no-such.map"});
    EXPECT_EQ(missing.code, layoutcheck::kSomethingFailed);
    EXPECT_EQ(missing.out, kLayouts + "no-such.map:0: rule 1: the layout cannot be read\n");
}

TEST(LayoutCheckTest, TheKindComesFromTheFileNameUnlessGiven) {
    // The Satan fixture has no stairs down: fine for Satan's hall, wrong for any other level.
    const std::string asRandom = copyAs("SatanBossLevel.map", "randomDungeon_7.map");
    // The same bytes are judged twice: the name randomDungeon_7.map brings in the stairs-down
    // rule, and an explicit --kind satan overrides that name.
    const Outcome fromName = check({asRandom});
    EXPECT_EQ(fromName.code, layoutcheck::kSomethingFailed);
    EXPECT_NE(fromName.out.find(": rule 6: 0 stairs-down cells"), std::string::npos) << fromName.out;
    EXPECT_EQ(check({"--kind", "satan", asRandom}).code, layoutcheck::kAllPassed);
    // The copy under its own name passes from the same folder, which shows that the name decides
    // and not the place.
    EXPECT_EQ(check({copyAs("SatanBossLevel.map", "SatanBossLevel.map")}).code, layoutcheck::kAllPassed);
}

TEST(LayoutCheckTest, TemplatesAreHeldToTheLayoutsTilesAndSize) {
    const std::string eightTiles = kLayouts + "template-eight-tiles.tmx";
    const std::string narrow = kLayouts + "template-narrow.tmx";
    const std::string layout = kLayouts + "random-small.map";

    const Outcome fewTiles = check({"--template", eightTiles, layout});
    EXPECT_EQ(fewTiles.code, layoutcheck::kSomethingFailed);
    // The stairs keys draw picture 10 and the shopkeeper 9; the template ends at 7.
    EXPECT_NE(fewTiles.out.find(layout + ":5: rule 4: key '<' can draw picture 10"), std::string::npos)
        << fewTiles.out;
    EXPECT_NE(fewTiles.out.find(layout + ":7: rule 4: key '$' can draw picture 9"), std::string::npos);

    // Two layouts are given, yet the whole output is one line naming the template: a missing layer
    // is reported once and not again for the second layout.
    const Outcome noLayer = check({"--template", narrow, layout, kLayouts + "Tutorial.map"});
    EXPECT_EQ(noLayer.out, narrow + ":0: rule 4: no layer \"Tile Layer 1\"\n");

    const Outcome unreadable = check({"--template", kLayouts + "random-small.map", layout});
    EXPECT_EQ(unreadable.code, layoutcheck::kSomethingFailed);
    EXPECT_EQ(unreadable.out, layout + ":0: rule 4: the template cannot be read as a tile map\n");
}

TEST(LayoutCheckTest, BadUsageExitsWithTwo) {
    // In order: no arguments, an unknown kind, two options without their value, an unknown option,
    // and a template with no layout to check.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"--kind", "dragon", kLayouts + "random-small.map"},
        {"--kind"},
        {"--template"},
        {"--strict", kLayouts + "random-small.map"},
        {"--template", kLayouts + "bandit-hole-blank_spaced.tmx"},
    };
    for (const std::vector<std::string>& arguments : usages) {
        const Outcome run = check(arguments);
        EXPECT_EQ(run.code, layoutcheck::kBadUsage) << testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("usage: layoutcheck"), std::string::npos);
        // The usage text goes to the error stream, so standard output stays empty even when the
        // call is refused.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace

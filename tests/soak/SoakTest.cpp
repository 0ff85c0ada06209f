/*
 * Plays the game with seeded input in scratch folders and judges each run by its SoakResult, its
 * log and the files it leaves. The WholeRun tests play three seeds inside the test process and
 * check that each run gets far enough without a failure. The determinism tests play one seed twice
 * into the same folder, emptied before each play, and compare the two Played records. One of them
 * uses SoakRun directly; the other starts the driver program through the shell, so nothing in
 * memory carries over. Both ways take their length from kTurns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/ScratchFolder.h"
#include "tools/soak/SanitizedBuild.h"
#include "tools/soak/SoakRun.h"

// Whole runs from the splash, played by the seeded test player through controller 1's entries, with
// every turn's invariants checked; and the same seed played twice giving the same game.
namespace {

constexpr bool kSanitized = kSanitizedBuild;

// Kept short for every build; the long soak is scripts/soak.
constexpr int kTurns = kSanitized ? 20 : 200;

SoakOptions optionsFor(long seed, const std::string& folder) {
    SoakOptions options;
    options.seed = seed;
    options.maxTurns = kTurns;
    options.saveDirectory = folder;
    options.resourceDirectory = VTL_BUILD_RESOURCES_DIR;
    options.checkFrameBudget = !kSanitized;
    return options;
}

// Empties the folder before handing it out, so files from an earlier test run cannot reach the new
// one.
std::string fresh(const std::string& name) {
    const std::string folder = scratchFolder(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Every file of the folder, by name, with its bytes.
std::map<std::string, std::string> filesOf(const std::string& folder) {
    // Directory iteration has no fixed order; the map sorts by name, so two folders with the same
    // files compare equal.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

class WholeRun : public ::testing::TestWithParam<long> {};

TEST_P(WholeRun, PlaysFromTheSplashIntoTheLevelsWithEveryTurnSound) {
    // The seed is part of the folder name, so the three instances never share a save folder.
    const SoakResult result =
        SoakRun(optionsFor(GetParam(), fresh("soak-" + std::to_string(GetParam())))).play();
    SCOPED_TRACE(result.summary());
    EXPECT_TRUE(result.failures.empty()) << joined(result.failures);
    EXPECT_FALSE(result.hung);
    EXPECT_GE(result.deepest, 101) << "the test player reached a level";
    // Fewer turns than kTurns are accepted only when the game itself ended, by a death or the
    // finale.
    EXPECT_TRUE(result.turns == kTurns || result.died || result.finale) << "the run ended early";
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeRun, ::testing::Values(1L, 2L, 3L));

// The game a seed gives: what it logged and every file it left.
struct Played {
    std::vector<std::string> log;
    std::map<std::string, std::string> files;
};

Played playInProcess(long seed, const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SoakOptions options = optionsFor(seed, folder);
    // Turned off in every build here: frame time depends on the machine, and this test asks only
    // whether two games are the same.
    options.checkFrameBudget = false;
    const SoakResult result = SoakRun(options).play();
    EXPECT_TRUE(result.failures.empty()) << joined(result.failures);
    // The SoakRun was a temporary and is already destroyed here, so the files are read after it
    // has finished with them.
    return {result.logLines, filesOf(folder)};
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The driver's summary line without its timing, which is the one thing a run may vary in.
std::string untimed(const std::string& output) {
    const std::size_t line = output.find("soak: ");
    const std::size_t timing = output.find(" slowest-turn-ms", line);
    // For "soak: seed 5 turns 200 slowest-turn-ms 12", line is 0 and timing 22, which leaves
    // "soak: seed 5 turns 200". Without the timing text, substr runs to the end; without "soak: "
    // the whole output comes back, so an unexpected output still shows up in the comparison.
    return line == std::string::npos ? output : output.substr(line, timing - line);
}

Played playInItsOwnProcess(long seed, const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The log and the output lie beside the save folder, not in it, so filesOf does not count them
    // among the game's files.
    const std::string log = folder + ".log";
    const std::string output = folder + ".out";
    const std::string command = std::string("'") + VTL_SOAK_PROGRAM + "' --seed " + std::to_string(seed) +
                                " --turns " + std::to_string(kTurns) + " --no-frame-budget --save-dir '" +
                                folder + "' --resources '" VTL_BUILD_RESOURCES_DIR "' --log '" + log +
                                "' > '" + output + "' 2>/dev/null";
    // The call returns only once the driver has ended, so the files read below are complete. On
    // failure the driver's output is shown.
    EXPECT_EQ(std::system(command.c_str()), 0) << readFile(output);
    Played played{{}, filesOf(folder)};
    std::istringstream lines(readFile(log));
    for (std::string line; std::getline(lines, line);) {
        played.log.push_back(line);
    }
    // The summary becomes the last log entry, so comparing the logs compares it too.
    played.log.push_back(untimed(readFile(output)));
    return played;
}

TEST(SoakDeterminism, OneSeedPlayedTwiceInOneProcessLogsAndWritesTheSameBytes) {
    const std::string folder = scratchFolder("soak-same-process");
    const Played first = playInProcess(4, folder);
    const Played second = playInProcess(4, folder);
    EXPECT_EQ(first.log, second.log);
    // Two empty maps would be equal and prove nothing, so the first play must have left a file.
    ASSERT_FALSE(first.files.empty());
    EXPECT_EQ(first.files, second.files);
}

TEST(SoakDeterminism, OneSeedPlayedInTwoProcessesLogsAndWritesTheSameBytes) {
    // Both plays use one folder, so a path that gets into a log or a file is the same in each.
    const std::string folder = scratchFolder("soak-process");
    const Played first = playInItsOwnProcess(5, folder);
    const Played second = playInItsOwnProcess(5, folder);
    EXPECT_EQ(first.log, second.log);
    ASSERT_FALSE(first.files.empty());
    EXPECT_EQ(first.files, second.files);
}

}  // namespace

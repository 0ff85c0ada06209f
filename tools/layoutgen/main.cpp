// Writes the game's random level layouts "randomDungeon_1.map" to "randomDungeon_<count>.map" into a
// folder, layout n drawn from the seed first + n - 1, and checks each of them both ways round, as the
// game may mirror it. With --check it only checks the given layout files, which need no down stairs
// when --last-level is given and may seal rooms off when --sealed-rooms is given.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layoutgen/LayoutChecker.h"
#include "tools/layoutgen/RandomLayoutGenerator.h"

namespace {

constexpr const char* kUsage =
    "usage: vtl-layoutgen --out DIR --first-seed N --count N\n"
    "       vtl-layoutgen --check [--last-level] [--sealed-rooms] FILE...\n";

// Returns true when there is nothing to report, so callers can fold the result into their exit
// code.
bool report(const std::string& name, const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
    }
    return problems.empty();
}

int checkFiles(int argc, char** argv) {
    layoutgen::LayoutRules rules;
    std::vector<std::string> files;
    // Options may stand anywhere among the files, since checking starts only after all arguments
    // are read. Any other argument is taken as a file name.
    for (int i = 2; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--last-level") {
            rules.needsStairsDown = false;
        } else if (argument == "--sealed-rooms") {
            rules.allRoomsReachable = false;
        } else {
            files.push_back(argument);
        }
    }
    if (files.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool passed = true;
    for (const std::string& file : files) {
        // Binary mode hands the checker the line ends as they are on disk. An empty file still
        // counts as readable and goes to the checker as empty text.
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // report() stands left of && so that this file's problems are printed even after an
        // earlier file failed.
        passed = report(file, in ? layoutgen::LayoutChecker(rules).check(text.str())
                                 : std::vector<std::string>{"cannot be read"}) &&
                 passed;
    }
    return passed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--check") {
        return checkFiles(argc, argv);
    }
    std::string outputDirectory;
    long firstSeed = -1;
    int count = 0;
    // Options are read in pairs with their values. A last option without one is not looked at
    // here; it makes argc even and is refused below, as are the starting values of options left
    // out.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        std::string value = argv[i + 1];
        if (option == "--out") {
            outputDirectory = value;
        } else if (option == "--first-seed") {
            firstSeed = std::strtol(value.c_str(), nullptr, 10);
        } else if (option == "--count") {
            count = std::atoi(value.c_str());
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (argc % 2 == 0 || outputDirectory.empty() || firstSeed < 0 || count < 1) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(outputDirectory, error);
    layoutgen::LayoutRules rules;
    rules.checkMirrored = true;
    bool passed = true;
    for (int number = 1; number <= count; ++number) {
        const std::string name = "randomDungeon_" + std::to_string(number) + ".map";
        // A fresh generator for each number makes a layout independent of the count: with first
        // seed 100, file 3 comes from seed 102, just as file 1 does with first seed 102.
        const std::string text = layoutgen::RandomLayoutGenerator(firstSeed + number - 1).generate().text();
        // The generator may return a level that did not pass, so it is checked again. Such a level
        // is still written, but the exit code becomes 1.
        passed = report(name, layoutgen::LayoutChecker(rules).check(text)) && passed;
        std::ofstream out(std::filesystem::path(outputDirectory) / name, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            std::fprintf(stderr, "%s: cannot be written\n", name.c_str());
            passed = false;
        }
    }
    std::printf("vtl-layoutgen: %d layouts in %s\n", count, outputDirectory.c_str());
    return passed ? 0 : 1;
}

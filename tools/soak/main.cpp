/*
 * Reads the command line into SoakOptions and then either checks the save folder or plays one run.
 * Both modes need the save and resource folders. Results go to standard output and usage problems
 * to standard error, and the exit status is 0 for success, 1 for a failed check or run and 2 for a
 * bad command line.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/soak/SanitizedBuild.h"
#include "tools/soak/SaveCheck.h"
#include "tools/soak/SoakRun.h"

// vantrels-soak: plays one seed of the whole game headless with the test player and prints one summary
// line, then every failure; or, with --check-saves, says whether the save folder's files restore.
namespace {

constexpr const char* kUsage =
    "usage: vantrels-soak --seed S [--turns N] --save-dir DIR --resources DIR [--no-frame-budget]\n"
    "                     [--log FILE]\n"
    "       vantrels-soak --check-saves --save-dir DIR --resources DIR";

int usage(const std::string& problem) {
    std::fprintf(stderr, "vantrels-soak: %s\n%s\n", problem.c_str(), kUsage);
    // Differs from the 1 of a failed run, so a calling script can tell a wrong call from a found
    // fault.
    return 2;
}

bool number(const std::string& text, long& value) {
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be digits with an optional sign: "12x" stops at the x and is refused.
    // Empty text needs its own test, since there the end pointer also rests on the terminator.
    return !text.empty() && end != nullptr && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    options.replayProgram = argv[0];
    // A sanitized build starts with the budget off, and no option turns it back on.
    options.checkFrameBudget = !kSanitizedBuild;
    bool checkSaves = false;
    std::string logFile;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        long value = 0;
        if (argument == "--check-saves") {
            checkSaves = true;
        } else if (argument == "--no-frame-budget") {
            options.checkFrameBudget = false;
        } else if (!hasValue) {
            // Options without a value must be matched above this branch. Past it a next argument
            // exists, so the reads at index + 1 below stay in range.
            return usage("'" + argument + "' is not an option, or needs a value");
        } else if (argument == "--save-dir") {
            options.saveDirectory = arguments[++index];
        } else if (argument == "--resources") {
            options.resourceDirectory = arguments[++index];
        } else if (argument == "--log") {
            logFile = arguments[++index];
        } else if (argument == "--seed" && number(arguments[index + 1], value)) {
            // The index moves on only once the number has parsed. A bad one falls through to the
            // last branch, which can then quote both words, as in '--turns -3'.
            options.seed = value;
            ++index;
        } else if (argument == "--turns" && number(arguments[index + 1], value) && value >= 0) {
            options.maxTurns = static_cast<int>(value);
            ++index;
        } else {
            return usage("'" + argument + " " + arguments[index + 1] + "' makes no sense");
        }
    }
    if (options.saveDirectory.empty() || options.resourceDirectory.empty()) {
        return usage("--save-dir and --resources are needed");
    }
    // The seed, the turn cap and the log file have no effect in this mode.
    if (checkSaves) {
        const SaveCheck check = SaveCheck::run(options.saveDirectory, options.resourceDirectory);
        std::printf("saves: %s\n", check.summary().c_str());
        return check.intact() ? 0 : 1;
    }
    // A replay starts, as this run did, from a folder of its own.
    options.replayProgram += " --save-dir \"$(mktemp -d)\" --resources " + options.resourceDirectory;
    // The replay text must be complete by now, since the run copies it into each failure line.
    const SoakResult result = SoakRun(options).play();
    if (!logFile.empty()) {
        if (FILE* out = std::fopen(logFile.c_str(), "w")) {
            for (const std::string& line : result.logLines) {
                std::fprintf(out, "%s\n", line.c_str());
            }
            std::fclose(out);
        }
    }
    std::printf("soak: %s\n", result.summary().c_str());
    for (const std::string& failure : result.failures) {
        std::printf("FAIL %s\n", failure.c_str());
    }
    // Printed for information: these lines do not change the exit status, which depends on the
    // failures alone.
    for (const std::string& firing : result.heldWatchdogFirings) {
        std::printf("held %s\n", firing.c_str());
    }
    return result.failures.empty() ? 0 : 1;
}

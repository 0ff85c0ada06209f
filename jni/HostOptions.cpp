/*
 * Turns the words after the program name into a HostOptions, in one pass from left to right that
 * stops at the first word it cannot use and leaves the reason in `error`. Options with a value
 * consume the word that follows them. After the pass an unset save directory is derived from the
 * environment, or from the user database when HOME holds no absolute path.
 */
#include "jni/HostOptions.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace {

template <typename Number>
bool parseNumber(const std::string& text, Number& value) {
    // The whole text must be the number: from_chars skips no leading space and takes no plus sign,
    // so "30" passes, while "+30", "30x" and a value too large for Number fail. A minus sign
    // passes for signed types only.
    const char* end = text.data() + text.size();
    auto [stop, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && stop == end && !text.empty();
}

std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "/tmp";
}

}  // namespace

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& arguments, std::string& error) {
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Advances the loop's own index, so the value is not read again as an option. It may begin
        // with a dash, which lets "--seed -5" work.
        auto takeValue = [&](std::string& value) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return false;
            }
            value = arguments[++i];
            return true;
        };
        std::string value;
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--windowed") {
            // The last of --windowed and --fullscreen wins.
            options.fullscreen = false;
        } else if (argument == "--fullscreen") {
            options.fullscreen = true;
        } else if (argument == "--help" || argument == "-h") {
            // Parsing goes on after --help, so a bad argument later in the line still ends in an
            // error.
            options.help = true;
        } else if (argument == "--frames") {
            unsigned frames = 0;
            if (!takeValue(value)) {
                return std::nullopt;
            }
            if (!parseNumber(value, frames) || frames == 0) {
                error = "--frames needs a whole number above 0, not '" + value + "'";
                return std::nullopt;
            }
            options.frames = frames;
        } else if (argument == "--seed") {
            long seed = 0;
            if (!takeValue(value)) {
                return std::nullopt;
            }
            if (!parseNumber(value, seed)) {
                error = "--seed needs a whole number, not '" + value + "'";
                return std::nullopt;
            }
            options.seed = seed;
        } else if (argument == "--save-dir") {
            if (!takeValue(options.saveDirectory)) {
                return std::nullopt;
            }
        } else if (argument == "--resources") {
            if (!takeValue(options.resourceDirectory)) {
                return std::nullopt;
            }
        } else if (argument == "--screenshot") {
            if (!takeValue(options.screenshotPath)) {
                return std::nullopt;
            }
        } else {
            error = "unknown argument '" + argument + "'";
            return std::nullopt;
        }
    }
    if (options.saveDirectory.empty()) {
        options.saveDirectory = defaultSaveDirectory();
    }
    return options;
}

std::string HostOptions::defaultSaveDirectory() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative locations are invalid for XDG and are ignored.
    std::string base =
        dataHome != nullptr && dataHome[0] == '/' ? dataHome : homeDirectory() + "/.local/share";
    // The base is never empty here: it either starts with a slash or ends in "/.local/share". Both
    // "/data" and "/data/" give "/data/vantrels/".
    if (base.back() != '/') {
        base += '/';
    }
    return base + "vantrels/";
}

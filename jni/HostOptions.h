#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the host.
struct HostOptions {
    static constexpr const char* kUsage =
        "usage: vantrels [--headless] [--windowed | --fullscreen] [--frames N] [--seed S] [--save-dir DIR]\n"
        "                [--resources DIR] [--screenshot FILE.png]";

    // No window and no sound device; frames run as fast as they can.
    bool headless = false;
    bool fullscreen = false;
    bool help = false;
    // Stop after this many frames; none runs until the window closes.
    std::optional<unsigned> frames;
    // Seeds the random numbers; none seeds them from the clock.
    std::optional<long> seed;
    std::string saveDirectory;
    // Empty keeps the engine's default, Resources/ beside the program.
    std::string resourceDirectory;
    // Written after the last frame.
    std::string screenshotPath;

    // The arguments after the program name; none with `error` set when they make no sense.
    static std::optional<HostOptions> parse(const std::vector<std::string>& arguments, std::string& error);
    // $XDG_DATA_HOME/vantrels/, else ~/.local/share/vantrels/.
    static std::string defaultSaveDirectory();
};

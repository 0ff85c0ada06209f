#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the host.
struct HostOptions {
    static constexpr const char* kUsage =
        "usage: vantrels [--headless] [--windowed | --fullscreen] [--frames N] [--seed S] [--save-dir DIR]\n"
        "                [--resources DIR] [--screenshot FILE.png]";
    // What --help prints: the usage, then each option on a line of its own.
    static constexpr const char* kHelp =
        "usage: vantrels [options]\n"
        "  --headless         run without a window or sound, frames as fast as they go\n"
        "  --windowed         play in a resizable 1280x720 window (the default)\n"
        "  --fullscreen       play on the whole screen\n"
        "  --frames N         stop after N frames, 30 to a second (default: run until closed)\n"
        "  --seed S           seed the random numbers with the whole number S (default: the clock)\n"
        "  --save-dir DIR     keep settings and saves in DIR (default: ~/.local/share/vantrels/)\n"
        "  --resources DIR    read data, pictures and sounds from DIR (default: Resources/ beside the "
        "program)\n"
        "  --screenshot FILE  write the window's last frame to FILE as PNG (needs --frames, not --headless)\n"
        "  -h, --help         print this help and exit\n"
        "The save folder's default follows $XDG_DATA_HOME when it is set. To quit, close the window or\n"
        "press Ctrl+C where the program was started.";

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

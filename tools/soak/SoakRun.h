#pragma once

#include <string>
#include <vector>

// One seeded run of the whole program, played by the test player on the headless host.
struct SoakOptions {
    long seed = 1;
    // The run stops after this many ended turns.
    int maxTurns = 300;
    std::string saveDirectory;
    std::string resourceDirectory;
    // Whether a turn with a frame whose processor time overruns the frame budget is a failure (not under
    // sanitizers).
    bool checkFrameBudget = true;
    // How the failure line tells a person to play this seed again.
    std::string replayProgram = "vantrels-soak";
};

struct SoakResult {
    long seed = 0;
    int turns = 0;
    // World * 100 + level of the deepest level reached; 0 before the first.
    int deepest = 0;
    bool died = false;
    bool finale = false;
    // The run stopped making progress (no turn, no new scene) for a long time.
    bool hung = false;
    // Each a line naming the seed and the turn.
    std::vector<std::string> failures;
    // Lock-up checks that fired while a scene held the turns on purpose.
    std::vector<std::string> heldWatchdogFirings;
    // The most processor time that the frames between two turn ends took together.
    double slowestTurnMs = 0.0;
    std::vector<std::string> logLines;

    // "seed S turns T deepest W-L died D finale F hung H failures N held-watchdogs H slowest-turn-ms X".
    std::string summary() const;
};

// Starts the host headless in the save folder, lets the test player play frame by frame and checks
// after every ended turn what must hold; stops at the score screen, the turn cap or a hang.
class SoakRun {
public:
    explicit SoakRun(SoakOptions options);
    SoakResult play();
    // Lets go of what an earlier run in this process left behind: the level, the settings, the pads'
    // records and the bus.
    static void forgetEarlierRun();

private:
    SoakOptions options_;
};

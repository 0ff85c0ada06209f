#pragma once

#include <memory>
#include <optional>

#include "svn/loop/AppDelegate.h"

// Starts the application once the first render surface exists: the one place where the game's
// application delegate is created and run, and through which the host reaches it afterwards.
class ApplicationLaunch {
public:
    // The seed of the next launch; none lets the delegate take the clock's.
    static void setSeed(std::optional<long> seed);
    // Registers the saved types and runs the delegate's launch. Does nothing while the application runs.
    static void launch();
    // The delegate's background and foreground steps; nothing before a launch.
    static void enterBackground();
    static void returnToForeground();
    // The seed the running application started from; 0 before a launch.
    static long getSeed();
    // Ends the running application: its scene exits and is cleaned up. A later launch starts it afresh.
    static void finish();

private:
    static inline std::optional<long> requestedSeed_;
    static inline std::unique_ptr<AppDelegate> delegate_;
};

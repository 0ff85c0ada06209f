#pragma once

// Starts the application once the first render surface exists: the one place
// where the game's application delegate is created and run.
class ApplicationLaunch {
public:
    // Does nothing while the application runs.
    static void launch();
    // Ends the running application: its scene exits and is cleaned up. A later launch starts it afresh.
    static void finish();

private:
    static inline bool launched_ = false;
};

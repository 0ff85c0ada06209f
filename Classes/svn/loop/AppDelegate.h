#pragma once

#include <optional>

// The object the engine calls when the application has launched and when it goes to the background
// or comes back. Launching seeds the random numbers, sets up the display and runs the splash scene;
// the background stops the director (every update and timed action) and the foreground starts it
// again where it stopped. Nothing is saved on either.
class AppDelegate {
public:
    // Launches seed the random numbers with `seed` when one is given, else with the clock's whole
    // seconds.
    explicit AppDelegate(std::optional<long> seed = std::nullopt) : requestedSeed_(seed) {}

    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The seed of the launch; 0 before it.
    long getSeed() const { return seed_; }

private:
    std::optional<long> requestedSeed_;
    long seed_ = 0;
};

#pragma once

#include <string>
#include <vector>

namespace assets {

// Makes the game's sound effects and music from seeded noise and simple
// waves, at one sample rate, mono, samples in -1..1. The seed is drawn from
// the asset's name, so each sound is the same on every build.
class Synth {
public:
    static constexpr int kSampleRate = 22050;

    static bool knowsEffect(const std::string& style);
    // An effect under one second; `pitch` scales its frequencies (1 keeps them).
    static std::vector<float> effect(const std::string& style, const std::string& name, float pitch);
    // A loop of whole bars lasting about `seconds`: bass, chords and a tune in a major, minor or dark mode.
    static std::vector<float> track(const std::string& name, int beatsPerMinute, int rootNote,
                                    const std::string& mode, int seconds);
    static long seedFor(const std::string& name);
};

}  // namespace assets

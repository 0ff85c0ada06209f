/*
 * Synthesises short effects and looping-length music as mono float samples. Both entry points seed
 * the process-wide lrand48 generator from a name, describe the sound as voices, add these into one
 * buffer and finally scale it to a fixed peak. The random draws happen in a fixed order, so a name
 * with the same arguments repeats its samples, while adding, dropping or moving a draw changes
 * what follows it. As the generator is shared, calls running at the same time would disturb each
 * other.
 */
#include "tools/assets/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace assets {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The remainder runs from 0 to 20000, so the result covers -1 to 1 inclusive; 10000 gives 0.
float noise() {
    return static_cast<float>(lrand48() % 20001) / 10000.0f - 1.0f;
}

// Notes use MIDI numbering, twelve to the octave with 69 at 440 Hz, so 81 gives 880 Hz.
float frequencyOf(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

// The voices are written as plain brace lists, so changing the order of these fields would
// silently change the sounds.
struct Voice {
    float start;   // seconds
    float length;  // seconds
    float fromHz;
    float toHz;
    float noiseMix;  // 0 a pure wave, 1 pure noise
    float volume;
    int wave;  // 0 sine, 1 square, 2 saw, 3 triangle
};

// The phase counts whole cycles, not radians, and only its fraction matters. Square and saw stop
// at 0.6 while sine and triangle reach 1. The triangle passes -1, 0, 1 and 0 at fractions 0, 0.25,
// 0.5 and 0.75.
float waveAt(int wave, float phase) {
    float unit = phase - std::floor(phase);
    switch (wave) {
        case 1:
            return unit < 0.5f ? 0.6f : -0.6f;
        case 2:
            return (unit * 2.0f - 1.0f) * 0.6f;
        case 3:
            return (unit < 0.5f ? unit * 4.0f - 1.0f : 3.0f - unit * 4.0f);
        default:
            return std::sin(unit * kTwoPi);
    }
}

// Adds to what the buffer already holds, so voices overlap freely and the sum may pass 1 until
// normalise scales it. A voice that runs past the end is cut off.
void render(std::vector<float>& out, const Voice& voice) {
    int first = static_cast<int>(voice.start * Synth::kSampleRate);
    int count = static_cast<int>(voice.length * Synth::kSampleRate);
    float phase = 0.0f;
    float lowPassed = 0.0f;
    for (int i = 0; i < count; ++i) {
        std::size_t at = static_cast<std::size_t>(first + i);
        if (at >= out.size()) {
            break;
        }
        float t = static_cast<float>(i) / static_cast<float>(std::max(count, 1));
        float hz = voice.fromHz + (voice.toHz - voice.fromHz) * t;
        // Summing small steps keeps the wave continuous while the pitch glides; computing the
        // phase from the current pitch and time would not follow the glide correctly.
        phase += hz / static_cast<float>(Synth::kSampleRate);
        // A rise over the first 4 ms avoids a click at the start. The squared fade then leaves a
        // quarter of the level at the halfway point and almost nothing at the end.
        float attack = std::min(1.0f, static_cast<float>(i) / (0.004f * Synth::kSampleRate));
        float envelope = attack * (1.0f - t) * (1.0f - t);
        // A one-pole low-pass filter whose opening follows the pitch: 1000 Hz gives 0.25, 4000 Hz
        // and above lets the noise through unchanged, and 200 Hz and below stays at 0.05. The
        // noise is drawn even for a voice with no noise in its mix, so a voice's length affects
        // the later draws.
        lowPassed += (noise() - lowPassed) * std::clamp(hz / 4000.0f, 0.05f, 1.0f);
        float sample = waveAt(voice.wave, phase) * (1.0f - voice.noiseMix) + lowPassed * voice.noiseMix;
        out[at] += sample * envelope * voice.volume;
    }
}

std::vector<Voice> voicesFor(const std::string& style, float p) {
    // One draw shifts the whole sound by a factor from 0.9 to just under 1.1. The voices share it,
    // so the intervals between them are kept.
    float wobble = 0.9f + 0.2f * static_cast<float>(lrand48() % 100) / 100.0f;
    float f = p * wobble;
    if (style == "hit")
        return {{0.0f, 0.18f, 180 * f, 60 * f, 0.6f, 0.9f, 0},
                {0.0f, 0.05f, 900 * f, 300 * f, 0.9f, 0.5f, 0}};
    if (style == "swing")
        return {{0.0f, 0.25f, 600 * f, 1800 * f, 0.95f, 0.5f, 0}};
    if (style == "explode")
        return {{0.0f, 0.8f, 120 * f, 30 * f, 0.85f, 1.0f, 0},
                {0.0f, 0.3f, 2000 * f, 400 * f, 1.0f, 0.4f, 0}};
    if (style == "zap")
        return {{0.0f, 0.3f, 1200 * f, 300 * f, 0.2f, 0.6f, 1},
                {0.05f, 0.2f, 1800 * f, 900 * f, 0.3f, 0.3f, 2}};
    if (style == "chime")
        return {{0.0f, 0.7f, 880 * f, 880 * f, 0.0f, 0.5f, 0},
                {0.08f, 0.6f, 1320 * f, 1320 * f, 0.0f, 0.4f, 0},
                {0.16f, 0.5f, 1760 * f, 1760 * f, 0.0f, 0.3f, 0}};
    if (style == "growl")
        return {{0.0f, 0.7f, 90 * f, 70 * f, 0.4f, 0.9f, 2}, {0.1f, 0.5f, 140 * f, 100 * f, 0.5f, 0.4f, 1}};
    if (style == "hurt")
        return {{0.0f, 0.35f, 420 * f, 220 * f, 0.25f, 0.7f, 2}};
    if (style == "cast")
        return {{0.0f, 0.6f, 300 * f, 1200 * f, 0.1f, 0.4f, 3},
                {0.1f, 0.5f, 450 * f, 1800 * f, 0.1f, 0.3f, 0}};
    if (style == "click")
        return {{0.0f, 0.04f, 1500 * f, 1200 * f, 0.5f, 0.6f, 1}};
    if (style == "pop")
        return {{0.0f, 0.12f, 500 * f, 900 * f, 0.2f, 0.6f, 0}};
    if (style == "whoosh")
        return {{0.0f, 0.5f, 300 * f, 1500 * f, 1.0f, 0.6f, 0}};
    if (style == "thud")
        return {{0.0f, 0.3f, 90 * f, 40 * f, 0.3f, 1.0f, 0}};
    if (style == "shatter")
        return {{0.0f, 0.5f, 3000 * f, 2000 * f, 1.0f, 0.6f, 0},
                {0.0f, 0.3f, 2400 * f, 2600 * f, 0.0f, 0.2f, 0}};
    if (style == "laser")
        return {{0.0f, 0.5f, 1600 * f, 200 * f, 0.05f, 0.5f, 1}};
    if (style == "coin")
        return {{0.0f, 0.1f, 988 * f, 988 * f, 0.0f, 0.5f, 1},
                {0.08f, 0.4f, 1319 * f, 1319 * f, 0.0f, 0.5f, 1}};
    if (style == "crunch")
        return {{0.0f, 0.25f, 400 * f, 200 * f, 0.9f, 0.8f, 0},
                {0.1f, 0.15f, 300 * f, 150 * f, 0.9f, 0.6f, 0}};
    if (style == "fanfare")
        return {{0.0f, 0.2f, 523 * f, 523 * f, 0.0f, 0.4f, 1},
                {0.2f, 0.2f, 659 * f, 659 * f, 0.0f, 0.4f, 1},
                {0.4f, 0.5f, 784 * f, 784 * f, 0.0f, 0.5f, 1}};
    // An unlisted style gets a plain 440 Hz tone, so callers who must tell it apart have to ask
    // knowsEffect.
    return {{0.0f, 0.3f, 440 * f, 440 * f, 0.0f, 0.5f, 0}};
}

// Keep these names in step with the branches of voicesFor, as nothing else ties the two together.
constexpr std::array<const char*, 17> kEffects = {"hit",     "swing", "explode", "zap",    "chime",  "growl",
                                                  "hurt",    "cast",  "click",   "pop",    "whoosh", "thud",
                                                  "shatter", "laser", "coin",    "crunch", "fanfare"};

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float sample : samples) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // Silence is left alone, which avoids dividing by zero. With a loudest sample of 1.6 and a
    // peak of 0.8, a sample of 0.4 becomes 0.2.
    if (loudest > 0.0f) {
        for (float& sample : samples) {
            sample = sample / loudest * peak;
        }
    }
}

}  // namespace

// Multiplies by 33 and adds each byte: the name "a" gives 5381 * 33 + 97 = 177670. The mask keeps
// the low 31 bits, which are the same whether long has 32 or 64 bits, and the result is not
// negative.
long Synth::seedFor(const std::string& name) {
    unsigned long hash = 5381;
    for (unsigned char c : name) {
        hash = hash * 33u + c;
    }
    return static_cast<long>(hash & 0x7fffffffUL);
}

bool Synth::knowsEffect(const std::string& style) {
    return std::find(kEffects.begin(), kEffects.end(), style) != kEffects.end();
}

std::vector<float> Synth::effect(const std::string& style, const std::string& name, float pitch) {
    // Seeding must come before voicesFor, which makes the first draw.
    srand48(seedFor(name));
    std::vector<Voice> voices = voicesFor(style, pitch);
    float length = 0.0f;
    for (const Voice& voice : voices) {
        length = std::max(length, voice.start + voice.length);
    }
    // The buffer lasts until the latest voice ends, but at most 0.95 seconds. The longest style
    // above ends at 0.8, so the cap matters only for longer ones.
    std::vector<float> out(static_cast<std::size_t>(std::min(length, 0.95f) * kSampleRate), 0.0f);
    for (const Voice& voice : voices) {
        render(out, voice);
    }
    normalise(out, 0.8f);
    return out;
}

std::vector<float> Synth::track(const std::string& name, int beatsPerMinute, int rootNote,
                                const std::string& mode, int seconds) {
    srand48(seedFor(name));
    static constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
    static constexpr std::array<int, 7> kDark = {0, 1, 3, 5, 6, 8, 10};
    // Any mode other than "major" and "dark" gets the minor scale.
    const std::array<int, 7>& scale = mode == "major" ? kMajor : mode == "dark" ? kDark : kMinor;
    float beat = 60.0f / static_cast<float>(std::clamp(beatsPerMinute, 40, 220));
    // The length is rounded to whole bars, at least two, then up to an even count. At 120 beats a
    // minute a bar lasts 2 seconds, so 30 seconds give 15 bars, raised to 16, and the track runs
    // for 32.
    int bars = std::max(2, static_cast<int>(std::lround(static_cast<float>(seconds) / (beat * 4.0f))));
    bars += bars % 2;
    float total = static_cast<float>(bars) * 4.0f * beat;
    std::vector<float> out(static_cast<std::size_t>(total * kSampleRate), 0.0f);
    static constexpr std::array<int, 4> kProgression = {0, 5, 3, 4};
    // Starts the four-chord cycle on its first or second chord, depending on the name.
    int shift = static_cast<int>(lrand48() % 2);
    for (int bar = 0; bar < bars; ++bar) {
        int degree = kProgression[static_cast<std::size_t>((bar + shift) % 4)];
        float barStart = static_cast<float>(bar) * 4.0f * beat;
        float bass = static_cast<float>(rootNote - 12 + scale[static_cast<std::size_t>(degree)]);
        for (int b = 0; b < 4; ++b) {
            render(out, {barStart + static_cast<float>(b) * beat, beat * 0.9f, frequencyOf(bass),
                         frequencyOf(bass), 0.0f, 0.45f, 3});
        }
        for (int voice = 0; voice < 3; ++voice) {
            // Stacks every other scale step into a chord, and steps past the seventh wrap round an
            // octave higher. Degree 5 takes steps 5, 7 and 9, which in major lie 9, 12 and 16
            // semitones above the root.
            int step = degree + voice * 2;
            float note =
                static_cast<float>(rootNote + scale[static_cast<std::size_t>(step % 7)] + 12 * (step / 7));
            render(out, {barStart, beat * 4.0f, frequencyOf(note), frequencyOf(note), 0.0f, 0.12f, 0});
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            // About a third of the eighths stay silent. A rest also skips the draw below, so it
            // shifts the random values that later notes get.
            if (lrand48() % 3 == 0) {
                continue;
            }
            // The melody picks one of five scale steps from the chord's degree upwards and plays
            // it an octave above the chords.
            int step = degree + static_cast<int>(lrand48() % 5);
            float note = static_cast<float>(rootNote + 12 + scale[static_cast<std::size_t>(step % 7)] +
                                            12 * (step / 7));
            render(out, {barStart + static_cast<float>(eighth) * beat / 2.0f, beat * 0.45f, frequencyOf(note),
                         frequencyOf(note), 0.0f, 0.22f, 1});
        }
        // Short noise bursts mark the first and third beats, the second one quieter.
        render(out, {barStart, 0.06f, 3000.0f, 2000.0f, 1.0f, 0.15f, 0});
        render(out, {barStart + 2.0f * beat, 0.06f, 3000.0f, 2000.0f, 1.0f, 0.12f, 0});
    }
    normalise(out, 0.7f);
    return out;
}

}  // namespace assets

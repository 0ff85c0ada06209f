#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/headless/NullAudioDevice.h"

namespace engine {

// The game's music and sound effects, by bare file name in the resource root
// (mp3, ogg or wav). A ".mp3" name that is absent plays the ".ogg" file of
// the same stem. A name that is refused or not found plays nothing and
// logs once. Sound goes to the device set, or nowhere when none is.
class AudioEngine {
public:
    static AudioEngine& getInstance();

    // Not owned: give none before the device dies. The old device's sounds are stopped; the new
    // device is opened and given the current volumes.
    void setDevice(AudioDevice* device);
    AudioDevice* getDevice() const { return device_; }

    // Replaces the music playing; a file that cannot be found stops it.
    void playBackgroundMusic(const std::string& file, bool loop);
    // Keeps the track loaded for a quick restart, unless asked to release it.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // Clamped to 0..1; not-a-number is taken as silence.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // An id for `stopEffect`, or 0 when nothing plays.
    unsigned playEffect(std::string_view file, bool loop = false);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }

private:
    AudioEngine() = default;
    AudioDevice& device() const;
    // The full path of the file, or "" when it cannot be played.
    const std::string& soundPath(std::string_view file) const;
    std::string findSoundPath(std::string_view file) const;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };

    // Stands in while no device is set.
    mutable NullAudioDevice silence_;
    AudioDevice* device_ = nullptr;
    // What each name resolved to, found or not, in the resource root of `resolvedRoot_`. The shipped
    // files do not change while the game runs, and a sound plays at nearly every blow: asking the file
    // system each time costs more than the rest of the blow. A new root starts afresh.
    mutable std::string resolvedRoot_;
    mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> resolvedPaths_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine

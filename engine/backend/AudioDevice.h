#pragma once

#include <string>

namespace engine {

// Where the audio engine's sounds go. Files are full paths that exist; a
// device that cannot decode one, or has no output, stays silent. Volumes are
// 0..1.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts the output; false when there is none. Calling it again is harmless.
    virtual bool open() = 0;

    // One music track at a time. Playing another file replaces the loaded track; playing the
    // loaded file again reuses its data. False when nothing plays.
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    // Only paused music resumes.
    virtual void resumeMusic() = 0;
    // Frees the loaded track; the next play loads it again.
    virtual void releaseMusic() = 0;
    // Started, not paused, and not finished or stopped.
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Returns an id this device has not returned before, or 0 when nothing plays.
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    // Ids that are unknown or whose effect has ended are ignored.
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine

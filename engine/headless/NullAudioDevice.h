#pragma once

#include "engine/backend/AudioDevice.h"

namespace engine {

// No output at all: every call is accepted, nothing plays and the music never counts as playing.
class NullAudioDevice : public AudioDevice {
public:
    bool open() override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void releaseMusic() override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}
};

}  // namespace engine

#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "engine/backend/AudioDevice.h"

namespace engine {

// Sound through SDL2_mixer: music streamed from mp3, ogg or wav, effects
// decoded once and kept until the device closes. When the output cannot be
// opened it logs once and stays silent, like the null device.
class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Starts SDL's audio subsystem and the mixer.
    bool open() override;
    // Stops and frees every sound and hands the output back; `open` starts it again.
    void close();
    bool isOpen() const { return open_; }

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void releaseMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    // Whether the effect is still sounding on its channel.
    bool isEffectPlaying(unsigned id) const;

private:
    // None when the file cannot be decoded; the failure is remembered, so it logs once.
    Mix_Chunk* effectFor(const std::string& path);
    // The channel playing the effect, or -1.
    int channelOf(unsigned id) const;
    void freeSounds();

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> effects_;
    // The id of the effect last started on each channel; 0 when none.
    std::vector<unsigned> channelEffects_;
    unsigned lastEffectId_ = 0;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine

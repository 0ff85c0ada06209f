#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/AudioDevice.h"

namespace engine {

// One call the device received. Only the fields the call carries are set.
struct AudioCall {
    AudioCall(std::string callName, std::string path = {}, bool looping = false, float callVolume = 0.0f,
              unsigned effectId = 0)
        : name(std::move(callName)), file(std::move(path)), loop(looping), volume(callVolume), id(effectId) {}

    // The device call: "open", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
    // "releaseMusic", "setMusicVolume", "playEffect", "stopEffect", "stopAllEffects",
    // "setEffectsVolume".
    std::string name;
    // The full path played.
    std::string file;
    bool loop = false;
    float volume = 0.0f;
    // The effect started or stopped.
    unsigned id = 0;

    // The part of `file` after its last '/'.
    std::string fileName() const;
    bool operator==(const AudioCall& other) const = default;
};

// Plays nothing but keeps every call, in order, so that tests can check which
// sounds were asked for. Music and effects keep a play state of their own (a
// track plays until stopped; it never ends by itself), so game logic that asks
// whether music is playing can be tested. Questions are not recorded.
class RecordingAudioDevice : public AudioDevice {
public:
    bool open() override;
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void releaseMusic() override;
    bool isMusicPlaying() const override { return musicState_ == MusicState::Playing; }
    void setMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    // Just the call names, in order.
    std::vector<std::string> callNames() const;
    // The file names (no folder) of every effect played, in order.
    std::vector<std::string> effectsPlayed() const;
    void clearCalls() { calls_.clear(); }

    bool isMusicPaused() const { return musicState_ == MusicState::Paused; }
    // The loaded track's full path; "" once released.
    const std::string& getMusicFile() const { return musicFile_; }
    float getMusicVolume() const { return musicVolume_; }
    float getEffectsVolume() const { return effectsVolume_; }
    // Looping effects play until stopped; one-shot effects count as ended at once.
    bool isEffectPlaying(unsigned id) const { return loopingEffects_.count(id) > 0; }

private:
    enum class MusicState { None, Playing, Paused, Stopped };

    std::vector<AudioCall> calls_;
    MusicState musicState_ = MusicState::None;
    std::string musicFile_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastEffectId_ = 0;
    std::set<unsigned> loopingEffects_;
};

}  // namespace engine

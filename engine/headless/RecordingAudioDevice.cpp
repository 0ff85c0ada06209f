/*
 * Appends each command to a call log, then updates a small model of what would be playing. Playing
 * music works from any state, pausing acts only on playing music and resuming only on paused
 * music. Stopping keeps the file name, while releasing clears it. Looping effects are tracked by
 * id until stopped.
 */
#include "engine/headless/RecordingAudioDevice.h"

namespace engine {

std::string AudioCall::fileName() const {
    // "sfx/hit.wav" gives "hit.wav". Without a slash, npos + 1 wraps to 0 and the whole name is
    // returned.
    return file.substr(file.rfind('/') + 1);
}

bool RecordingAudioDevice::open() {
    calls_.emplace_back("open");
    return true;
}

bool RecordingAudioDevice::playMusic(const std::string& path, bool loop) {
    calls_.emplace_back("playMusic", path, loop);
    musicFile_ = path;
    musicState_ = MusicState::Playing;
    return true;
}

void RecordingAudioDevice::stopMusic() {
    calls_.emplace_back("stopMusic");
    // With no track loaded the state stays None. A paused track becomes stopped, so a later resume
    // does not restart it.
    if (musicState_ != MusicState::None) {
        musicState_ = MusicState::Stopped;
    }
}

void RecordingAudioDevice::pauseMusic() {
    calls_.emplace_back("pauseMusic");
    if (musicState_ == MusicState::Playing) {
        musicState_ = MusicState::Paused;
    }
}

void RecordingAudioDevice::resumeMusic() {
    calls_.emplace_back("resumeMusic");
    if (musicState_ == MusicState::Paused) {
        musicState_ = MusicState::Playing;
    }
}

void RecordingAudioDevice::releaseMusic() {
    calls_.emplace_back("releaseMusic");
    musicFile_.clear();
    musicState_ = MusicState::None;
}

void RecordingAudioDevice::setMusicVolume(float volume) {
    calls_.emplace_back("setMusicVolume", "", false, volume);
    musicVolume_ = volume;
}

unsigned RecordingAudioDevice::playEffect(const std::string& path, bool loop) {
    // Ids count up from 1 for one-shot and looping effects alike, so the first effect never gets
    // 0.
    unsigned id = ++lastEffectId_;
    calls_.emplace_back("playEffect", path, loop, 0.0f, id);
    if (loop) {
        loopingEffects_.insert(id);
    }
    return id;
}

void RecordingAudioDevice::stopEffect(unsigned id) {
    calls_.emplace_back("stopEffect", "", false, 0.0f, id);
    // Unknown or one-shot ids erase nothing, yet the call is logged.
    loopingEffects_.erase(id);
}

void RecordingAudioDevice::stopAllEffects() {
    calls_.emplace_back("stopAllEffects");
    loopingEffects_.clear();
}

void RecordingAudioDevice::setEffectsVolume(float volume) {
    calls_.emplace_back("setEffectsVolume", "", false, volume);
    effectsVolume_ = volume;
}

std::vector<std::string> RecordingAudioDevice::callNames() const {
    std::vector<std::string> names;
    for (const AudioCall& call : calls_) {
        names.push_back(call.name);
    }
    return names;
}

std::vector<std::string> RecordingAudioDevice::effectsPlayed() const {
    std::vector<std::string> names;
    for (const AudioCall& call : calls_) {
        // Must match the name logged by playEffect.
        if (call.name == "playEffect") {
            names.push_back(call.fileName());
        }
    }
    return names;
}

}  // namespace engine

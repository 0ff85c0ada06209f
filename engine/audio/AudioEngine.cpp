/*
 * Turns a bare file name into a full path, remembers the result, and hands playback to the current
 * device. Calls go through device(), which falls back to a silent one, so callers need not check
 * whether a device is set. The volumes are kept here as well as sent on, which lets a device set
 * later take them over. An empty path stands for a sound that cannot be played.
 */
#include "engine/audio/AudioEngine.h"

#include <string_view>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

float saneVolume(float volume) {
    // Written as a negated comparison so that not-a-number, which fails every comparison, lands
    // here along with zero and negatives.
    if (!(volume > 0.0f)) {
        return 0.0f;
    }
    return volume < 1.0f ? volume : 1.0f;
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioDevice& AudioEngine::device() const {
    return device_ != nullptr ? *device_ : silence_;
}

void AudioEngine::setDevice(AudioDevice* newDevice) {
    // Setting the same device again returns early, so its sounds play on.
    if (newDevice == device_) {
        return;
    }
    // Until device_ is assigned below, device() still means the old device; the calls after that
    // reach the new one.
    device().stopMusic();
    device().stopAllEffects();
    device_ = newDevice;
    device().open();
    device().setMusicVolume(musicVolume_);
    device().setEffectsVolume(effectsVolume_);
}

// The reference points into the cache. Adding entries leaves it valid, but a changed resource root
// clears the cache and ends it.
const std::string& AudioEngine::soundPath(std::string_view file) const {
    const std::string& root = FileUtils::getInstance().getResourceRoot();
    if (root != resolvedRoot_) {
        resolvedPaths_.clear();
        resolvedRoot_ = root;
    }
    auto resolved = resolvedPaths_.find(file);
    if (resolved == resolvedPaths_.end()) {
        // An empty result is stored too, so a missing file is not searched for again under the
        // same root.
        resolved = resolvedPaths_.emplace(std::string(file), findSoundPath(file)).first;
    }
    return resolved->second;
}

std::string AudioEngine::findSoundPath(std::string_view file) const {
    FileUtils& files = FileUtils::getInstance();
    const std::string name(file);
    std::string path = files.findFilename(name);
    // Tracks named as ".mp3" ship as Ogg Vorbis under the same stem.
    constexpr std::string_view kMp3 = ".mp3";
    // The length test requires a stem before the extension. A name such as "hit.mp3" is then tried
    // as "hit.ogg".
    if (path.empty() && name.size() > kMp3.size() && name.ends_with(kMp3)) {
        path = files.findFilename(name.substr(0, name.size() - kMp3.size()) + ".ogg");
    }
    if (path.empty()) {
        logOnce("sound:" + name, "sound '%s' not played: no such file in the resources", name.c_str());
    }
    return path;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string& path = soundPath(file);
    if (path.empty()) {
        device().stopMusic();
        return;
    }
    device().playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    device().stopMusic();
    if (releaseData) {
        device().releaseMusic();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    device().pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    device().resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return device().isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = saneVolume(volume);
    device().setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(std::string_view file, bool loop) {
    const std::string& path = soundPath(file);
    if (path.empty()) {
        return 0;
    }
    return device().playEffect(path, loop);
}

void AudioEngine::stopEffect(unsigned id) {
    // Zero is what playEffect returns when no file was found, so its result can be passed here
    // unchecked.
    if (id != 0) {
        device().stopEffect(id);
    }
}

void AudioEngine::stopAllEffects() {
    device().stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    // The cleaned value is stored, so the getter reports what the device was given.
    effectsVolume_ = saneVolume(volume);
    device().setEffectsVolume(effectsVolume_);
}

}  // namespace engine

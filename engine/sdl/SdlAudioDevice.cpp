/*
 * Plays one music track and a limited number of simultaneous effects through SDL_mixer. Nothing
 * sounds until open succeeds: before that, play calls report failure and volumes are merely
 * remembered. Effects are cached by path until freeSounds, while one music track is held at a
 * time. Callers know an effect by an id, and channelEffects_ records which id last started on each
 * mixer channel.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr int kEffectChannels = 16;
constexpr int kWantedDecoders = MIX_INIT_MP3 | MIX_INIT_OGG;

int mixerVolume(float volume) {
    // Written as a negation so that NaN also counts as silent instead of reaching lround.
    if (!(volume > 0.0f)) {
        return 0;
    }
    return volume < 1.0f ? static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)) : MIX_MAX_VOLUME;
}

}  // namespace

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open() {
    if (open_) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logOnce("sdl-audio-device", "no sound device (%s); the game plays silently", SDL_GetError());
        return false;
    }
    int decoders = Mix_Init(kWantedDecoders);
    // A missing decoder is logged but does not stop opening, as other formats can still play.
    if ((decoders & kWantedDecoders) != kWantedDecoders) {
        logOnce("sdl-audio-decoders", "some music formats cannot be decoded: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        logOnce("sdl-audio-device", "no sound device (%s); the game plays silently", Mix_GetError());
        // Undoes the two earlier steps, so that a later call to open starts afresh.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int channels = Mix_AllocateChannels(kEffectChannels);
    // One slot per channel; 0 means that no effect id is attached to it.
    channelEffects_.assign(static_cast<std::size_t>(channels > 0 ? channels : 0), 0);
    open_ = true;
    // Applies volumes set while closed. It must follow open_ = true, since the setters otherwise
    // skip the mixer.
    setMusicVolume(musicVolume_);
    setEffectsVolume(effectsVolume_);
    return true;
}

void SdlAudioDevice::close() {
    if (!open_) {
        return;
    }
    // Sounds have to be freed while the mixer is still open; the steps after it reverse those of
    // open.
    freeSounds();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudioDevice::freeSounds() {
    // Channels are halted first so that none is playing a chunk when it is freed.
    Mix_HaltChannel(-1);
    releaseMusic();
    for (auto& [path, chunk] : effects_) {
        if (chunk != nullptr) {
            Mix_FreeChunk(chunk);
        }
    }
    effects_.clear();
    channelEffects_.assign(channelEffects_.size(), 0);
}

bool SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!open_) {
        return false;
    }
    // The track already loaded is replayed without reading the file again. After a failed load
    // music_ is null, so the next call tries again.
    if (music_ == nullptr || path != musicPath_) {
        releaseMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (music_ == nullptr) {
            logOnce("sdl-music:" + path, "music '%s' could not be loaded: %s", path.c_str(), Mix_GetError());
            return false;
        }
        musicPath_ = path;
    }
    // For music the number counts plays, so 1 means once; in playEffect it counts repeats, so 0
    // means once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logOnce("sdl-music-play:" + path, "music '%s' could not be played: %s", path.c_str(), Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioDevice::stopMusic() {
    if (open_) {
        Mix_HaltMusic();
    }
}

void SdlAudioDevice::pauseMusic() {
    if (open_) {
        Mix_PauseMusic();
    }
}

void SdlAudioDevice::resumeMusic() {
    if (open_) {
        Mix_ResumeMusic();
    }
}

void SdlAudioDevice::releaseMusic() {
    if (music_ == nullptr) {
        return;
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    // Cleared together with the pointer, as playMusic compares both.
    musicPath_.clear();
}

bool SdlAudioDevice::isMusicPlaying() const {
    // The mixer also reports a paused track as playing, hence the second test.
    return open_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioDevice::setMusicVolume(float volume) {
    musicVolume_ = volume;
    if (open_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

Mix_Chunk* SdlAudioDevice::effectFor(const std::string& path) {
    auto known = effects_.find(path);
    if (known != effects_.end()) {
        return known->second;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        logOnce("sdl-effect:" + path, "sound effect '%s' could not be loaded: %s", path.c_str(),
                Mix_GetError());
    }
    // A failed load is stored as null too, so a bad file is not tried again until freeSounds
    // empties the cache.
    effects_.emplace(path, chunk);
    return chunk;
}

unsigned SdlAudioDevice::playEffect(const std::string& path, bool loop) {
    if (!open_) {
        return 0;
    }
    Mix_Chunk* chunk = effectFor(path);
    if (chunk == nullptr) {
        return 0;
    }
    // -1 asks for any free channel; when all are busy the call fails and the effect is dropped.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelEffects_.size()) {
        logOnce("sdl-effect-channels", "a sound effect was dropped: %s", Mix_GetError());
        return 0;
    }
    // 0 tells callers that nothing was started, so the counter steps over it when it wraps.
    if (++lastEffectId_ == 0) {
        ++lastEffectId_;
    }
    // Overwrites the id of the effect that used this channel before, so stopping by that old id
    // cannot cut off the new sound.
    channelEffects_[static_cast<std::size_t>(channel)] = lastEffectId_;
    return lastEffectId_;
}

int SdlAudioDevice::channelOf(unsigned id) const {
    for (std::size_t channel = 0; channel < channelEffects_.size(); ++channel) {
        // Unused slots hold 0, so id 0 would otherwise match one of them.
        if (id != 0 && channelEffects_[channel] == id) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

void SdlAudioDevice::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (open_ && channel >= 0) {
        Mix_HaltChannel(channel);
        channelEffects_[static_cast<std::size_t>(channel)] = 0;
    }
}

void SdlAudioDevice::stopAllEffects() {
    if (open_) {
        Mix_HaltChannel(-1);
        channelEffects_.assign(channelEffects_.size(), 0);
    }
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    if (open_) {
        Mix_Volume(-1, mixerVolume(volume));
    }
}

bool SdlAudioDevice::isEffectPlaying(unsigned id) const {
    int channel = channelOf(id);
    // An effect that has ended keeps its slot until the channel is reused, so the mixer has to be
    // asked as well.
    return open_ && channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine

/*
 * Keeps one SDL texture per engine texture, keyed by its id, and uploads the pixels on first use.
 * textureFor compares the stored surface and scale mode with the current ones on each call, so new
 * pixels cause a new upload and a changed scale mode is applied in place. endFrame releases
 * entries whose owner is gone, and the destructor releases the rest.
 */
#include "engine/sdl/SdlTextureCache.h"

#include "engine/base/Log.h"

namespace engine {
namespace {

void applyScaleMode(SDL_Texture* texture, bool aliased) {
    SDL_SetTextureScaleMode(texture, aliased ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

}  // namespace

SdlTextureCache::~SdlTextureCache() {
    clear();
}

SDL_Texture* SdlTextureCache::textureFor(Texture& texture) {
    SDL_Surface* surface = texture.getSurface();
    if (surface == nullptr) {
        logOnce("sdl-texture:no-pixels:" + texture.getName(), "picture '%s' has no pixels; drawn flat",
                texture.getName().c_str());
        return nullptr;
    }
    auto found = entries_.find(texture.getId());
    // A different surface pointer means the pixels were replaced, so the old upload is destroyed
    // and made again below.
    if (found != entries_.end() && found->second.surface != surface) {
        SDL_DestroyTexture(found->second.texture);
        entries_.erase(found);
        found = entries_.end();
    }
    if (found == entries_.end()) {
        SDL_Texture* uploaded = upload(texture);
        // Failures are not stored, so the upload is tried again on the next draw; the caller
        // meanwhile draws without a texture.
        if (uploaded == nullptr) {
            return nullptr;
        }
        Entry entry;
        entry.owner = &texture;
        entry.surface = surface;
        entry.texture = uploaded;
        entry.aliased = texture.isAliased();
        found = entries_.emplace(texture.getId(), std::move(entry)).first;
    }
    Entry& entry = found->second;
    // Changing the scale mode needs no new upload, as SDL keeps it as a property of the texture.
    if (entry.aliased != texture.isAliased()) {
        entry.aliased = texture.isAliased();
        applyScaleMode(entry.texture, entry.aliased);
    }
    return entry.texture;
}

void SdlTextureCache::endFrame() {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        // The owner reference reads null once the engine texture is gone, and nothing can ask for
        // this upload by that owner any more.
        if (entry->second.owner.get() == nullptr) {
            SDL_DestroyTexture(entry->second.texture);
            entry = entries_.erase(entry);
        } else {
            ++entry;
        }
    }
}

void SdlTextureCache::clear() {
    for (auto& entry : entries_) {
        SDL_DestroyTexture(entry.second.texture);
    }
    entries_.clear();
}

SDL_Texture* SdlTextureCache::upload(const Texture& texture) {
    SDL_Texture* uploaded = SDL_CreateTextureFromSurface(renderer_, texture.getSurface());
    if (uploaded == nullptr) {
        logOnce("sdl-texture:upload:" + texture.getName(), "picture '%s' not uploaded: %s",
                texture.getName().c_str(), SDL_GetError());
        return nullptr;
    }
    ++uploads_;
    // Blending has to be set for the picture's alpha and the vertex opacity to take effect.
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    applyScaleMode(uploaded, texture.isAliased());
    return uploaded;
}

}  // namespace engine

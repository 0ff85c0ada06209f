#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/base/WeakRef.h"
#include "engine/scene/Texture.h"

namespace engine {

// The SDL textures made from engine textures' decoded pixels: uploaded when
// first drawn, kept while the engine texture lives, and made again when its
// pixels are replaced. Aliased textures sample the nearest pixel.
class SdlTextureCache {
public:
    // Not owned; it must outlive the cache.
    explicit SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // None for a texture without pixels (logged once per name): its draw comes out flat.
    SDL_Texture* textureFor(Texture& texture);
    // Forgets the uploads of textures that have died.
    void endFrame();

    std::size_t size() const { return entries_.size(); }
    std::size_t getUploadCount() const { return uploads_; }
    void clear();

private:
    struct Entry {
        WeakRef<Texture> owner;
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        bool aliased = false;
    };

    SDL_Texture* upload(const Texture& texture);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t uploads_ = 0;
};

}  // namespace engine

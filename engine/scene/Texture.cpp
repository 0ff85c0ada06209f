/*
 * Builds reference-counted textures of three kinds: size only, placeholder, and one that owns an
 * SDL surface until its destructor frees it.
 */
#include "engine/scene/Texture.h"

#include <SDL.h>

namespace engine {
namespace {

std::uint64_t nextTextureId() {
    static std::uint64_t lastId = 0;
    // Ids start at 1. The counter has no lock, so textures must be made on one thread;
    // TextureCache makes them in cachePicture, not on its worker.
    return ++lastId;
}

}  // namespace

Texture* Texture::createWithSize(const std::string& name, const Size& pixels) {
    auto* texture = new Texture(name, pixels);
    texture->autorelease();
    return texture;
}

Texture* Texture::createPlaceholder(const std::string& name) {
    auto* texture = new Texture(name, kPlaceholderSize);
    texture->placeholder_ = true;
    texture->autorelease();
    return texture;
}

Texture* Texture::createWithSurface(const std::string& name, SDL_Surface* surface) {
    if (surface == nullptr) {
        return createPlaceholder(name);
    }
    auto* texture = new Texture(name, Size(static_cast<float>(surface->w), static_cast<float>(surface->h)));
    texture->surface_ = surface;
    texture->autorelease();
    return texture;
}

Texture::Texture(const std::string& name, const Size& pixels)
    : name_(name), sizeInPixels_(pixels), id_(nextTextureId()) {}

Texture::~Texture() {
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

}  // namespace engine

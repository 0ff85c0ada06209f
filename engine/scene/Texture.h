#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

struct SDL_Surface;

namespace engine {

// A picture loaded from the resource root. Headless it only knows its size;
// when the texture cache decodes pixels it also holds them as an RGBA32
// surface for the window's renderer to upload. Sizes are in pixels; a point
// is a pixel.
class Texture : public Ref {
public:
    // The size given to a picture that is absent or unreadable.
    static constexpr Size kPlaceholderSize{64.0f, 64.0f};

    // A picture of known size without pixels (tests, generated pictures).
    static Texture* createWithSize(const std::string& name, const Size& pixels);
    // Marks a picture that could not be loaded: placeholder size, drawn as the placeholder.
    static Texture* createPlaceholder(const std::string& name);
    // Takes ownership of `surface`, which must be RGBA32.
    static Texture* createWithSurface(const std::string& name, SDL_Surface* surface);
    ~Texture() override;

    // The bare file name it was loaded by.
    const std::string& getName() const { return name_; }
    const Size& getContentSizeInPixels() const { return sizeInPixels_; }
    const Size& getContentSize() const { return sizeInPixels_; }
    int getPixelsWide() const { return static_cast<int>(sizeInPixels_.width); }
    int getPixelsHigh() const { return static_cast<int>(sizeInPixels_.height); }
    bool isPlaceholder() const { return placeholder_; }

    // Nearest-neighbour sampling (crisp pixel art) or smooth filtering.
    void setAliasTexParameters() { aliased_ = true; }
    void setAntiAliasTexParameters() { aliased_ = false; }
    bool isAliased() const { return aliased_; }

    // The decoded pixels (RGBA32), or none when pixels were not decoded.
    SDL_Surface* getSurface() const { return surface_; }
    // Unique for the life of the process, never reused: a key for a renderer's upload cache.
    std::uint64_t getId() const { return id_; }

private:
    Texture(const std::string& name, const Size& pixels);

    std::string name_;
    Size sizeInPixels_;
    SDL_Surface* surface_ = nullptr;
    std::uint64_t id_;
    bool placeholder_ = false;
    bool aliased_ = false;
};

}  // namespace engine

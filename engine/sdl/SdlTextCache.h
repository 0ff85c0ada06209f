#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/backend/Renderer.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text rasterised once into SDL textures and kept while it is drawn, so that
// a label costs one rasterisation, not one per frame. Lines break where the
// label's own layout breaks them; each line is aligned in the box width.
// An entry not used for a while is dropped, so ever-changing text does not
// pile up. The opacity is not part of an entry: it is applied when drawing.
class SdlTextCache {
public:
    static constexpr const char* kDefaultFontFile = "default.ttf";
    // Frames that an unused entry survives.
    static constexpr unsigned kIdleFrames = 120;

    struct Raster {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Not owned; it must outlive the cache.
    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The font used for text that names none; a bare name in the resource root.
    void setDefaultFontFile(const std::string& fontFile);
    const std::string& getDefaultFontFile() const { return defaultFontFile_; }

    // The picture of the text, rasterised on first use; none when there is
    // nothing to show or the font is missing (logged once per font).
    const Raster* rasterFor(const TextDraw& draw);
    // Ends a frame: entries idle for too long are dropped.
    void endFrame();

    std::size_t getRasterisationCount() const { return rasterisations_; }
    std::size_t size() const { return entries_.size(); }
    void clear();

private:
    // Text, font path, size, red, green, blue, wrap width, alignment.
    using Key =
        std::tuple<std::string, std::string, int, std::uint8_t, std::uint8_t, std::uint8_t, float, int>;
    struct Entry {
        Raster raster;
        unsigned lastUsed = 0;
    };

    TTF_Font* faceFor(const std::string& fontFile, int pointSize, std::string& path);
    Raster rasterise(const TextDraw& draw, TTF_Font* face);
    void closeFaces();

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    std::string defaultFontFile_ = kDefaultFontFile;
    // Resource root and font file name to the font's full path; "" when it is missing.
    std::map<std::pair<std::string, std::string>, std::string> fontPaths_;
    std::map<std::pair<std::string, int>, TTF_Font*> faces_;
    std::map<Key, Entry> entries_;
    unsigned frame_ = 0;
    std::size_t rasterisations_ = 0;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/backend/ImageLoader.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

// The process-wide store of pictures, keyed by their bare file names in the
// resource root. Only PNG files are read. Headless (the default) only the
// size is read from the file's header; the window's host switches pixel
// decoding on.
class TextureCache {
public:
    using AsyncCallback = ImageLoader::Completion;
    // Larger pictures are refused.
    static constexpr int kMaxSide = 16384;

    static TextureCache& getInstance();
    static void setDecodePixels(bool decode);
    static bool isDecodingPixels();

    // The cached texture for `name`, loading it first if needed. A name with a path, or a
    // picture that is absent or unreadable, gives a placeholder texture (cached like any other)
    // and one log line per name.
    Texture* addImage(const std::string& name);
    // Loads in the background, one request at a time, and calls back at a frame boundary from
    // the director's scheduler (never from inside this call), in request order, one request a
    // frame. A cached name completes the same way. A failed load completes too, with none.
    // The callback runs while the director runs its scheduler: not while it is paused.
    void addImageAsync(const std::string& name, AsyncCallback callback);
    // Requests not yet called back.
    std::size_t getPendingAsyncCount() const;
    // Sends later background loads to another loader (tests hold them with a HeldImageLoader); none
    // goes back to the cache's own. Not owned: give none before the loader dies.
    void setAsyncLoader(ImageLoader* loader) { installedLoader_ = loader; }

    // None when the name was never loaded or was removed.
    Texture* textureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Sprites and frames that hold a texture keep it; only the cache forgets it.
    void removeAllTextures();

private:
    class AsyncLoader;
    struct Picture;

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Reads a picture by full path; touches no engine object, so any thread may call it.
    static Picture readPicture(const std::string& fullPath, bool decodePixels);
    // Makes the texture for a read picture (logging a failure) and caches it.
    Texture* cachePicture(const std::string& name, Picture picture);

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    RefPtr<AsyncLoader> loader_;
    ImageLoader* installedLoader_ = nullptr;
};

}  // namespace engine

/*
 * Loads PNG pictures by name and keeps one texture per name, with a placeholder where a load
 * fails. The work is split in two: readPicture reads a file into a Picture, and cachePicture turns
 * that into a texture and stores it. addImage runs both in one call. addImageAsync, unless another
 * loader is installed, queues a request whose file is read on a worker and whose texture is stored
 * at a scheduler tick, where the callback runs. The worker only fills a Picture, so the map, the
 * textures and the log lines stay off its thread.
 */
#include "engine/scene/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <deque>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/scene/Placeholder.h"
#include "engine/time/Director.h"

namespace engine {
namespace {

bool& decodePixelsSwitch() {
    static bool decode = false;
    return decode;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr std::array<unsigned char, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The 8 signature bytes, then the first chunk's 4-byte length and 4-byte type, then 4 bytes each
// of width and height.
constexpr std::size_t kPngHeaderBytes = 24;

std::uint32_t readBigEndian(const unsigned char* bytes) {
    // Widened before shifting so a high first byte cannot overflow int; the bytes 0, 0, 1, 0 give
    // 256.
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

}  // namespace

// The outcome of reading one file: a size, maybe pixels, or the reason it failed.
struct TextureCache::Picture {
    bool absent = false;
    std::string error;
    Size size;
    SurfacePointer surface;
};

// Serves addImageAsync: decodes one request on a worker thread while the
// frames go on, and hands it over on the next scheduler tick. Waiting for the
// worker at that tick keeps the completion frame the same from run to run.
class TextureCache::AsyncLoader : public Ref {
public:
    static AsyncLoader* create() {
        auto* loader = new AsyncLoader();
        loader->autorelease();
        return loader;
    }

    void enqueue(const std::string& name, AsyncCallback callback) {
        waiting_.push_back(Request{name, std::move(callback), {}, {}});
        // With nothing in progress the read starts at once, giving the worker the time until the
        // next tick; the callback still waits for that tick.
        if (!current_) {
            startNext();
        }
        Scheduler& scheduler = Director::getInstance().getScheduler();
        if (!scheduler.isScheduled(engine::scheduleSelector(&AsyncLoader::tick), this)) {
            scheduler.scheduleSelector(engine::scheduleSelector(&AsyncLoader::tick), this, 0.0f,
                                       Node::kRepeatForever, 0.0f, false);
        }
    }

    std::size_t pendingCount() const { return waiting_.size() + (current_ ? 1 : 0); }

    void tick(float) {
        if (current_) {
            // Moved out and cleared before completing, so a callback may call addImageAsync:
            // enqueue then finds no current request and starts the front of the queue itself, and
            // the check below does not start a second.
            Request finished = std::move(*current_);
            current_.reset();
            complete(finished);
        }
        if (!current_ && !waiting_.empty()) {
            startNext();
        }
        // With nothing left to do the tick removes itself; the next enqueue schedules it again.
        if (!current_) {
            Director::getInstance().getScheduler().unscheduleSelector(
                engine::scheduleSelector(&AsyncLoader::tick), this);
        }
    }

private:
    struct Request {
        std::string name;
        AsyncCallback callback;
        // Set when the file is being read; otherwise the cache (or a refusal) answers.
        std::future<Picture> reading;
        std::string fullPath;
    };

    AsyncLoader() = default;

    void startNext() {
        // The queue must not be empty. Returning without starting a read leaves the future
        // invalid, which tells complete to answer from the cache or, finding nothing there, to
        // store an absent picture.
        current_ = std::move(waiting_.front());
        waiting_.pop_front();
        TextureCache& cache = TextureCache::getInstance();
        if (cache.textureForKey(current_->name) != nullptr) {
            return;
        }
        current_->fullPath = FileUtils::getInstance().findFilename(current_->name);
        if (!current_->fullPath.empty()) {
            // The decode flag is passed by value, so switching it later does not affect a read in
            // progress.
            current_->reading = startReading(current_->fullPath, TextureCache::isDecodingPixels());
        }
    }

    static std::future<Picture> startReading(const std::string& fullPath, bool decodePixels) {
        try {
            return std::async(std::launch::async, &TextureCache::readPicture, fullPath, decodePixels);
        } catch (const std::system_error&) {
            // No thread to be had: read it at the tick instead.
            return std::async(std::launch::deferred, &TextureCache::readPicture, fullPath, decodePixels);
        }
    }

    void complete(Request& request) {
        TextureCache& cache = TextureCache::getInstance();
        // This reference keeps the texture alive through the callback even if the callback empties
        // the cache.
        RefPtr<Texture> texture = cache.textureForKey(request.name);
        if (request.reading.valid()) {
            // Blocks until the worker is done, or reads the file right here when the future is
            // deferred. A picture that is not used frees its surface through its deleter.
            Picture picture = request.reading.get();
            // A synchronous load of the same name meanwhile wins: every user keeps one texture.
            if (!texture) {
                texture = cache.cachePicture(request.name, std::move(picture));
            }
        } else if (!texture) {
            Picture absent;
            absent.absent = true;
            texture = cache.cachePicture(request.name, std::move(absent));
        }
        if (request.callback) {
            request.callback(texture->isPlaceholder() ? nullptr : texture.get());
        }
    }

    std::deque<Request> waiting_;
    std::optional<Request> current_;
};

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() : loader_(AsyncLoader::create()) {}

// Defined here because destroying loader_ needs the full AsyncLoader type, which the header only
// declares.
TextureCache::~TextureCache() = default;

void TextureCache::setDecodePixels(bool decode) {
    if (decode && !decodePixelsSwitch()) {
        // Initialise the PNG loader here, on the main thread, before any worker uses it.
        IMG_Init(IMG_INIT_PNG);
    }
    decodePixelsSwitch() = decode;
}

bool TextureCache::isDecodingPixels() {
    return decodePixelsSwitch();
}

Texture* TextureCache::addImage(const std::string& name) {
    if (Texture* cached = textureForKey(name)) {
        return cached;
    }
    std::string fullPath = FileUtils::getInstance().findFilename(name);
    if (fullPath.empty()) {
        Picture absent;
        absent.absent = true;
        // The placeholder is cached too, so a missing file is not looked up again until its key is
        // removed.
        return cachePicture(name, std::move(absent));
    }
    return cachePicture(name, readPicture(fullPath, isDecodingPixels()));
}

void TextureCache::addImageAsync(const std::string& name, AsyncCallback callback) {
    if (installedLoader_ != nullptr) {
        installedLoader_->load(name, std::move(callback));
        return;
    }
    loader_->enqueue(name, std::move(callback));
}

std::size_t TextureCache::getPendingAsyncCount() const {
    // Requests queued before another loader was installed still finish in the cache's own loader,
    // so both counts are added.
    return loader_->pendingCount() + (installedLoader_ != nullptr ? installedLoader_->pendingCount() : 0);
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

// Failures come back as text instead of being logged, since this may run on the worker;
// cachePicture logs them.
TextureCache::Picture TextureCache::readPicture(const std::string& fullPath, bool decodePixels) {
    Picture picture;
    std::ifstream file(fullPath, std::ios::binary);
    std::array<unsigned char, kPngHeaderBytes> header{};
    if (!file.read(reinterpret_cast<char*>(header.data()), header.size())) {
        picture.error = "shorter than a PNG header";
        return picture;
    }
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin()) ||
        readBigEndian(&header[8]) != 13 || std::string(&header[12], &header[16]) != "IHDR") {
        picture.error = "not a PNG file";
        return picture;
    }
    std::uint32_t width = readBigEndian(&header[16]);
    std::uint32_t height = readBigEndian(&header[20]);
    // Checked before decoding, so an oversized picture is refused on its header alone; a side of
    // 16384 passes and 16385 does not.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        picture.error = "size out of range";
        return picture;
    }
    picture.size = Size(static_cast<float>(width), static_cast<float>(height));
    if (!decodePixels) {
        return picture;
    }
    SurfacePointer loaded(IMG_Load(fullPath.c_str()));
    if (loaded) {
        picture.surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    // Covers both a failed load and a failed conversion to RGBA32.
    if (!picture.surface) {
        picture.error = "pixels could not be decoded";
    }
    return picture;
}

Texture* TextureCache::cachePicture(const std::string& name, Picture picture) {
    Texture* texture = nullptr;
    if (picture.absent) {
        Placeholder::reportMissing("picture", name);
        texture = Texture::createPlaceholder(name);
    } else if (!picture.error.empty()) {
        logOnce("unreadable picture:" + name, "picture '%s' is unreadable (%s), drawing a placeholder",
                name.c_str(), picture.error.c_str());
        texture = Texture::createPlaceholder(name);
    } else if (picture.surface) {
        // release passes the surface to the texture, whose destructor frees it; the size now comes
        // from the surface, not the header.
        texture = Texture::createWithSurface(name, picture.surface.release());
    } else {
        texture = Texture::createWithSize(name, picture.size);
    }
    // The map's reference is what keeps the autoreleased texture beyond the pool.
    textures_[name] = texture;
    return texture;
}

}  // namespace engine

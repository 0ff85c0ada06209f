/*
 * Exercises the texture cache through its two ways in: addImage, which returns a texture at once,
 * and addImageAsync, which hands it to a callback later. A bad picture gives a placeholder texture
 * in the first case and null in the second. The async tests run the Director or a held loader by
 * hand and note each result in a Completion filled by recordInto. The decode switch and the loader
 * outlast a test, so a test that changes one sets it back.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/base/Log.h"
#include "engine/headless/HeldImageLoader.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Director.h"

namespace engine {
namespace {

using TextureTest = SpriteTest;

// A second addImage with the same name must return the same pointer. Decoding is off here, so the
// size is known while getSurface() stays null. After removal the name is read into a new texture
// with another id.
TEST_F(TextureTest, ReadsPngSizeAndCachesByName) {
    TextureCache& cache = TextureCache::getInstance();
    Texture* texture = cache.addImage("hero.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(64, 32));
    EXPECT_FALSE(texture->isPlaceholder());
    EXPECT_EQ(texture->getSurface(), nullptr);
    EXPECT_EQ(cache.addImage("hero.png"), texture);
    EXPECT_EQ(cache.textureForKey("hero.png"), texture);

    cache.removeTextureForKey("hero.png");
    EXPECT_EQ(cache.textureForKey("hero.png"), nullptr);
    EXPECT_NE(cache.addImage("hero.png")->getId(), texture->getId());
}

TEST_F(TextureTest, AliasingIsPerTexture) {
    Texture* hero = TextureCache::getInstance().addImage("hero.png");
    Texture* other = Texture::createWithSize("other.png", Size(8, 8));
    hero->setAliasTexParameters();
    EXPECT_TRUE(hero->isAliased());
    EXPECT_FALSE(other->isAliased());
    hero->setAntiAliasTexParameters();
    EXPECT_FALSE(hero->isAliased());
}

// Removal forces a second attempt at each bad name, yet the name may be logged just once, so the
// record of reported names outlasts the cache entry. The path with ".." leads back to a picture
// that loads under its plain name, and is still refused.
TEST_F(TextureTest, UnusablePicturesGetThePlaceholderSizeAndLogOnce) {
    for (const char* name : {"absent.png", "broken.png", "../sprite/hero.png", "hero.plist"}) {
        SCOPED_TRACE(name);
        LogCapture capture;
        Texture* texture = TextureCache::getInstance().addImage(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isPlaceholder());
        EXPECT_EQ(texture->getContentSizeInPixels(), Texture::kPlaceholderSize);
        TextureCache::getInstance().removeTextureForKey(name);
        TextureCache::getInstance().addImage(name);
        EXPECT_EQ(capture.count(name), 1);
    }
}

TEST_F(TextureTest, DecodesRgbaPixelsWhenSwitchedOn) {
    TextureCache::setDecodePixels(true);
    Texture* texture = TextureCache::getInstance().addImage("hero.png");
    // Switched off before the first assertion, because a failed ASSERT returns from the test and
    // would leave decoding on for later tests.
    TextureCache::setDecodePixels(false);
    SDL_Surface* surface = texture->getSurface();
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(surface->w, 64);
    EXPECT_EQ(surface->h, 32);
    // Pixel (1,1) lies inside the top-left cell, drawn opaque red.
    const auto* pixel = static_cast<const Uint8*>(surface->pixels) + surface->pitch + 4;
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform. The offset is one
    // row (pitch) plus one 4-byte pixel.
    EXPECT_EQ(std::vector<int>(pixel, pixel + 4), (std::vector<int>{220, 60, 60, 255}));
}

struct Completion {
    bool called = false;
    Texture* texture = nullptr;
    unsigned frame = 0;
};

// The callback keeps a reference, so the Completion must outlive the request.
TextureCache::AsyncCallback recordInto(Completion& completion) {
    return [&completion](Texture* texture) {
        completion.called = true;
        completion.texture = texture;
        completion.frame = Director::getInstance().getFrameCount();
    };
}

// Requests are served in order, one a frame: hero in frame 1, absent in 2, the repeated hero in 3.
// The repeat keeps its own place in the queue and then gets the cached texture. The fourth frame
// finds nothing to do.
TEST_F(TextureTest, AsyncLoadsCompleteInsideTheFrameLoopOnePerFrame) {
    Completion hero;
    Completion absent;
    Completion again;
    TextureCache::getInstance().addImageAsync("hero.png", recordInto(hero));
    TextureCache::getInstance().addImageAsync("absent_async.png", recordInto(absent));
    TextureCache::getInstance().addImageAsync("hero.png", recordInto(again));
    EXPECT_FALSE(hero.called);
    EXPECT_EQ(TextureCache::getInstance().getPendingAsyncCount(), 3u);

    for (int frame = 0; frame < 4; ++frame) {
        Director::getInstance().mainLoop(1.0f / 30.0f);
    }
    ASSERT_TRUE(hero.called);
    EXPECT_EQ(hero.frame, 1u);
    ASSERT_NE(hero.texture, nullptr);
    EXPECT_EQ(hero.texture->getContentSizeInPixels(), Size(64, 32));
    EXPECT_EQ(TextureCache::getInstance().textureForKey("hero.png"), hero.texture);

    ASSERT_TRUE(absent.called);
    EXPECT_EQ(absent.frame, 2u);
    EXPECT_EQ(absent.texture, nullptr);

    ASSERT_TRUE(again.called);
    EXPECT_EQ(again.frame, 3u);
    EXPECT_EQ(again.texture, hero.texture);
    EXPECT_EQ(TextureCache::getInstance().getPendingAsyncCount(), 0u);
}

// A request made inside a callback is not served in the same frame: broken.png ends in frame 1,
// hero.png in frame 2.
TEST_F(TextureTest, AsyncCallbackMayQueueTheNextLoad) {
    Completion second;
    Completion first;
    TextureCache::getInstance().addImageAsync("broken.png", [&](Texture* texture) {
        recordInto(first)(texture);
        TextureCache::getInstance().addImageAsync("hero.png", recordInto(second));
    });
    for (int frame = 0; frame < 3; ++frame) {
        Director::getInstance().mainLoop(1.0f / 30.0f);
    }
    EXPECT_EQ(first.frame, 1u);
    EXPECT_EQ(first.texture, nullptr);
    EXPECT_EQ(second.frame, 2u);
    EXPECT_NE(second.texture, nullptr);
}

TEST_F(TextureTest, AHeldLoaderCompletesOnlyWhenTheTestLetsARequestGo) {
    HeldImageLoader held;
    TextureCache::getInstance().setAsyncLoader(&held);
    Completion hero;
    Completion failed;
    Completion absent;
    Completion queued;
    // Queued from inside the first completion, so the new request lands behind absent_held.png.
    TextureCache::getInstance().addImageAsync("hero.png", [&](Texture* texture) {
        recordInto(hero)(texture);
        TextureCache::getInstance().addImageAsync("hero.png", recordInto(queued));
    });
    TextureCache::getInstance().addImageAsync("hero.png", recordInto(failed));
    TextureCache::getInstance().addImageAsync("absent_held.png", recordInto(absent));
    Director::getInstance().mainLoop(1.0f / 30.0f);
    EXPECT_FALSE(hero.called) << "frames go by while a request is held";
    EXPECT_EQ(held.pendingNames(), (std::vector<std::string>{"hero.png", "hero.png", "absent_held.png"}));
    EXPECT_EQ(TextureCache::getInstance().getPendingAsyncCount(), 3u);

    ASSERT_TRUE(held.releaseNext());
    // No frame runs between the release and this check: the completion is called from within
    // releaseNext().
    ASSERT_NE(hero.texture, nullptr);
    EXPECT_EQ(hero.texture->getContentSizeInPixels(), Size(64, 32));
    // Fails the second request for hero.png although the first has just loaded it; the callback
    // gets null, not the cached texture.
    ASSERT_TRUE(held.failNext());
    EXPECT_TRUE(failed.called);
    EXPECT_EQ(failed.texture, nullptr);
    EXPECT_EQ(held.releaseAll(), 2) << "the missing picture, then the request made by a completion";
    EXPECT_TRUE(absent.called);
    EXPECT_EQ(absent.texture, nullptr);
    EXPECT_EQ(queued.texture, hero.texture);
    EXPECT_FALSE(held.releaseNext());
    TextureCache::getInstance().setAsyncLoader(nullptr);
}

}  // namespace
}  // namespace engine

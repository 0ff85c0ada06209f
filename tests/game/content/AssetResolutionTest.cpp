/*
 * Looks up every asset name of the manifest through the engine's own caches and loaders, so that a
 * missing or misnamed file fails here and not in play. The suite loads the sheets once, and the
 * tests share the caches that this fills. Besides checking each result, three of the tests capture
 * the log and require it to stay empty, which catches problems that still return a usable object.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ContentTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Animation.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "svn/core/GameArtPool.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLAnimationSet.h"

namespace {

// Every name of the manifest, looked up the way the game looks it up, in the build's resource folder.
class AssetResolution : public ::testing::Test {
protected:
    // Runs once for the suite. The resource root has to come first, because the art pool and the
    // two title sheets are found through it. Those two are loaded on top of what the pool brings
    // in.
    static void SetUpTestSuite() {
        engine::FileUtils::getInstance().setResourceRoot(VTL_BUILD_RESOURCES_DIR);
        initializeGameArtPool();
        for (const char* titleSheet : {"title-screen-buttons.plist", "intro-1.plist"}) {
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(titleSheet);
        }
    }
};

TEST_F(AssetResolution, EveryFrameIsInTheCacheAfterTheSheetsLoad) {
    for (const std::string& name : contenttest::manifest().frameNames()) {
        EXPECT_NE(engine::SpriteFrameCache::getInstance().spriteFrameByName(name), nullptr) << name;
    }
}

TEST_F(AssetResolution, EveryAnimationSetHoldsEveryAnimationWithItsFrames) {
    // Has to exist before the first lookup, or messages from earlier loads would be missed.
    engine::LogCapture capture;
    for (const assets::SheetSpec& sheet : contenttest::manifest().sheets()) {
        for (const assets::FamilySpec& family : sheet.families) {
            // A family may serve several prefixes, and each prefix yields its own animation set
            // from the same animation file.
            for (const std::string& prefix : family.prefixes) {
                SCOPED_TRACE(family.animationFile + " under " + prefix);
                VTLAnimationSet* set = VTLAnimationLoader::animationSetWithName(prefix, family.animationFile);
                ASSERT_NE(set, nullptr);
                for (const assets::AnimationLayout& animation : family.layout()) {
                    engine::Animation* played = set->getAnimation(animation.name);
                    ASSERT_NE(played, nullptr) << animation.name;
                    // A frame dropped while loading leaves a playable but shorter animation, which
                    // the null check alone would let through.
                    EXPECT_EQ(played->getFrames().size(), animation.frames.size()) << animation.name;
                    // No action may outlast the turn watchdog.
                    EXPECT_LT(played->getDuration(), 3.0f) << animation.name;
                }
                // Actors need this animation whether or not their layout lists it.
                if (family.isActor()) {
                    EXPECT_NE(set->getAnimation("idle-down"), nullptr);
                }
            }
        }
    }
    // The text after << is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

TEST_F(AssetResolution, EveryPictureLoadsAsARealTexture) {
    engine::LogCapture capture;
    for (const assets::RecipeSpec& picture : contenttest::manifest().pictures()) {
        engine::Texture* texture = engine::TextureCache::getInstance().addImage(picture.name);
        ASSERT_NE(texture, nullptr) << picture.name;
        // A texture that is not null may still be a placeholder, so both checks are needed.
        EXPECT_FALSE(texture->isPlaceholder()) << picture.name;
    }
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

TEST_F(AssetResolution, EverySoundTrackAndFontIsFoundByItsName) {
    engine::RecordingAudioDevice device;
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // The engine is a singleton and keeps a pointer to this local device. It must be reset to null
    // before the function returns, or it would point to a destroyed object.
    audio.setDevice(&device);
    engine::LogCapture capture;
    for (const assets::RecipeSpec& sound : contenttest::manifest().sounds()) {
        // Zero is the result that counts as not played.
        EXPECT_NE(audio.playEffect(sound.name), 0u) << sound.name;
    }
    for (const assets::RecipeSpec& track : contenttest::manifest().music()) {
        audio.playBackgroundMusic(track.name, true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying()) << track.name;
    }
    for (const assets::FontSpec& font : contenttest::manifest().fonts()) {
        // Fonts are only located, not loaded.
        EXPECT_FALSE(engine::FileUtils::getInstance().findFilename(font.name).empty()) << font.name;
    }
    audio.setDevice(nullptr);
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
}

}  // namespace

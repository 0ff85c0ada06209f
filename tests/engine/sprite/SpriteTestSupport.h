#pragma once

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "engine/time/Director.h"

namespace engine {

// Every test starts from empty caches with the resource root on the sprite fixtures,
// and leaves nothing running or pooled behind.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/sprite");
        resetCaches();
    }

    void TearDown() override {
        Director::getInstance().end();
        resetCaches();
        AutoreleasePool::getInstance().drain();
    }

    static void resetCaches() {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
    }
};

}  // namespace engine

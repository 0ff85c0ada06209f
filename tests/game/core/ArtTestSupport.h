#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"

// Puts the frames "coin_01.png" to "coin_10.png" and "coin_100.png" in the sprite-frame cache and looks
// files up in the anim fixtures. The cache is process-wide and sets change its frames' offsets, so tests
// compare offsets before and after rather than with fixed values.
class ArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = engine::FileUtils::getInstance().getResourceRoot();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/anim/root");
        texture_ = engine::Texture::createWithSize("coin-test.png", {128.0f, 16.0f});
        for (int number = 1; number <= 10; ++number) {
            addFrame(coinFrameName(number));
        }
        addFrame("coin_100.png");
    }

    void TearDown() override {
        engine::FileUtils::getInstance().setResourceRoot(previousRoot_);
        engine::AutoreleasePool::getInstance().drain();
    }

    static std::string coinFrameName(int number) {
        return std::string("coin_") + (number <= 9 ? "0" : "") + std::to_string(number) + ".png";
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().spriteFrameByName(name);
    }

    static engine::Vec2 offsetOf(const std::string& name) { return frame(name)->getOffsetInPixels(); }

private:
    void addFrame(const std::string& name) {
        if (frame(name) == nullptr) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture_, engine::Rect(0.0f, 0.0f, 8.0f, 8.0f)), name);
        }
    }

    std::string previousRoot_;
    engine::RefPtr<engine::Texture> texture_;
};

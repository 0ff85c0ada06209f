/*
 * Drives a MultiplayerCoin through its flip and unflip animations and reads the sprite's current
 * frame name at chosen times. SetUp puts named frames into the shared sprite cache before a coin
 * is created; toggle(false) then starts the flip and toggle(true) the way back. Further tests take
 * away the player class or the animation data and check that the coin keeps its frame.
 */
#include <cstdlib>
#include <string>

#include "InterfaceTest.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/interface/MultiplayerCoin.h"

namespace {

// The fixture set: "flip-wizard" shows coin_05 to coin_08 and "unflip-wizard" coin_08 to coin_05, each
// frame for 0.1 s.
class MultiplayerCoinTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        engine::Texture* sheet =
            engine::Texture::createWithSize("multiplayer-coins.png", engine::Size(400, 40));
        // Ten frames of 40 pixels fill the 400 pixel sheet: frame 6 starts at x = 200 and is named
        // "coin_06.png". The zero is dropped at 10, giving "coin_10.png".
        for (int frame = 1; frame <= 10; ++frame) {
            const std::string name = (frame < 10 ? "coin_0" : "coin_") + std::to_string(frame) + ".png";
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(sheet,
                                            engine::Rect(40.0f * static_cast<float>(frame - 1), 0, 40, 40)),
                name);
        }
    }

    static std::string frameName(const MultiplayerCoin* coin) {
        return coin->getSprite()->getDisplayFrame()->getName();
    }
};

TEST_F(MultiplayerCoinTest, FlipsOnceAndFlipsBackOnceEachStoppingTheOther) {
    MultiplayerCoin* coin = MultiplayerCoin::create(PlayerClassWizard);
    scene()->addChild(coin);
    EXPECT_EQ(frameName(coin), "coin_05.png");
    EXPECT_EQ(coin->getSprite()->getZOrder(), 1);

    // At 0.25 s the flip is in its third frame: 05 until 0.1, 06 until 0.2, then 07.
    coin->toggle(false);
    advanceTo(0.25f);
    EXPECT_EQ(frameName(coin), "coin_07.png");
    // The unflip starts at 0.25 s from coin_08, so 0.25 s later it too is in its third frame, 06.
    // One running action proves that the flip was stopped and not left to run beside it.
    coin->toggle(true);
    EXPECT_EQ(coin->getSprite()->numberOfRunningActions(), 1u);
    advanceTo(0.5f);
    EXPECT_EQ(frameName(coin), "coin_06.png");
    advanceTo(2.0f);
    EXPECT_EQ(frameName(coin), "coin_05.png");
    EXPECT_EQ(coin->getSprite()->numberOfRunningActions(), 0u);

    coin->toggle(false);
    advanceTo(4.0f);
    EXPECT_EQ(frameName(coin), "coin_08.png");
    EXPECT_EQ(coin->getSprite()->numberOfRunningActions(), 0u);
}

TEST_F(MultiplayerCoinTest, WithoutAClassTheCoinOnlyStops) {
    MultiplayerCoin* coin = MultiplayerCoin::create(PlayerClassWizard);
    scene()->addChild(coin);
    // The flip is stopped in its second frame, 0.15 s in. Later toggles find no animation to
    // start, so coin_06 must still show at 1 s.
    coin->toggle(false);
    advanceTo(0.15f);
    for (PlayerClass playerClass : {NoPlayerClass, static_cast<PlayerClass>(7)}) {
        coin->setPlayerClass(playerClass);
        EXPECT_EQ(coin->getFlipAnimation(), nullptr);
        EXPECT_EQ(coin->getUnflipAnimation(), nullptr);
        coin->toggle(true);
        EXPECT_EQ(coin->getSprite()->numberOfRunningActions(), 0u);
    }
    advanceTo(1.0f);
    EXPECT_EQ(frameName(coin), "coin_06.png");
}

// The loader keeps every set it has read for the life of the process, so the missing file is read in
// a process of its own.
TEST_F(MultiplayerCoinTest, WithoutTheAnimationFileToggleChangesNothing) {
    // In this style the child process starts the test program afresh and runs just this test, so
    // it inherits no animation set that earlier tests loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code: 0 if there is no animation, no running action and
    // the first frame still shows. The scene is ended and the pool drained before it exits.
    EXPECT_EXIT(
        {
            engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/label");
            MultiplayerCoin* coin = MultiplayerCoin::create(PlayerClassWizard);
            scene()->addChild(coin);
            coin->toggle(false);
            coin->toggle(true);
            advanceTo(1.0f);
            const bool unchanged = coin->getFlipAnimation() == nullptr &&
                                   coin->getSprite()->numberOfRunningActions() == 0 &&
                                   frameName(coin) == "coin_05.png";
            director().end();
            engine::AutoreleasePool::getInstance().drain();
            std::exit(unchanged ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

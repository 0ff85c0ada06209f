/*
 * Checks how an actor looks on screen: which animation its sprite plays, when the health bar is
 * drawn and how wide, and where buff icons sit. The fixture builds four sprite frames and a
 * running scene, then adds an actor with 40 health to it. Poses are moved on through the
 * director's main loop, while the health bar is timed by calling the actor's update() directly.
 * What gets drawn is read back from a recording renderer rather than from pixels. The animation
 * switch is a global setting, so set-up and tear-down both put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "engine/headless/RecordingRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/meta/GameSettings.h"

namespace {

// A rat whose frames are 32 x 48 points, in a running scene, with the fixture animation set.
class ActorPresentationTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        initItemDict();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/actors");
        engine::Texture* texture = engine::Texture::createWithSize("ratfixture.png", engine::Size(128, 48));
        for (int frame = 1; frame <= 4; ++frame) {
            // Frames lie side by side in the 128 point wide sheet: frame 1 starts at x 0 and frame
            // 4 at 32 * 3 = 96, ending exactly at 128. The names run from ratfixture_01.png to
            // ratfixture_04.png.
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(32.0f * (frame - 1), 0, 32, 48)),
                "ratfixture_0" + std::to_string(frame) + ".png");
        }
        director().runWithScene(engine::Scene::create());
        director().mainLoop(0.0f);
        actor_ = TestActor::create();
        actor_->setMaxHealth(40);
        actor_->setHealth(40);
        actor_->setSprite("ratfixture", "ratfixture", "ratfixture");
        director().getRunningScene()->addChild(actor_.get());
        getGameSettings()->noAnimationToggled = false;
    }

    void TearDown() override {
        getGameSettings()->noAnimationToggled = false;
        // A running pose holds its actor until it ends or the actor is cleaned up.
        actor_->removeFromParentAndCleanup(true);
        // The fixture's reference is dropped before the last frame runs and the director ends, so
        // the actor does not outlive the scene through this pointer.
        actor_ = nullptr;
        director().mainLoop(0.0f);
        director().end();
        WorldTest::TearDown();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }

    void advance(float seconds) {
        // Time passes in steps of 0.05, so advance(0.4f) runs eight frames. The small tolerance
        // keeps rounding in the running sum from adding a ninth.
        for (float passed = 0.0f; passed < seconds - 1e-4f; passed += 0.05f) {
            director().mainLoop(0.05f);
        }
    }

    // The x extent of the bar's vertices in the given colour (red channel), in node points.
    float widthOfColour(std::uint8_t red) {
        engine::RecordingRenderer renderer;
        actor_->draw(renderer, engine::AffineTransform::identity());
        // The limits start crossed over, so a drawing with no matching vertex ends with hi below
        // lo and gives a width of 0.
        float lo = 1e9f;
        float hi = -1e9f;
        for (const auto& call : renderer.calls()) {
            for (const engine::Vertex& vertex : renderer.vertices(call)) {
                if (vertex.color.r == red && vertex.color.g != 0) {
                    lo = std::min(lo, vertex.position.x);
                    hi = std::max(hi, vertex.position.x);
                }
            }
        }
        return hi > lo ? hi - lo : 0.0f;
    }

    // A new actor with its sprite set gives false here, so a recorded call stands for the bar and
    // not for the sprite.
    bool barDrawn() {
        engine::RecordingRenderer renderer;
        actor_->draw(renderer, engine::AffineTransform::identity());
        return renderer.size() > 0;
    }

    engine::RefPtr<TestActor> actor_;
};

// Only the right-hand animation is played for a left-hand name, with the sprite flipped. The pose
// lasts 0.3 seconds, so advancing 0.4 gets past its end, where the flip must be undone too.
TEST_F(ActorPresentationTest, LeftAnimationsPlayTheRightOneMirroredAndIdleAfter) {
    const float duration = actor_->playAnimation("cast-left", false);
    EXPECT_FLOAT_EQ(duration, 0.3f);
    EXPECT_EQ(actor_->getCurrentAnimationName(), "cast-right");
    EXPECT_TRUE(actor_->getSprite()->isFlipX());
    advance(0.4f);
    EXPECT_EQ(actor_->getCurrentAnimationName(), "idle-down");
    EXPECT_FALSE(actor_->getSprite()->isFlipX());
}

TEST_F(ActorPresentationTest, ANewAnimationStopsTheOldOne) {
    actor_->playAnimation("cast-right", false);
    actor_->playAnimation("dead-down", false);
    // One running action means the first pose was stopped, not left to change frames alongside the
    // second.
    EXPECT_EQ(actor_->getSprite()->numberOfRunningActions(), 1u);
    EXPECT_EQ(actor_->getCurrentAnimationName(), "dead-down");
}

// A missing animation returns a duration of 0 and replaces the running cast with the idle pose.
// The second request must fail the same way without adding another log line.
TEST_F(ActorPresentationTest, AMissingAnimationLogsOnceAndIdles) {
    engine::LogCapture log;
    actor_->playAnimation("cast-right", true);
    EXPECT_EQ(actor_->playAnimation("dance-right", false), 0.0f);
    EXPECT_EQ(actor_->playAnimation("dance-right", false), 0.0f);
    EXPECT_EQ(log.count("dance-right"), 1);
    EXPECT_EQ(actor_->getCurrentAnimationName(), "idle-down");
}

TEST_F(ActorPresentationTest, TheHealthBarShowsASecondAndFadesInItsLastHalf) {
    EXPECT_FALSE(barDrawn());
    actor_->setHealth(10, true);
    // The updates add up to 0.4, 0.75 and 1.05 seconds: fully opaque in the first half, partly
    // faded in the second, and gone once the second is over.
    actor_->update(0.4f);
    engine::RecordingRenderer renderer;
    actor_->draw(renderer, engine::AffineTransform::identity());
    ASSERT_GT(renderer.size(), 0u);
    EXPECT_EQ(renderer.vertices(renderer.calls()[0])[0].color.a, 255);
    actor_->update(0.35f);
    renderer.clear();
    actor_->draw(renderer, engine::AffineTransform::identity());
    ASSERT_GT(renderer.size(), 0u);
    EXPECT_LT(renderer.vertices(renderer.calls()[0])[0].color.a, 255);
    actor_->update(0.3f);
    EXPECT_FALSE(barDrawn());
    EXPECT_EQ(actor_->getHealthBarTimer(), 0.0f);
}

TEST_F(ActorPresentationTest, TheGreenPartFollowsHealth) {
    struct Case {
        float health;
        float green;
    };
    for (const Case& bar : {Case{40, 20}, Case{10, 5}}) {
        actor_->setHealth(bar.health);
        // Passing true is what shows the bar, so health is moved by half a point with it and then
        // set back to the exact value. With a maximum of 40, the green part is 20 points wide at
        // full health and 20 * 10 / 40 = 5 at 10 health.
        actor_->setHealth(bar.health == 40 ? 39.5f : 10.5f, true);
        actor_->setHealth(bar.health);
        EXPECT_FLOAT_EQ(widthOfColour(32), bar.green) << bar.health;
    }
    actor_->setHealth(0, true);
    EXPECT_FALSE(barDrawn());
}

TEST_F(ActorPresentationTest, BlockWithAnimationsOffOnlyTurns) {
    actor_->idle();
    // With animations off, the turn to the left still happens but the idle pose stays. Once they
    // are on again, the same call plays the block pose under its right-hand name.
    getGameSettings()->noAnimationToggled = true;
    actor_->blockToDirection(DirectionLeft);
    EXPECT_EQ(actor_->getDirection(), DirectionLeft);
    EXPECT_EQ(actor_->getCurrentAnimationName(), "idle-down");
    getGameSettings()->noAnimationToggled = false;
    actor_->blockToDirection(DirectionLeft);
    EXPECT_EQ(actor_->getCurrentAnimationName(), "block-right");
}

TEST_F(ActorPresentationTest, DeathEffectsPlayOnceAndFacingNoneDiesDown) {
    actor_->setDirection(DirectionNone);
    actor_->setHealth(0);
    ASSERT_NE(actor_->getShadowSprite(), nullptr);
    actor_->playDeathEffects();
    EXPECT_EQ(actor_->getCurrentAnimationName(), "dead-down");
    EXPECT_EQ(actor_->getSprite()->getChildrenCount(), 0u);
    // Turning right before the second call would select another pose if the effects ran again, so
    // an unchanged "dead-down" shows that they did not.
    actor_->setDirection(DirectionRight);
    actor_->playDeathEffects();
    EXPECT_EQ(actor_->getCurrentAnimationName(), "dead-down");
}

TEST_F(ActorPresentationTest, IconsSitInARowAboveTheSpriteAndShowOnce) {
    std::vector<engine::Sprite*> icons;
    engine::Texture* texture = engine::Texture::createWithSize("icon.png", engine::Size(16, 16));
    for (int i = 0; i < 3; ++i) {
        icons.push_back(engine::Sprite::createWithTexture(texture));
        actor_->addBuffIcon(icons.back());
    }
    // Adding an icon that is already shown must not make a fourth entry.
    actor_->addBuffIcon(icons[0]);
    ASSERT_EQ(actor_->getBuffIcons()->count(), 3u);
    // Icons are 16 points wide and stand edge to edge, so the centres are -8, -8 + 16 = 8 and 8 +
    // 16 = 24.
    const float xs[] = {-8, 8, 24};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(icons[i]->getPosition(), engine::Vec2(xs[i], -4)) << i;
    }
    actor_->removeBuffIcon(icons[1]);
    // Removing the middle icon closes the gap: the third one moves from 24 to 8.
    EXPECT_EQ(icons[2]->getPosition(), engine::Vec2(8, -4));
    EXPECT_EQ(icons[1]->getParent(), nullptr);
}

}  // namespace

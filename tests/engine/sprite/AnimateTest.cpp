/*
 * Plays three-frame animations on a sprite in a running scene and compares the frames shown with
 * strings such as 001112222. The fixture loads the sheet, starts a scene and adds the sprite; play
 * then runs an action and turns the Director's main loop in steps of 1/30 s, noting the displayed
 * frame after each. Other tests cover the length of an animation, restoring the earlier picture
 * and targets that aren't sprites.
 */
#include <string>
#include <vector>

#include "SpriteTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/actions/ReverseTime.h"
#include "engine/base/Log.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/time/Director.h"

namespace engine {
namespace {

constexpr float kFrameTime = 1.0f / 30.0f;

SpriteFrame* frameNamed(const std::string& name) {
    return SpriteFrameCache::getInstance().spriteFrameByName(name);
}

class AnimateTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("hero.plist"));
        RefPtr<Scene> scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        Director::getInstance().mainLoop(kFrameTime);
        sprite_ = Sprite::createWithSpriteFrameName("hero_trim.png");
        scene->addChild(sprite_);
    }

    Animation* idle(float delayPerUnit, unsigned loops = 1) {
        return Animation::createWithSpriteFrames(
            {frameNamed("hero_idle_0.png"), frameNamed("hero_idle_1.png"), frameNamed("hero_idle_2.png")},
            delayPerUnit, loops);
    }

    // The frame shown after each of `steps` frames at 1/30 s, by its last digit.
    std::string play(FiniteTimeAction* action, int steps) {
        sprite_->runAction(action);
        std::string shown;
        for (int step = 0; step < steps; ++step) {
            Director::getInstance().mainLoop(kFrameTime);
            const std::string& name = sprite_->getDisplayName();
            // The digit sits just before the four characters of ".png": hero_idle_1.png has 15
            // characters, so index 10 gives '1'. The trimmed picture has no digit and is noted as
            // t.
            shown += name == "hero_trim.png" ? 't' : name[name.size() - 5];
        }
        return shown;
    }

    RefPtr<Sprite> sprite_;
};

TEST(AnimationLength, DurationIsUnitsTimesDelay) {
    Animation* animation = Animation::create();
    EXPECT_EQ(animation->getDuration(), 0.0f);
    Texture* texture = Texture::createWithSize("cells.png", Size(8, 8));
    animation->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, 4, 4)));
    animation->addSpriteFrame(SpriteFrame::create(texture, Rect(4, 0, 4, 4)), 2.0f);
    animation->addSpriteFrame(SpriteFrame::create(texture, Rect(0, 4, 4, 4)), 0.5f);
    animation->setDelayPerUnit(0.2f);
    // The first frame counts one unit by default: (1 + 2 + 0.5) * 0.2 s = 0.7 s a loop, so three
    // loops last 2.1 s.
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 3.5f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.7f);
    EXPECT_EQ(animation->getFrame(2)->delayUnits, 0.5f);
    EXPECT_EQ(animation->getFrame(3), nullptr);

    animation->setLoops(3);
    EXPECT_FLOAT_EQ(Animate::create(animation)->getDuration(), 2.1f);
    AutoreleasePool::getInstance().drain();
}

TEST_F(AnimateTest, ShowsEachFrameAtItsTime) {
    struct Case {
        const char* how;
        RefPtr<FiniteTimeAction> action;
        int steps;
        const char* shown;
    };
    // Reverse time runs back from the end: on step 3 there is 0.2 s left, which still belongs to
    // frame 2, so its string differs from that of the reversed frames. With two loops, step 6
    // starts the second one, and step 12 holds the last frame instead of wrapping to 0.
    const Case cases[] = {
        // 0.1 s a frame: frame 1 is due on step 3, frame 2 on step 6.
        {"forward", Animate::create(idle(0.1f)), 9, "001112222"},
        {"reverse time", ReverseTime::create(Animate::create(idle(0.1f))), 9, "222111000"},
        {"reversed frames", Animate::create(idle(0.1f))->reverse(), 9, "221110000"},
        {"two loops", Animate::create(idle(kFrameTime * 2, 2)), 12, "011220011222"},
    };
    for (const Case& sample : cases) {
        SCOPED_TRACE(sample.how);
        // Starting from the trimmed picture keeps a frame left over from the previous case from
        // passing as the first one.
        sprite_->setDisplayFrame(frameNamed("hero_trim.png"));
        EXPECT_EQ(play(sample.action, sample.steps), sample.shown);
        // Fixed steps add up with rounding: the last one may fall a hair short of the end.
        Director::getInstance().mainLoop(kFrameTime);
        EXPECT_EQ(sprite_->numberOfRunningActions(), 0u);
    }
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenAsked) {
    RefPtr<Animation> restoring = idle(0.1f);
    restoring->setRestoreOriginalFrame(true);
    // The ninth step ends the action, and the t there is the picture shown before it started.
    EXPECT_EQ(play(Animate::create(restoring), 9), "00111222t");

    Action* stoppedEarly = sprite_->runAction(Animate::create(restoring));
    // One step of 4/30 s, about 0.13 s, lands in frame 1; stopping there must restore the picture
    // too.
    Director::getInstance().mainLoop(kFrameTime * 4);
    EXPECT_EQ(sprite_->getDisplayName(), "hero_idle_1.png");
    sprite_->stopAction(stoppedEarly);
    EXPECT_EQ(sprite_->getDisplayName(), "hero_trim.png");

    EXPECT_EQ(play(Animate::create(idle(0.1f)), 9), "001112222");
}

TEST_F(AnimateTest, RefusesTargetsThatAreNotSprites) {
    Node* node = Node::create();
    sprite_->addChild(node);
    LogCapture capture;
    node->runAction(Animate::create(idle(0.1f)));
    // Ten steps outlast the 0.3 s animation, so a message repeated per step would push the count
    // above 1.
    for (int step = 0; step < 10; ++step) {
        Director::getInstance().mainLoop(kFrameTime);
    }
    EXPECT_EQ(capture.count("function:startWithTarget"), 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace engine

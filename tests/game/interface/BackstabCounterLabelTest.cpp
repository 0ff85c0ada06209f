/*
 * Checks the label that shows an actor's backstab count as a small number picture. The fixture
 * registers three number frames with the shared sprite frame cache and makes one WatchedActor.
 * Each test sets the count on that actor, lets time pass, and then reads the label's visibility,
 * opacity and picture name, because the label picks up a new count on a timer and not at the
 * moment it is set.
 */
#include <string>

#include "InterfaceTest.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/interface/BackstabCounterLabel.h"

namespace {

class BackstabCounterLabelTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        engine::Texture* sheet =
            engine::Texture::createWithSize("skelly-vengeance-numbericons.png", engine::Size(48, 16));
        // Each frame is a 16 by 16 cell of the 48 point wide sheet, so number 2 starts at x = 16.
        for (int number = 1; number <= 3; ++number) {
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(sheet,
                                            engine::Rect(16.0f * static_cast<float>(number - 1), 0, 16, 16)),
                "skelly-vengeance-numbericons_0" + std::to_string(number) + ".png");
        }
        actor_ = WatchedActor::create();
    }

    engine::RefPtr<WatchedActor> actor_;
};

TEST_F(BackstabCounterLabelTest, ShowsTheCountEveryFourTenthsOfASecond) {
    BackstabCounterLabel* label = BackstabCounterLabel::create(actor_.get());
    EXPECT_EQ(label->getNumberSprite()->getOpacity(), 0);
    EXPECT_EQ(label->getNumberSprite()->getAnchorPoint(), engine::Vec2(0, 0.5f));
    scene()->addChild(label);
    struct Step {
        int count;
        bool visible;
        std::string frame;
    };
    // The steps share one label, so order matters. The first 0 leaves the sheet's own picture in
    // place, 7 shows the frame for 3, and the last 0 hides the label without changing its picture.
    const Step steps[] = {
        {0, false, "skelly-vengeance-numbericons.png"},   {1, true, "skelly-vengeance-numbericons_01.png"},
        {2, true, "skelly-vengeance-numbericons_02.png"}, {3, true, "skelly-vengeance-numbericons_03.png"},
        {7, true, "skelly-vengeance-numbericons_03.png"}, {0, false, "skelly-vengeance-numbericons_03.png"},
    };
    for (const Step& step : steps) {
        actor_->setBackstabCounter(step.count);
        frame(0.4f);
        EXPECT_EQ(label->isVisible(), step.visible) << step.count;
        EXPECT_EQ(label->getNumberSprite()->getDisplayName(), step.frame) << step.count;
        if (step.visible) {
            EXPECT_EQ(label->getNumberSprite()->getOpacity(), 255);
        }
    }
}

TEST_F(BackstabCounterLabelTest, KeepsWhatItShowsOnceTheActorIsGone) {
    BackstabCounterLabel* label = BackstabCounterLabel::create(actor_.get());
    scene()->addChild(label);
    actor_->setBackstabCounter(2);
    // 0.3 seconds falls short of the 0.4 second period, so the count of 2 is not yet shown. The
    // next 0.1 completes it.
    frame(0.3f);
    EXPECT_EQ(label->getNumberSprite()->getOpacity(), 0);
    frame(0.1f);
    ASSERT_EQ(label->getNumberSprite()->getDisplayName(), "skelly-vengeance-numbericons_02.png");
    // Dropping this reference and draining the pool lets go of the actor while the label stays in
    // the scene and keeps being updated.
    actor_ = nullptr;
    engine::AutoreleasePool::getInstance().drain();
    advanceTo(2.0f);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getNumberSprite()->getDisplayName(), "skelly-vengeance-numbericons_02.png");
}

}  // namespace

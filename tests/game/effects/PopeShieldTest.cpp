/*
 * Checks how a shield turns an armour level into a picture, a visibility and a pair of opacities,
 * and how it behaves over time. Level checks need just the object, while the flicker, the pulse
 * and the hum need the shield in the running scene, where frames() moves time on. Taking it off
 * the scene must stop both the flicker and the sound.
 */
#include <gtest/gtest.h>

#include <string>

#include "BossTestSupport.h"
#include "svn/effects/PopeShield.h"

namespace {

using namespace boss_test;

// The fixture's reference keeps the shield, and so its sprite, readable after it has been removed
// from the scene.
class PopeShieldTest : public BossArenaTest {
protected:
    PopeShield* shieldInScene() {
        shield = PopeShield::create();
        engine::Director::getInstance().getRunningScene()->addChild(shield.get());
        return shield.get();
    }
    std::string frame() const { return shield->getShieldSprite()->getDisplayName(); }

    engine::RefPtr<PopeShield> shield;
};

TEST_F(PopeShieldTest, ArmourLevelsShowTheirGradeVisibilityAndOpacities) {
    struct Case {
        int level;
        const char* frame;
        bool visible;
        int low;
        int high;
    };
    // The rows sit on both sides of each change. The picture changes above 25, 50 and 75, but
    // visibility starts at 25 and the brighter opacities at 50, so level 50 pairs the 04 picture
    // with 216 and 255.
    const Case cases[] = {
        {0, "Pope_Shield_05.png", false, 153, 204},  {24, "Pope_Shield_05.png", false, 153, 204},
        {25, "Pope_Shield_05.png", true, 153, 204},  {26, "Pope_Shield_04.png", true, 153, 204},
        {49, "Pope_Shield_04.png", true, 153, 204},  {50, "Pope_Shield_04.png", true, 216, 255},
        {51, "Pope_Shield_02.png", true, 216, 255},  {75, "Pope_Shield_02.png", true, 216, 255},
        {76, "Pope_Shield_01.png", true, 216, 255},  {100, "Pope_Shield_01.png", true, 216, 255},
        {101, "Pope_Shield_01.png", true, 216, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        shield = PopeShield::create();
        EXPECT_FALSE(shield->isArmorLevelSet());
        shield->setArmorLevel(c.level);
        // Being set is kept apart from the value, so level 0 counts as set too.
        EXPECT_TRUE(shield->isArmorLevelSet());
        EXPECT_EQ(shield->getFrameName(), c.frame);
        EXPECT_EQ(frame(), c.frame);
        EXPECT_EQ(shield->getShieldSprite()->isVisible(), c.visible);
        EXPECT_EQ(shield->getLowOpacity(), c.low);
        EXPECT_EQ(shield->getHighOpacity(), c.high);
    }
}

TEST_F(PopeShieldTest, TheSameLevelAgainChangesNothing) {
    shield = PopeShield::create();
    shield->setArmorLevel(60);
    // Hiding the sprite by hand leaves a mark: a repeat of 60 must not undo it, while 61 works out
    // the visibility again and shows the sprite.
    shield->getShieldSprite()->setVisible(false);
    shield->setArmorLevel(60);
    EXPECT_FALSE(shield->getShieldSprite()->isVisible());
    shield->setArmorLevel(61);
    EXPECT_TRUE(shield->getShieldSprite()->isVisible());
}

// The picture flips between its two opacities every 0.1 s; a pulse holds its frame for one flicker and
// a second pulse meanwhile does nothing.
TEST_F(PopeShieldTest, TheFlickerAndThePulse) {
    shieldInScene()->setArmorLevel(80);
    engine::Sprite* sprite = shield->getShieldSprite();
    // Starts from the low opacity of level 80, so the first flip must give 255 and the second 216.
    sprite->setOpacity(216);
    frames(0.1);
    EXPECT_EQ(sprite->getOpacity(), 255);
    frames(0.1);
    EXPECT_EQ(sprite->getOpacity(), 216);
    shield->pulse();
    EXPECT_EQ(frame(), "Pope_Shield_02.png");
    EXPECT_FALSE(shield->isPulseReady());
    shield->pulse();
    // The flicker after a pulse makes the shield ready again but leaves the pulse picture up; the
    // one after it brings back the level's own picture.
    frames(0.1);
    EXPECT_EQ(frame(), "Pope_Shield_02.png");
    EXPECT_TRUE(shield->isPulseReady());
    frames(0.1);
    EXPECT_EQ(frame(), "Pope_Shield_01.png");
    // Off the scene the flicker stops.
    shield->removeFromParentAndCleanup(true);
    const std::uint8_t opacity = sprite->getOpacity();
    // Half a second would hold five flips, an odd number, so a flicker still running would end on
    // the other opacity.
    frames(0.5);
    EXPECT_EQ(sprite->getOpacity(), opacity);
}

// Once a second while the last level shown is above 0, the picture hidden or not; never at 0.
TEST_F(PopeShieldTest, TheHumSoundsOnceASecondAboveZero) {
    // Level 10 is below the 25 at which the picture shows, which proves that the hum does not
    // depend on visibility.
    for (int level : {0, 10, 80}) {
        SCOPED_TRACE(level);
        audio.clearCalls();
        shieldInScene()->setArmorLevel(level);
        frames(3.0);
        EXPECT_EQ(timesPlayed("Pope_Hum.wav"), level > 0 ? 3 : 0);
        shield->removeFromParentAndCleanup(true);
        // Two more seconds off the scene must leave the count as it was.
        frames(2.0);
        EXPECT_EQ(timesPlayed("Pope_Hum.wav"), level > 0 ? 3 : 0);
    }
}

}  // namespace

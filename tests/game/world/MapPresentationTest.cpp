/*
 * Runs the level in a live scene and checks what the player sees: the camera, fog and darkness,
 * the rising numbers and icons, the screen fades and the end of delayed steps. Camera tests mostly
 * call updatePosition by hand with a fixed step, while the timed effects are driven by advance,
 * which runs the director in 10 ms frames. NumbersTest adds a rat at a known position and depth,
 * from which the expected places and drawing orders are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LevelTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/core/Delay.h"
#include "svn/interface/MaskNode.h"
#include "svn/world/Fog.h"

namespace {

constexpr float kStep = 1.0f / 30.0f;

// The level, scaled by 2 as the game shows it, in a running scene of the design size.
class MapPresentationTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        director().runWithScene(engine::Scene::create());
        // One pass of no length lets the director take up the new scene, so that getRunningScene
        // returns it on the next line.
        director().mainLoop(0.0f);
        director().getRunningScene()->addChild(map.get());
        map->setScale(2.0f);
    }
    void TearDown() override {
        // The level goes while the director still works, and one more pass runs before the
        // director ends.
        LevelTest::TearDown();
        director().mainLoop(0.0f);
        director().end();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it, a product that falls just under a
        // whole number, as 0.21f * 100 may, would lose its last frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 100.0f + 0.5f); ++frame) {
            director().mainLoop(0.01f);
        }
    }
    // Where a camera aimed at the point comes to rest.
    static engine::Vec2 restingPositionFor(const engine::Vec2& target) {
        // The target has to appear at (640, 360), the middle of the screen, and the level is drawn
        // at scale 2. A target of (420, 420) gives 640 - 840 = -200 and 360 - 840 = -480.
        return engine::Vec2(640.0f - 2.0f * target.x, 360.0f - 2.0f * target.y);
    }
    static float distance(const engine::Vec2& a, const engine::Vec2& b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    }
    Player* playerAt(PlayerClass playerClass, MapPoint cell) {
        Player* player = playerOfClass(playerClass, cell);
        // A further call adds another player and keeps the earlier ones, which the midpoint tests
        // rely on.
        map->setPlayer(player);
        return player;
    }
};

TEST_F(MapPresentationTest, TheCameraSpeedsAtFourHundredSlowsInsideFortyAndLandsBelowThree) {
    playerAt(PlayerClassWizard, MapPoint(10, 10));
    const engine::Vec2 resting = restingPositionFor(VTLMap::centerAtPoint(10, 10));
    const struct {
        float away;
        float moved;
    } cases[] = {{100.0f, 400.0f * kStep}, {20.0f, 200.0f * kStep}, {2.0f, 2.0f}};
    // At 100 away a step covers 400 / 30 = 13.33. At 20 away the speed is halved, 400 * 20 / 40 =
    // 200, and the step is 6.67. At 2 away the camera lands exactly, so the position after the
    // loop can be compared without a tolerance.
    for (const auto& c : cases) {
        map->setPosition(resting + engine::Vec2(c.away, 0.0f));
        map->updatePosition(kStep);
        EXPECT_NEAR(distance(map->getPosition(), resting), c.away - c.moved, 1e-3f) << c.away;
        EXPECT_FLOAT_EQ(map->getPosition().y, resting.y);
    }
    EXPECT_EQ(map->getPosition(), resting);
}

TEST_F(MapPresentationTest, TheCameraAimsAtThePlayersMidpointOrAtTheFocusPoint) {
    playerAt(PlayerClassWizard, MapPoint(10, 10));
    playerAt(PlayerClassBruiser, MapPoint(14, 12));
    // Cells are 40 wide, so the centre of column 10 is 10 * 40 + 20 = 420. The midpoint is (500,
    // 460), which puts the level at (-360, -560).
    const engine::Vec2 midpoint((420.0f + 580.0f) / 2.0f, (420.0f + 500.0f) / 2.0f);
    map->centerOnPlayers();
    EXPECT_EQ(map->getPosition(), restingPositionFor(midpoint));

    EXPECT_TRUE(map->getTrackDefFocusPoint());
    map->setTrackDefFocusPoint(false);
    map->setFocusPoint(engine::Vec2(100.0f, 100.0f));
    const engine::Vec2 start = map->getPosition();
    map->updatePosition(kStep);
    EXPECT_EQ(map->getCameraTarget(), engine::Vec2(100.0f, 100.0f));
    EXPECT_NEAR(distance(map->getPosition(), start), 400.0f * kStep, 1e-3f);
    // 300 steps are ten seconds. The way is about 1076 long, under three seconds at full speed,
    // which leaves ample time for the slow end.
    for (int frame = 0; frame < 300; ++frame) {
        map->updatePosition(kStep);
    }
    EXPECT_EQ(map->getPosition(), restingPositionFor(engine::Vec2(100.0f, 100.0f)));
    map->centerOnPlayers();
    EXPECT_EQ(map->getPosition(), restingPositionFor(midpoint)) << "centring always uses the players";

    // The new focus point is set while the camera still follows the focus, then tracking returns
    // to the players. The point must have no pull left after that.
    map->setFocusPoint(engine::Vec2(300.0f, 100.0f));
    map->setTrackDefFocusPoint(true);
    for (int frame = 0; frame < 300; ++frame) {
        map->updatePosition(kStep);
    }
    EXPECT_EQ(map->getPosition(), restingPositionFor(midpoint));
}

TEST_F(MapPresentationTest, TheFogTrailsTheTargetAndTheDarknessStaysOnThePlayers) {
    playerAt(PlayerClassWizard, MapPoint(10, 10));
    playerAt(PlayerClassScoundrel, MapPoint(12, 10));
    Fog* fog = Fog::create();
    map->addChild(fog, -10000000);
    map->setFog(fog);
    engine::Sprite* darkness = engine::Sprite::create("mask-node.png");
    map->addChild(darkness, 2);
    map->setDarknessOverlay(darkness);
    map->setTrackDefFocusPoint(false);
    map->setFocusPoint(engine::Vec2(900.0f, 900.0f));

    const engine::Vec2 before = map->getPosition();
    map->updatePosition(kStep);
    const engine::Vec2 delta = map->getPosition() - before;
    // Makes sure the camera moved at all; with a delta of zero the fog checks would pass even if
    // the fog did not trail.
    EXPECT_GT(distance(delta, engine::Vec2()), 1.0f);
    // The fog sits at the target less the level's movement in this step, so a delta of -8 puts it
    // at 908. The darkness ignores the focus point and stays midway between the players at 420 and
    // 500.
    EXPECT_NEAR(fog->getPositionX(), 900.0f - delta.x, 1e-3f);
    EXPECT_NEAR(fog->getPositionY(), 900.0f - delta.y, 1e-3f);
    EXPECT_EQ(darkness->getPosition(), engine::Vec2(460.0f, 420.0f));
}

TEST_F(MapPresentationTest, WithoutPlayersAFollowingCameraHoldsStill) {
    map->setPosition(engine::Vec2(12.0f, 34.0f));
    map->updatePosition(kStep);
    map->centerOnPlayers();
    advance(0.1f);
    EXPECT_EQ(map->getPosition(), engine::Vec2(12.0f, 34.0f));
}

class NumbersTest : public MapPresentationTest {
protected:
    void SetUp() override {
        MapPresentationTest::SetUp();
        rat = actorOnMap("Rat", MapPoint(5, 5));
        rat->setPosition(engine::Vec2(100.0f, 200.0f));
        // The depth is set after the rat joined the level. Numbers are expected 500 above it and
        // event icons 200 above it, hence 550 and 250 in the tests.
        map->reorderChild(rat, 50);
    }
    engine::LabelAtlas* number(std::size_t index) const {
        // Numbers are found by their order in the layer. The result is null if the child is not a
        // label, and at() throws if there is no such child.
        return dynamic_cast<engine::LabelAtlas*>(map->getNumbersLayer()->getChildren().at(index).get());
    }

    TestActor* rat = nullptr;
};

TEST_F(NumbersTest, ANumberRisesFromAboveTheActorThenFadesAndHides) {
    map->displayDamageOverActor(rat, 5, false);
    engine::LabelAtlas* shown = number(0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getString(), "5");
    ASSERT_NE(shown->getTexture(), nullptr);
    EXPECT_EQ(shown->getTexture()->getName(), "pixelfont-red.png");
    EXPECT_TRUE(shown->getTexture()->isAliased());
    EXPECT_EQ(shown->getZOrder(), 550);
    EXPECT_EQ(shown->getPosition(), engine::Vec2(100.0f, 210.0f));
    EXPECT_EQ(shown->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    advance(1.0f);
    // The number starts 10 above the actor and rises 16 more, from 210 to 226, in the first
    // second. Only then does it fade, and by 1.41 seconds it is hidden.
    EXPECT_NEAR(shown->getPositionY(), 226.0f, 1e-3f);
    EXPECT_EQ(shown->getOpacity(), 255);
    EXPECT_FLOAT_EQ(shown->getScale(), 1.0f);
    advance(0.2f);
    EXPECT_LT(shown->getOpacity(), 255);
    advance(0.21f);
    EXPECT_FALSE(shown->isVisible());

    map->displayHealOverActor(rat, 7, true);
    // The first number is hidden but still a child, because the clean-up has not removed it yet,
    // so the new one has index 1.
    engine::LabelAtlas* big = number(1);
    EXPECT_EQ(big->getTexture()->getName(), "pixelfont-green.png");
    advance(0.4f);
    EXPECT_FLOAT_EQ(big->getScale(), 2.0f);
}

TEST_F(NumbersTest, TheLaterOfTwoNumbersIsDrawnOverTheEarlier) {
    map->displayDamageOverActor(rat, 3, false);
    map->displayDamageOverActor(rat, 4, false);
    EXPECT_EQ(number(0)->getString(), "3");
    EXPECT_EQ(number(1)->getString(), "4");
    // With equal depth the order of adding decides, which is what puts the later number on top.
    EXPECT_EQ(number(0)->getZOrder(), number(1)->getZOrder());
}

TEST_F(NumbersTest, EventIconsRiseAndTheLevelUpPlaysTwice) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/level");
    engine::Texture* sheet = engine::Texture::createWithSize("events.png", engine::Size(80, 40));
    for (const char* frame : {"events_01.png", "events_02.png", "events_08.png", "events_12.png"}) {
        // The icons are looked up by frame name, so the names this test needs are put into the
        // cache, all cut from one blank sheet.
        engine::SpriteFrameCache::getInstance().addSpriteFrame(
            engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 40, 40)), frame);
    }
    map->displayEventOverActor(rat, 2);
    auto* poisoned = dynamic_cast<engine::Sprite*>(map->getNumbersLayer()->getChildren().at(0).get());
    ASSERT_NE(poisoned, nullptr);
    EXPECT_EQ(poisoned->getDisplayName(), "events_12.png");
    EXPECT_EQ(poisoned->getZOrder(), 250);
    EXPECT_FLOAT_EQ(poisoned->getScale(), 0.9f);
    advance(0.4f);
    EXPECT_NEAR(poisoned->getPositionY(), 230.0f, 1e-3f);
    EXPECT_NEAR(poisoned->getScale(), 1.1f, 1e-4f);
    advance(0.51f);
    EXPECT_FALSE(poisoned->isVisible());

    // "levelUp" lasts half a second in the fixture; the fade starts after both passes.
    map->displayEventOverActor(rat, VTLMap::EventLevelUp);
    // Only 0.91 seconds have passed, less than the interval of the clean-up, so the hidden first
    // icon still holds index 0.
    auto* levelUp = dynamic_cast<engine::Sprite*>(map->getNumbersLayer()->getChildren().at(1).get());
    EXPECT_EQ(levelUp->getPosition(), engine::Vec2(100.0f, 230.0f));
    advance(0.95f);
    EXPECT_EQ(levelUp->getOpacity(), 255);
    EXPECT_TRUE(levelUp->isVisible());
    advance(0.3f);
    EXPECT_FALSE(levelUp->isVisible());
}

TEST_F(NumbersTest, UnknownEventsShowNothingAndLogOnce) {
    engine::LogCapture log;
    // Each unknown event is logged once: 0, 14 and -3 give three lines, and the second 14 adds
    // none.
    for (int event : {0, 14, 14, -3}) {
        map->displayEventOverActor(rat, event);
    }
    EXPECT_EQ(map->getNumbersLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(log.count("event 14 has no icon"), 1);
    EXPECT_EQ(log.count("has no icon"), 3);
}

TEST_F(NumbersTest, TheCleanUpStopsAtTheFirstNumberStillShown) {
    for (int amount : {1, 2, 3}) {
        map->displayDamageOverActor(rat, amount, false);
    }
    number(1)->setVisible(false);
    number(2)->setVisible(false);
    // The clean-up walks from the oldest number and stops at the first visible one. Number 0 is
    // still shown, so the two hidden ones behind it stay until it is hidden too.
    map->cleanupNumbers(1.0f);
    EXPECT_EQ(map->getNumbersLayer()->getChildrenCount(), 3u);
    number(0)->setVisible(false);
    map->cleanupNumbers(1.0f);
    EXPECT_EQ(map->getNumbersLayer()->getChildrenCount(), 0u);

    // The level runs the clean-up itself once a second.
    map->displayDamageOverActor(rat, 4, false);
    // The pass after one second finds the number still visible; it hides at about 1.4 seconds and
    // the pass after two seconds removes it.
    advance(2.5f);
    EXPECT_EQ(map->getNumbersLayer()->getChildrenCount(), 0u);
}

TEST_F(MapPresentationTest, FadesGoThroughTheOverlayAndNeedOne) {
    // No overlay is set yet, so these calls must pass without effect.
    map->fadeOut(1.0f);
    map->dramaticFadeout();
    advance(0.1f);

    MaskNode* mask = MaskNode::create(0, 0, 0, 255);
    director().getRunningScene()->addChild(mask, 100000);
    map->setMaskOverlay(mask);
    engine::Sprite* overlay = mask->getOverlay();
    map->fadeOut(1.0f);
    advance(1.01f);
    EXPECT_EQ(overlay->getOpacity(), 255);
    EXPECT_EQ(overlay->getColor(), (engine::Color3B{0, 0, 0}));
    map->fadeIn(1.0f);
    advance(1.01f);
    EXPECT_EQ(overlay->getOpacity(), 0);

    map->dramaticWhiteout(0.2f, 0.2f, 0.2f);
    // Each wait runs one frame past the end of a phase. The first 0.21 seconds reach full white,
    // and the next 0.41 cover the two remaining phases, so the following effect starts on a
    // finished one.
    advance(0.21f);
    EXPECT_EQ(overlay->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(overlay->getOpacity(), 255);
    advance(0.41f);
    map->dramaticMoment(0.3f, 0.3f, 0.3f);
    advance(0.31f);
    EXPECT_EQ(overlay->getOpacity(), 64);
    EXPECT_EQ(overlay->getColor(), (engine::Color3B{0, 0, 0}));
    advance(0.61f);
    map->dramaticFadeout();
    advance(3.01f);
    EXPECT_EQ(overlay->getOpacity(), 255);
}

// Counts the delayed steps that reach it.
class DelayedStep : public engine::Ref {
public:
    static DelayedStep* create() {
        auto* step = new DelayedStep();
        step->autorelease();
        return step;
    }
    void run() { ++runs; }
    int runs = 0;
};

TEST_F(MapPresentationTest, DestroyingTheLevelDropsItsPendingDelayedSteps) {
    engine::RefPtr<DelayedStep> step = DelayedStep::create();
    // This first step shows that delays do run here; without it, a count that stays at 1 later on
    // would prove nothing.
    delay(0.5f, step.get(), &DelayedStep::run);
    advance(0.6f);
    ASSERT_EQ(step->runs, 1);

    delay(0.5f, step.get(), &DelayedStep::run);
    map = nullptr;
    VTLMap::destroySharedMap();
    advance(1.0f);
    EXPECT_EQ(step->runs, 1);

    // A level that never had a parent drops them too, and is freed for it.
    engine::LogCapture log;
    VTLMap::createForLoading();
    delay(0.5f, step.get(), &DelayedStep::run);
    // One reference belongs to the test and one to the pending delay. Destroying the level must
    // release the second, or the target would be kept alive by a step that never runs.
    EXPECT_EQ(step->getReferenceCount(), 2u);
    VTLMap::destroySharedMap();
    // The level is only freed when the pool lets go of it, so the log line is checked after the
    // drain.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(step->getReferenceCount(), 1u);
    EXPECT_EQ(log.count("deallocating Map"), 1);
}

}  // namespace

/*
 * Plays the change from one level scene to the next on a running director: players are put on a
 * level, marked as gone or dead, and a level change is requested. The scene acts once no living
 * player is left on the level; it announces that all have gone, waits about a second and brings up
 * a new scene with the living. The tests measure that wait in frames. They also check that the
 * keyboard passes to the new input layer and that asking for the title ends the polling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestSupport.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "svn/loop/GameScene.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Delivery happens inside this call: the tests read their taps straight afterwards, with no frame
// run in between.
void postLevelChange() {
    VTLMessageRouter::sharedMessageController()->addMessage(
        VTLMessage::create(MessageTypeLevelChangeRequested));
}

// A running level scene with its players, its level a child of it, as the director runs it.
class LevelChangeTest : public InputTest {
protected:
    // The director ends first, while the bus and the shared map that the base class takes down are
    // still there for the running scene.
    void TearDown() override {
        engine::Director::getInstance().end();
        InputTest::TearDown();
    }

    // The players go in as arrivals, so the scene gives out slots by class and not by their order
    // in this list.
    GameScene* startLevel(std::vector<Player*> players) {
        engine::Array* arriving = engine::Array::create();
        for (Player* player : players) {
            arriving->addObject(player);
        }
        auto* scene = new GameScene(arriving);
        scene->autorelease();
        scene->addChild(level);
        engine::Director::getInstance().runWithScene(scene);
        frames(1);
        return scene;
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Director::getInstance().mainLoop(kFrame);
        }
    }
    // Null when the running scene is of another kind.
    static GameScene* runningScene() {
        return dynamic_cast<GameScene*>(engine::Director::getInstance().getRunningScene());
    }
};

TEST_F(LevelChangeTest, TheLastPlayerToLeaveBringsTheNextLevelOnceASecondLater) {
    Player* leaving = playerOnLevel(PlayerClassWizard, MapPoint(5, 5));
    GameScene* first = startLevel({leaving});
    ASSERT_EQ(first->getInputLayer()->getPlayerForSlot(0), leaving);
    InputMessageTap* exits = tap({MessageTypeAllPlayersExited});

    postLevelChange();
    EXPECT_TRUE(exits->take().empty()) << "nobody has left yet";
    leaving->setExitedStage(true);
    // The first request starts the change and the second finds it under way, so a single message
    // is expected.
    postLevelChange();
    postLevelChange();
    EXPECT_EQ(exits->take(), std::vector<std::string>{"41"}) << "one change at a time";

    // 28 frames are 0.93 of a second, still within the wait; four more make 1.07 seconds. The 40
    // frames at the end cover another full wait, so a change left over from the double request
    // would show.
    frames(28);
    EXPECT_EQ(runningScene(), first);
    frames(4);
    GameScene* next = runningScene();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_EQ(next->getInputLayer()->getPlayerForSlot(0), leaving);
    // The same player object goes on, so its flag has to be cleared; otherwise the next level
    // would count it as gone from the start.
    EXPECT_FALSE(leaving->getExitedStage());
    frames(40);
    EXPECT_EQ(runningScene(), next) << "no further level";
}

TEST_F(LevelChangeTest, TheDeadAreLeftBehindAndTheLivingGoOn) {
    Player* dead = playerOnLevel(PlayerClassCrusader, MapPoint(5, 5));
    Player* survivor = playerOnLevel(PlayerClassBruiser, MapPoint(6, 6));
    GameScene* first = startLevel({survivor, dead});
    EXPECT_EQ(first->getInputLayer()->getPlayerForSlot(0), dead) << "Crusader first";
    EXPECT_EQ(first->getInputLayer()->getPlayerForSlot(1), survivor);
    // This player never gets the exited flag: zero health alone takes it out of the count, so it
    // does not hold up the change.
    dead->setHealth(0.0f);
    survivor->setExitedStage(true);
    postLevelChange();
    frames(35);
    GameScene* next = runningScene();
    ASSERT_NE(next, first);
    // The survivor moves up from slot 1 to slot 0, which leaves slot 1 empty.
    EXPECT_EQ(next->getInputLayer()->getPlayerForSlot(0), survivor);
    EXPECT_EQ(next->getInputLayer()->getPlayerForSlot(1), nullptr);
}

TEST_F(LevelChangeTest, TheNextLevelsLayerKeepsTheKeyboard) {
    Player* leaving = playerOnLevel(PlayerClassWizard, MapPoint(5, 5));
    // A weak reference does not keep the layer alive, so it can show later that the layer was
    // released.
    engine::WeakRef<GameInputLayer> oldLayer(startLevel({leaving})->getInputLayer());
    EXPECT_EQ(engine::TextInputHook::getInstance().getCurrentDelegate(), oldLayer.get());
    EXPECT_TRUE(oldLayer->isAttachedWithIME());
    leaving->setExitedStage(true);
    postLevelChange();
    frames(35);
    GameInputLayer* newLayer = runningScene()->getInputLayer();
    ASSERT_NE(newLayer, oldLayer.get());
    // Lets go of what only the pool still holds, so the old layer is gone before the checks. Its
    // end must not take the keyboard from the new layer, which is already attached.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(oldLayer) << "the old level's layer is gone";
    EXPECT_EQ(engine::TextInputHook::getInstance().getCurrentDelegate(), newLayer);
    EXPECT_TRUE(newLayer->isAttachedWithIME());
}

TEST_F(LevelChangeTest, TheSceneStopsPollingWhenTheTitleIsAskedFor) {
    Player* player = playerOnLevel(PlayerClassWizard, MapPoint(5, 5));
    startLevel({player});
    std::string typed;
    runningScene()->getInputLayer()->pushResponder(0, RecordingResponder::create(player, &typed));
    // This state asks for the title, and the next frame polls it. The state set after that has
    // another button down, which would reach the responder as a character if any of the 30 frames
    // still polled.
    getController(1)->update(false, false, false, false, false, true, false, false, false, false, false,
                             false, true);
    frames(1);
    getController(1)->update(false, true, false, false, false, false, false, false, false, false, false,
                             false, false);
    frames(30);
    EXPECT_EQ(typed, "") << "home asked for the title; nothing is polled afterwards";
}

}  // namespace

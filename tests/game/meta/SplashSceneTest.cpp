/*
 * Checks the splash scene's outlined notice, the buttons that leave it and the moment at which it
 * reads the stored settings. The first two tests show the scene and look at its labels or at the
 * scene running after a press. The last one only creates it, because creation alone must already
 * have read the settings file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "support/SceneStage.h"
#include "svn/meta/SplashScene.h"
#include "svn/meta/TitleScene.h"

namespace {

// Compared whole with each label, so it has to match the scene's text to the letter. Adjacent
// literals are joined without a separator, hence the space at the end of the first.
constexpr const char* kNotice =
    "Vantrels automatically saves your progress when you return to the Title. To insure that game progress "
    "is not lost, please use the in-game Start Menu to return to the Title screen before closing the game.";

class SplashSceneTest : public SceneStage {};

TEST_F(SplashSceneTest, TheNoticeIsOutlinedByFourBlackCopies) {
    show(SplashScene::create());
    std::vector<engine::Vec2> outline;
    const engine::Label* notice = nullptr;
    for (const engine::RefPtr<engine::Node>& child : running<SplashScene>()->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child.get());
        if (label == nullptr) {
            continue;
        }
        EXPECT_EQ(label->getString(), kNotice);
        EXPECT_FLOAT_EQ(label->getScale(), 2.0f);
        // The notice and its copies share text and scale; the z order of 3 tells them apart.
        if (label->getZOrder() == 3) {
            notice = label;
        } else {
            EXPECT_EQ(label->getColor(), (engine::Color3B{0, 0, 0}));
            outline.push_back(label->getPosition());
        }
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getPosition(), engine::Vec2(640.0f, 16.0f));
    // Each copy is 2 off in both directions from the notice at (640, 16), as in (642, 18). The
    // vectors are compared in order, so the order in which the copies are added counts too.
    EXPECT_EQ(outline, (std::vector<engine::Vec2>{
                           {642.0f, 18.0f}, {638.0f, 18.0f}, {642.0f, 14.0f}, {638.0f, 14.0f}}));
}

TEST_F(SplashSceneTest, AFaceButtonOrHomeOnAnyControllerLeavesAndTheRestDoesNot) {
    struct Press {
        const char* what;
        int controller;
        Buttons buttons;
        bool leaves;
    };
    Buttons faceLeft;
    faceLeft.faceLeft = true;
    Buttons home;
    home.home = true;
    Buttons dPad;
    dPad.dPadUp = true;
    Buttons shoulders;
    shoulders.l1 = shoulders.r2 = true;
    for (const Press& press :
         {Press{"d-pad", 1, dPad, false}, Press{"shoulders", 2, shoulders, false},
          Press{"face left on 4", 4, faceLeft, true}, Press{"home on 3", 3, home, true}}) {
        // Controller records outlive a scene, so a button from the previous case could otherwise
        // carry over into this one.
        resetControllerRecords();
        show(SplashScene::create());
        engine::LogCapture log;
        report(press.controller, press.buttons);
        // The stick is pushed fully over in every case, so the cases that stay also show that it
        // does not leave the splash.
        stick(press.controller, 1.0f, 1.0f);
        frames(2);
        EXPECT_EQ(running<TitleScene>() != nullptr, press.leaves) << press.what;
        EXPECT_EQ(log.count("Goinna' Title"), press.leaves ? 1 : 0) << press.what;
        engine::Director::getInstance().end();
    }
}

TEST_F(SplashSceneTest, TheStoredSettingsAreReadBeforeTheTitleIsBuilt) {
    getGameSettings()->difficulty = 2;
    ASSERT_TRUE(saveGameSettings());
    // Drops the settings in memory, so that the splash has to get the difficulty from the file.
    resetGameSettings();
    engine::RefPtr<SplashScene> splash = SplashScene::create();
    resetControllerRecords();
    // From here on the file is no use as settings, so the 2 can only come from what was read while
    // the splash was created.
    writeFile("gameSettings.vtl", "changed after the splash read it");
    EXPECT_EQ(getGameSettings()->difficulty, 2);
}

}  // namespace

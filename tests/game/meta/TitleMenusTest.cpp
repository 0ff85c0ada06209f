/*
 * Runs the title's main, difficulty and class menus without the title itself and checks their
 * selection, their effect on the settings and the operations they call. The fixture shows a scene
 * with a Probe in it and adds each menu to that scene, whose frames drive animations and pending
 * operations. Tests hand buttons straight to a menu and can read its selection at once, but
 * Probe::calls fills only when a frame has run. Difficulty, game mode and claimed classes go into
 * the process-wide game settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "support/SceneStage.h"
#include "svn/meta/VTLCharSelectMenu.h"
#include "svn/meta/VTLDifficultySelectMenu.h"
#include "svn/meta/VTLMainMenu.h"

namespace {

// Stands in for the title: counts the operations the menus run on it.
class Probe : public engine::Node {
public:
    // The caller gets no reference of its own: the probe lives on only if a parent takes it before
    // the pool is emptied.
    static Probe* create() {
        auto* probe = new Probe();
        probe->autorelease();
        return probe;
    }
    void newGame() { calls.push_back("new game"); }
    void highScores() { calls.push_back("high scores"); }
    void tutorial() { calls.push_back("tutorial"); }
    void settings() { calls.push_back("settings"); }
    void continueGame() { calls.push_back("continue"); }
    void start() { calls.push_back("start"); }
    void cancel() { calls.push_back("cancel"); }

    // The operations in the order in which they ran.
    std::vector<std::string> calls;
};

class TitleMenusTest : public SceneStage {
protected:
    void SetUp() override {
        SceneStage::SetUp();
        // Kept in a RefPtr, as the helpers below go on adding menus to it during the test.
        scene_ = engine::Scene::create();
        probe = Probe::create();
        scene_->addChild(probe);
        show(scene_.get());
    }
    // An empty last callback stands for no saved run, and the menu then has no Continue button at
    // all.
    VTLMainMenu* mainMenu(bool withContinue) {
        VTLMainMenu* menu = VTLMainMenu::create(
            TitleMenuCallback(probe, &Probe::newGame), TitleMenuCallback(probe, &Probe::highScores),
            TitleMenuCallback(probe, &Probe::tutorial), TitleMenuCallback(probe, &Probe::settings),
            withContinue ? TitleMenuCallback(probe, &Probe::continueGame) : TitleMenuCallback());
        scene_->addChild(menu);
        return menu;
    }
    VTLDifficultySelectMenu* difficultyMenu() {
        VTLDifficultySelectMenu* menu = VTLDifficultySelectMenu::create(
            TitleMenuCallback(probe, &Probe::start), TitleMenuCallback(probe, &Probe::cancel));
        scene_->addChild(menu);
        return menu;
    }
    VTLCharSelectMenu* panel(int playerNumber) {
        VTLCharSelectMenu* menu = VTLCharSelectMenu::create(playerNumber);
        // The centre of the 1280 by 720 window, so a position inside the panel becomes a window
        // position by adding 640 and 360.
        menu->setPosition(640.0f, 360.0f);
        scene_->addChild(menu);
        return menu;
    }

    // Owned by the scene, not by this pointer.
    Probe* probe = nullptr;

private:
    engine::RefPtr<engine::Scene> scene_;
};

TEST_F(TitleMenusTest, WithoutASavedRunNewGameIsSelectedAndTheSelectionWrapsOverTheVisibleButtons) {
    VTLMainMenu* menu = mainMenu(false);
    EXPECT_EQ(menu->getButton(VTLMainMenu::kContinueSlot), nullptr);
    EXPECT_EQ(menu->getSelectedIndex(), VTLMainMenu::kNewGameSlot);
    engine::Sprite* newGame = menu->getButton(VTLMainMenu::kNewGameSlot);
    ASSERT_NE(newGame, nullptr);
    EXPECT_EQ(newGame->getDisplayName(), "title-screen-buttons_02.png");
    EXPECT_FLOAT_EQ(newGame->getPositionY(), 120.0f - newGame->getContentSize().height * 1.2f * 2.0f)
        << "Continue's place stays empty";
    EXPECT_EQ(menu->getButton(VTLMainMenu::kSettingsSlot)->getDisplayName(), "title-screen-buttons_09.png");

    // New Game is the first button here, so up must wrap to Settings at the bottom and not stop on
    // the missing Continue; down then wraps back.
    menu->buttonPressed(OuyaButtonDpadUp);
    EXPECT_EQ(menu->getSelectedIndex(), VTLMainMenu::kSettingsSlot);
    menu->buttonPressed(OuyaButtonDpadDown);
    EXPECT_EQ(menu->getSelectedIndex(), VTLMainMenu::kNewGameSlot);
    menu->buttonPressed(OuyaButtonDpadDown);
    EXPECT_EQ(menu->getSelectedIndex(), VTLMainMenu::kHighScoresSlot);
    // The scales change by animation, so they need some frames to arrive at 1.0 for the selected
    // button and 0.8 for the others.
    frames(10);
    EXPECT_FLOAT_EQ(menu->getButton(VTLMainMenu::kHighScoresSlot)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(newGame->getScale(), 0.8f);

    VTLMainMenu* saved = mainMenu(true);
    EXPECT_EQ(saved->getSelectedIndex(), VTLMainMenu::kContinueSlot);
    saved->buttonPressed(OuyaButtonDpadUp);
    EXPECT_EQ(saved->getSelectedIndex(), VTLMainMenu::kSettingsSlot);
}

TEST_F(TitleMenusTest, OperationsRunInTheNextActionUpdateNotInsideThePress) {
    VTLMainMenu* menu = mainMenu(true);
    menu->buttonPressed(OuyaButtonO);
    // A has no operation in this menu, so after the frame the list must hold O's alone.
    menu->buttonPressed(OuyaButtonA);
    EXPECT_TRUE(probe->calls.empty());
    frames(1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"continue"});
}

TEST_F(TitleMenusTest, TheDifficultyRowStepsThroughTheThreeDifficultiesAndOnlyStartGameStarts) {
    VTLDifficultySelectMenu* menu = difficultyMenu();
    // Starts from the other mode, so that the change to Adventure can be seen.
    getGameSettings()->gameMode = GameModeEndless;
    menu->updateSelection();
    EXPECT_EQ(getGameSettings()->gameMode, GameModeAdventure) << "every title game is an Adventure game";
    EXPECT_EQ(menu->getMarker(0)->getPosition(), engine::Vec2(-144.0f, -80.0f));
    menu->buttonPressed(OuyaButtonDpadRight);
    EXPECT_EQ(getGameSettings()->difficulty, 1) << "nothing on Start Game";

    menu->buttonPressed(OuyaButtonDpadDown);
    EXPECT_EQ(menu->getSelectedRow(), 1);
    EXPECT_EQ(menu->getMarker(1)->getPosition(), engine::Vec2(256.0f, 74.0f));
    struct Step {
        _ouyaControllerButton button;
        const char* name;
        engine::Color3B colour;
    };
    // Starting at Normal, right goes to Vantrel, and O steps forward as well and wraps to
    // Beginner. Left wraps back to Vantrel and then returns to Normal, so both ends are crossed.
    for (const Step& step :
         {Step{OuyaButtonDpadRight, "Vantrel", {200, 32, 32}}, Step{OuyaButtonO, "Beginner", {80, 100, 200}},
          Step{OuyaButtonDpadLeft, "Vantrel", {200, 32, 32}},
          Step{OuyaButtonDpadLeft, "Normal", {32, 32, 32}}}) {
        menu->buttonPressed(step.button);
        EXPECT_EQ(menu->getValueLabel()->getString(), step.name);
        EXPECT_EQ(menu->getValueLabel()->getColor(), step.colour) << step.name;
    }
    menu->buttonPressed(OuyaButtonDpadUp);
    EXPECT_EQ(menu->getSelectedRow(), 0) << "up and down both alternate";
    // Both presses come before a single frame, which must run the two operations in the order of
    // the presses.
    menu->buttonPressed(OuyaButtonO);
    menu->buttonPressed(OuyaButtonA);
    frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"start", "cancel"}));
}

TEST_F(TitleMenusTest, AClassPanelShowsOneClassAtATimeAndClaimsItForItsPlayer) {
    VTLCharSelectMenu* one = panel(1);
    one->buttonPressed(OuyaButtonDpadRight);
    EXPECT_EQ(one->getHighlighted(), -1) << "an inactive panel ignores its buttons";

    // Activation picks a class at random. The seed makes the run repeatable, and the checks below
    // start from whichever class came up.
    srand48(3);
    one->activate(true);
    const int first = one->getHighlighted();
    ASSERT_GE(first, 0);
    EXPECT_TRUE(one->getClassPicture(first)->isVisible());
    EXPECT_TRUE(one->getPointerHolder()->isVisible());
    for (int step = 1; step <= 4; ++step) {
        one->buttonPressed(OuyaButtonDpadLeft);
        // Adding 8 keeps the left side positive, since % gives a negative result for a negative
        // number: from class 0 one step left is 7 % 4 = 3. After four steps the panel is back on
        // the first class.
        EXPECT_EQ(one->getHighlighted(), (first - step + 8) % 4);
    }
    // The expected text is 36 characters long, its last space included.
    EXPECT_EQ(std::string(VTLCharSelectMenu::descriptionForIndex(1)).substr(0, 36),
              "The Wizard's powerful Crystal Magic ");

    // pcMap is indexed by player number minus one, so this gives player 2 the class that panel 1
    // is showing.
    getGameSettings()->pcMap = {NoPlayerClass, VTLCharSelectMenu::classForIndex(first), NoPlayerClass,
                                NoPlayerClass};
    one->buttonPressed(OuyaButtonO);
    EXPECT_FALSE(one->getIsCharacterSelected()) << "player 2 holds that class";
    // One step right is a class nobody holds, so the same button now succeeds.
    one->buttonPressed(OuyaButtonDpadRight);
    one->buttonPressed(OuyaButtonO);
    EXPECT_TRUE(one->getIsCharacterSelected());
    EXPECT_EQ(getGameSettings()->pcMap[0], VTLCharSelectMenu::classForIndex((first + 1) % 4));
    EXPECT_TRUE(one->getSelectedMarker()->isVisible());
    EXPECT_FALSE(one->getPointerHolder()->isVisible());
    one->buttonPressed(OuyaButtonDpadRight);
    EXPECT_EQ(one->getHighlighted(), (first + 1) % 4) << "a claimed class stays";

    // A undoes one stage at a time: first the claim, which empties the player's slot again, and
    // with the next press the activation.
    one->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(one->getIsCharacterSelected());
    EXPECT_EQ(getGameSettings()->pcMap[0], NoPlayerClass);
    EXPECT_TRUE(one->getPointerHolder()->isVisible());
    one->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(one->isActivated()) << "without a claim A deactivates";
    EXPECT_TRUE(one->getPromptNode()->isVisible());

    VTLCharSelectMenu* steadfast = panel(1);
    steadfast->setCannotDeactivate();
    steadfast->activate(true);
    // Nothing is claimed on this panel, so the same press would have deactivated an ordinary one.
    steadfast->buttonPressed(OuyaButtonA);
    EXPECT_TRUE(steadfast->isActivated());
}

TEST_F(TitleMenusTest, TheClassPictureSlidesInToTheWindowCornerOnThePlayersSide) {
    for (int playerNumber : {1, 2}) {
        VTLCharSelectMenu* menu = panel(playerNumber);
        menu->activate(true);
        // 14 frames are just under half a second, enough for the picture to finish sliding in.
        frames(14);
        engine::Sprite* picture = menu->getClassPicture(menu->getHighlighted());
        const engine::Rect box = picture->getBoundingBox();
        // Player 1's picture must touch the left window edge with its left side, player 2's the
        // right edge with its right side. For a picture 400 wide that means x = -640 or x = 240
        // inside the panel, giving 0 and 240 + 400 + 640 = 1280.
        const float windowX = 640.0f + (playerNumber == 1 ? box.origin.x : box.origin.x + box.size.width);
        EXPECT_FLOAT_EQ(windowX, playerNumber == 1 ? 0.0f : 1280.0f) << "player " << playerNumber;
        EXPECT_FLOAT_EQ(360.0f + box.origin.y, 0.0f);
    }
}

}  // namespace

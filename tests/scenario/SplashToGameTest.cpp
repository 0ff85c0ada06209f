#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "engine/time/Director.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/SplashScene.h"
#include "svn/meta/TitleScene.h"

namespace {

using SplashToGame = ScenarioStage;

TEST_F(SplashToGame, FromTheSplashThroughANewGameAndItsIntroToTheFirstLevel) {
    GameSettings* settings = getGameSettings();
    settings->currentRun.score = 4000;
    settings->currentRun.turnCount = 321;
    settings->killedSatan = true;
    settings->currentRun.killedSatan = true;
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Rat", 2, 1), "Rat");
    show(SplashScene::create());

    // The splash: the d-pad does not leave it, a face button on the fourth pad does.
    Buttons dPad;
    dPad.dPadLeft = true;
    report(4, dPad);
    play(3);
    ASSERT_NE(running<SplashScene>(), nullptr);
    Buttons faceUp;
    faceUp.faceUp = true;
    report(4, faceUp);
    play(2);
    TitleScene* title = running<TitleScene>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(log.count("Goinna' Title"), 1);
    takeMusic();

    // Input waits for the music at 0.6 s.
    play(8);
    Buttons down;
    down.dPadDown = true;
    report(1, down);
    play(1);
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kNewGameSlot) << "a press at 0.3 s";
    play(10);
    EXPECT_EQ(takeMusic(), (std::vector<std::string>{"volume 1.00", "play Title loop"}));

    // Without a save New Game is selected; up wraps to Settings, down wraps back.
    EXPECT_EQ(title->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr);
    type("e");
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kSettingsSlot);
    type("q");
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kNewGameSlot);

    // The difficulty menu.
    type("v");
    play(14);
    ASSERT_EQ(title->getCurrentMenu(), title->getDifficultyMenu());
    VTLDifficultySelectMenu* difficulty = title->getDifficultyMenu();
    type("q");
    type("c");
    EXPECT_EQ(difficulty->getValueLabel()->getString(), "Vantrel");
    EXPECT_EQ(difficulty->getValueLabel()->getColor(), (engine::Color3B{200, 32, 32}));
    Buttons right;
    right.dPadRight = true;
    report(2, right);
    play(1);
    EXPECT_EQ(difficulty->getValueLabel()->getString(), "Beginner") << "any pad drives the menu";
    EXPECT_EQ(difficulty->getValueLabel()->getColor(), (engine::Color3B{80, 100, 200}));
    type("e");
    type("v");

    // 2.6 s later panel 1 shows a class.
    play(2 * 30 + 17);
    VTLCharSelectMenu* panel = title->getClassPanel(1);
    EXPECT_EQ(panel->getHighlighted(), -1);
    play(4);
    ASSERT_EQ(title->getCurrentMenu(), panel);
    ASSERT_GE(panel->getHighlighted(), 0);
    const PlayerClass chosen = VTLCharSelectMenu::classForIndex(panel->getHighlighted());

    // O claims it: a fresh run.
    ASSERT_TRUE(loads.pendingNames().empty());
    type("v");
    EXPECT_EQ(settings->pcMap[0], chosen);
    EXPECT_EQ(settings->currentRun.pc, chosen);
    EXPECT_EQ(settings->currentRun.score, 0);
    EXPECT_EQ(settings->currentRun.turnCount, 0);
    EXPECT_EQ(settings->killDictionary->count(), 0u);
    EXPECT_FALSE(settings->killedSatan);
    EXPECT_FALSE(settings->currentRun.killedSatan);
    EXPECT_FALSE(exists(VTLMap::kRunSaveFile));
    EXPECT_EQ(settings->difficulty, 0);

    // "Intro.mp3" once, after both pictures of frame 1.
    takeMusic();
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{"intro-1.png"});
    loads.releaseNext();
    frames(1);
    EXPECT_TRUE(takeMusic().empty());
    play(1);
    EXPECT_EQ(takeMusic(), std::vector<std::string>{"play Intro once"});
    play(5 * 30);
    EXPECT_TRUE(takeMusic().empty());

    // O and '<' in one frame: one game scene, the bus cleared for it once and one game start posted,
    // on the first level of the first world with the chosen class.
    const engine::RefPtr<RouterTap> tap(RouterTap::create({MessageTypeLogRequested}));
    tap->registerForMessages();
    int gamesBegun = 0;
    VTLMessageRouter::sharedMessageController()->setTap([&gamesBegun](VTLMessage& message) {
        gamesBegun += message.getType() == MessageTypeGameBegan ? 1 : 0;
    });
    pressO(1);
    type("<");
    play(1);
    EXPECT_TRUE(hears(tap.get()));
    const int toGame = playUntil<GameScene>(40);
    EXPECT_NEAR(toGame, 30, 2) << "a one-second fade to black";
    EXPECT_EQ(log.count("TitleScene: starting the game"), 1);
    EXPECT_FALSE(hears(tap.get())) << "the game scene starts with a clear bus";
    play(40);
    VTLMessageRouter::sharedMessageController()->setTap(nullptr);
    EXPECT_EQ(log.count("TitleScene: starting the game"), 1);
    EXPECT_EQ(gamesBegun, 1);
    EXPECT_FALSE(settings->inTutorial);
    VTLMap* level = VTLMap::getSharedMap();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getWorldNum(), 1);
    EXPECT_EQ(level->getLevelNum(), 1);
    ASSERT_FALSE(level->getPlayers().empty());
    EXPECT_EQ(level->getPlayers()[0]->getPlayerClass(), chosen);
    const MapPoint stairs = level->getStairsDownLocation();

    // Home saves the run and returns to a title that offers Continue, with its music loud again.
    Buttons home;
    home.home = true;
    report(1, home);
    ASSERT_GT(playUntil<TitleScene>(5), 0);
    title = running<TitleScene>();
    EXPECT_TRUE(VTLMap::saveDataExists());
    takeMusic();
    play(19);
    EXPECT_EQ(takeMusic(), (std::vector<std::string>{"volume 1.00", "play Title loop"}));
    ASSERT_NE(title->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr);
    ASSERT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kContinueSlot);

    // "vv" in one frame on Continue: a single game scene, on the level that was saved.
    type("vv");
    play(3);
    ASSERT_NE(running<GameScene>(), nullptr);
    EXPECT_EQ(log.count("TitleScene: starting the game"), 2);
    level = VTLMap::getSharedMap();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getWorldNum(), 1);
    EXPECT_EQ(level->getLevelNum(), 1);
    EXPECT_EQ(level->getStairsDownLocation(), stairs) << "the saved level, not a new one";
    EXPECT_TRUE(VTLMap::saveDataExists());
}

TEST_F(SplashToGame, TwoOsTypedInOneFrameOnContinueBuildOneGameAndNeverDeleteTheSavedRun) {
    const std::string savedRun(120, 'r');
    writeFile(VTLMap::kRunSaveFile, savedRun);
    show(SplashScene::create());
    pressO(1);
    play(2);
    TitleScene* title = running<TitleScene>();
    ASSERT_NE(title, nullptr);
    play(19);
    ASSERT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kContinueSlot);
    type("vv");
    play(2);
    EXPECT_NE(running<GameScene>(), nullptr);
    EXPECT_EQ(log.count("TitleScene: starting the game"), 1);
    // The title leaves the run to the game scene, which sets an unreadable one aside instead of deleting it.
    EXPECT_TRUE(exists(std::string(VTLMap::kRunSaveFile) + ".bad")) << "Continue never deletes the saved run";
}

}  // namespace

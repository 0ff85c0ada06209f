/*
 * Drives a title scene through a director with typed characters and polled controller reports,
 * then checks which menu takes input, what is on disk and which scene ends up running. The tests
 * share one path: arrive() shows a title and waits until it takes input, reachClassSelection()
 * goes on through New Game and Start Game, and reachIntro() claims a class. The settings object is
 * shared and a saved run is a file, so tests that need leftovers put them there before the title
 * is made. Time is counted in frames of 1/30 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TitleTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/time/Director.h"
#include "svn/core/Random.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/TitleScene.h"
#include "svn/world/VTLMap.h"

namespace {

class TitleSceneTest : public TitleStage {
protected:
    // Counts the matching log lines since the log was last cleared. This tells one build of the
    // game scene from two, which the running scene alone could not show.
    int gamesStarted() const { return log.count("TitleScene: starting the game"); }
};

TEST_F(TitleSceneTest, MakingATitleEndsTheLevelThatIsLeftEvenWhileItsSceneStillHoldsIt) {
    engine::RefPtr<engine::Node> oldScene = engine::Node::create();
    VTLMap* level = VTLMap::create(2, 1);
    oldScene->addChild(level);
    // Watches without owning. Once the title has taken the level out of oldScene, an expired
    // reference proves that no owner is left.
    engine::WeakRef<VTLMap> watched(level);

    auto* title = new TitleScene();
    title->autorelease();

    EXPECT_EQ(VTLMap::getSharedMap(), nullptr);
    EXPECT_EQ(oldScene->getChildrenCount(), 0u);
    // The level can only be seen to die once the pool has given up its share. The title was handed
    // to the same pool, so it is not touched after this.
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(watched) << "nothing else keeps the level";
}

TEST_F(TitleSceneTest, WithoutALevelTheTitleIsMadeAndShown) {
    auto* title = new TitleScene();
    title->autorelease();
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(title);
    director.mainLoop(1.0f / 30.0f);
    EXPECT_EQ(director.getRunningScene(), title);
}

TEST_F(TitleSceneTest, TheTitleRunsAtThirtyFramesAndIsLaidOutAtTwoThirdsScale) {
    // Starts from 60 frames a second so that the 1/30 s read below must come from making the
    // title.
    engine::Director::getInstance().setAnimationInterval(1.0 / 60.0);
    auto* title = new TitleScene();
    title->autorelease();
    EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), 1.0 / 30.0);
    EXPECT_FLOAT_EQ(title->getScale(), 0.666f);
    // Dividing by the scale makes the layout area larger than the 1280 x 720 screen, about 1921.9
    // by 1081.1 units.
    EXPECT_FLOAT_EQ(title->getSceneSize().width, 1280.0f / 0.666f);
    EXPECT_FLOAT_EQ(title->getSceneSize().height, 720.0f / 0.666f);
    EXPECT_EQ(title->getTitlePicture()->getPosition(), engine::Vec2(46.0f, 0.0f));
    EXPECT_EQ(title->getCurrentMenu(), title->getMainMenu());
}

TEST_F(TitleSceneTest, InputWaitsForTheTitleMusicWhichRestartsLoudOnEveryArrival) {
    // A quiet start makes the return to full volume visible in the recorded audio calls.
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.1f);
    auto* title = new TitleScene();
    title->autorelease();
    show(title);
    // Eight frames are about 0.27 s, too early for a press to count. The ten further frames below
    // bring the title to 0.6 s, when the music has started and the same press moves the selection.
    frames(8);
    type("q");
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kNewGameSlot) << "a press at 0.3 s";
    takeMusic();
    frames(10);
    EXPECT_TRUE(title->isInputEnabled());
    EXPECT_EQ(takeMusic(), (std::vector<std::string>{"volume 1.00", "play Title loop"}));
    type("q");
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kHighScoresSlot);

    // A second title arrives while the first one's music is already on, and the same two calls are
    // still expected.
    arrive();
    EXPECT_EQ(takeMusic(), (std::vector<std::string>{"volume 1.00", "play Title loop"}));
}

TEST_F(TitleSceneTest, ContinueIsOfferedOnlyForARunSavedBeforeTheTitleWasMade) {
    EXPECT_EQ(arrive()->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr);
    // Filler characters are enough here: the offer of Continue does not depend on a readable run
    // in the file.
    writeFile(VTLMap::kRunSaveFile, std::string(60, 'x'));
    TitleScene* title = arrive();
    EXPECT_NE(title->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr);
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kContinueSlot);
}

TEST_F(TitleSceneTest, AControllerIsHeldOffForTwentyPollsAfterACharacterAndAHeldStickRepeats) {
    TitleScene* title = arrive();
    VTLMainMenu* menu = title->getMainMenu();
    Buttons down;
    down.dPadDown = true;
    std::vector<int> moves;
    // Poll 0 moves the selection and starts the lock, so the next polls that count are 20 and 40.
    // With 41 polls the loop ends right on the third move.
    for (int poll = 0; poll < 41; ++poll) {
        const int before = menu->getSelectedIndex();
        report(1, down);
        frames(1);
        if (menu->getSelectedIndex() != before) {
            moves.push_back(poll);
        }
    }
    EXPECT_EQ(moves, (std::vector<int>{0, 20, 40})) << "held on every frame, read once per 20 polls";

    // Outlasts the 20-poll lock left by the move at poll 40, so that the stick's first poll can
    // count.
    frames(25);
    moves.clear();
    // The stick is reported once and stays held, while the D-pad above was reported again before
    // each frame. Its moves come 21 polls apart, so 44 polls cover 0, 21 and 42.
    stick(1, 0.0f, 1.0f);
    for (int poll = 0; poll < 44; ++poll) {
        const int before = menu->getSelectedIndex();
        frames(1);
        if (menu->getSelectedIndex() != before) {
            moves.push_back(poll);
        }
    }
    stick(1, 0.0f, 0.0f);
    EXPECT_EQ(moves, (std::vector<int>{0, 21, 42})) << "the stick is read again once the lock has run out";
}

TEST_F(TitleSceneTest, TheSettingsOverlayClosedWithR2TakesButtonsUntilTheNextOOrA) {
    TitleScene* title = arrive();
    type("qqq");
    frames(25);
    ASSERT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kSettingsSlot);
    type("v");
    frames(1);
    ASSERT_EQ(title->getCurrentMenu(), title->getSettingsMenu());
    EXPECT_TRUE(title->getSettingsMenu()->isVisible());
    // R2 hides the overlay without handing input back. The 'e' that follows therefore goes to the
    // hidden settings menu and leaves the main menu's selection alone; it takes the 'g' further
    // down to return input and write the settings file.
    type("4");
    EXPECT_FALSE(title->getSettingsMenu()->isVisible());
    EXPECT_EQ(title->getCurrentMenu(), title->getSettingsMenu()) << "still takes the buttons";
    type("e");
    EXPECT_EQ(title->getMainMenu()->getSelectedIndex(), VTLMainMenu::kSettingsSlot);
    EXPECT_FALSE(exists("gameSettings.vtl"));
    type("g");
    EXPECT_EQ(title->getCurrentMenu(), title->getMainMenu());
    EXPECT_TRUE(exists("gameSettings.vtl")) << "closing saves the settings";
    // Leaves time after the close to show that the overlay, hidden since R2, does not come back.
    frames(14);
    EXPECT_FALSE(title->getSettingsMenu()->isVisible());
}

TEST_F(TitleSceneTest, TheScoreTableSlidesInFromTheMainMenuAndAClosesIt) {
    TitleScene* title = arrive();
    type("q");
    type("v");
    frames(1);
    ASSERT_NE(title->getHighScoreTable(), nullptr);
    EXPECT_EQ(title->getCurrentMenu(), title->getHighScoreTable()) << "it takes buttons while it slides in";
    type("2");
    EXPECT_TRUE(title->getHighScoreTable()->isMultiplayer());
    // 25 frames, about 0.83 s, outlast the slide in either direction. At rest the table stands at
    // 0.53 of the layout height, about 573 units.
    frames(25);
    EXPECT_FLOAT_EQ(title->getHighScoreTable()->getPositionY(), title->getSceneSize().height * 0.53f);
    type("g");
    EXPECT_EQ(title->getCurrentMenu(), title->getMainMenu());
    frames(25);
    EXPECT_FALSE(title->getHighScoreTable()->isVisible());
}

TEST_F(TitleSceneTest, TheFirstClassIsRandomAndOnlyPlayerOnesPanelTakesInput) {
    srand48(11);
    TitleScene* title = reachClassSelection();
    VTLCharSelectMenu* one = title->getClassPanel(1);
    ASSERT_EQ(title->getCurrentMenu(), one);
    // Seeding again with the same value replays the draw the title made, so the expected class can
    // be computed. A draw of 3 wraps: (3 + 2) % 4 = 1.
    srand48(11);
    const int drawn = randomInt(0, 3);
    EXPECT_EQ(one->getHighlighted(), (drawn + 2) % 4) << "a random class, then two steps right";

    type(";");
    VTLCharSelectMenu* two = title->getClassPanel(2);
    EXPECT_FALSE(two->isActivated());
    EXPECT_FALSE(two->getIsCharacterSelected()) << "player 2's O reaches its own panel, which ignores it";
    EXPECT_FALSE(title->isCutsceneRunning());
    EXPECT_EQ(getGameSettings()->pcMap[1], NoPlayerClass);
}

TEST_F(TitleSceneTest, ANewGameStartsAFreshRunAndRemovesTheSavedOne) {
    // With this file present the title opens on Continue, so reachIntro() steps down to New Game
    // first. The settings below are leftovers that differ from what a fresh run must show.
    writeFile(VTLMap::kRunSaveFile, std::string(80, 'x'));
    GameSettings* settings = getGameSettings();
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Bat", 3, 10), "Bat");
    settings->currentRun.score = 700;
    settings->currentRun.turnCount = 90;
    settings->currentRun.killedSatan = true;
    settings->killedSatan = true;
    settings->inTutorial = true;
    TitleScene* title = reachIntro();
    ASSERT_TRUE(title->isCutsceneRunning());
    EXPECT_EQ(settings->currentRun.score, 0);
    EXPECT_EQ(settings->currentRun.turnCount, 0);
    EXPECT_FALSE(settings->currentRun.killedSatan);
    EXPECT_FALSE(settings->killedSatan) << "a new game is not won by the last one";
    EXPECT_FALSE(settings->inTutorial);
    EXPECT_EQ(settings->killDictionary->count(), 0u);
    EXPECT_EQ(settings->currentRun.pc, settings->pcMap[0]);
    EXPECT_NE(settings->pcMap[0], NoPlayerClass);
    EXPECT_FALSE(exists(VTLMap::kRunSaveFile)) << "removed before the intro starts";
}

TEST_F(TitleSceneTest, ContinueKeepsTheRunAsItWasSaved) {
    writeFile(VTLMap::kRunSaveFile, std::string(80, 'x'));
    GameSettings* settings = getGameSettings();
    settings->killedSatan = true;
    settings->currentRun.killedSatan = true;
    settings->inTutorial = true;
    arrive();
    // Continue is already selected because the file exists, so O alone starts the game.
    type("v");
    frames(2);
    ASSERT_NE(running<GameScene>(), nullptr);
    EXPECT_TRUE(settings->killedSatan);
    EXPECT_TRUE(settings->currentRun.killedSatan);
    EXPECT_FALSE(settings->inTutorial);
    EXPECT_TRUE(exists(VTLMap::kRunSaveFile));
}

TEST_F(TitleSceneTest, TwoWaysOutInOneFrameBuildOneGameScene) {
    writeFile(VTLMap::kRunSaveFile, std::string(80, 'x'));
    arrive();
    // The pad's O is polled in one frame's drawing, the keyboard's arrives before the next frame runs
    // the menu's operations: both reach Continue.
    pressO(2);
    frames(1);
    type("v");
    frames(2);
    EXPECT_NE(running<GameScene>(), nullptr);
    EXPECT_EQ(gamesStarted(), 1) << "Continue from a second pad and from the keyboard";

    // Counting starts again for the second half, where '<' and O both ask to skip the same intro.
    log.clear();
    reachIntro();
    loadEverything();
    frames(1);
    type("<v");
    // Two seconds outlast the 1 s fade, which leaves room for a second start to show up in the
    // log.
    frames(2 * 30);
    EXPECT_NE(running<GameScene>(), nullptr);
    EXPECT_EQ(gamesStarted(), 1) << "'<' and O in one frame";
}

TEST_F(TitleSceneTest, TwoStartGamesInOneFrameMoveTheTitleOnce) {
    TitleScene* title = arrive();
    type("v");
    frames(14);
    const engine::Vec2 before = title->getTitlePicture()->getPosition();
    pressO(2);
    frames(1);
    type("v");
    frames(1);
    EXPECT_EQ(title->getTitlePicture()->numberOfRunningActions(), 1u) << "one move of the title picture";
    // 80 frames are about 2.67 s, just past the 2.6 s before the class panels show.
    frames(2 * 30 + 20);
    const engine::Vec2 moved = title->getTitlePicture()->getPosition() - before;
    // The picture starts at x = 46 and ends centred at 2.5 times its size. If it were 400 wide, it
    // would move 960.96 - 500 - 46 = 414.96 units; a second move on top would miss this value.
    EXPECT_FLOAT_EQ(moved.x, title->getSceneSize().width / 2.0f -
                                 title->getTitlePicture()->getContentSize().width * 2.5f * 0.5f - 46.0f);
    EXPECT_EQ(title->getCurrentMenu(), title->getClassPanel(1));
}

TEST_F(TitleSceneTest, DuringTheIntroOnlyPlayerOnesOOrTheSpareCharacterSkips) {
    TitleScene* title = reachIntro();
    loadEverything();
    frames(1);
    for (const char* other : {"g", "q", ";", "b"}) {
        type(other);
    }
    pressO(2);
    // 40 frames outlast the 1 s fade, so a skip begun by one of these presses would already have
    // left the title.
    frames(40);
    EXPECT_EQ(running<TitleScene>(), title);
    type("v");
    frames(29);
    EXPECT_EQ(running<TitleScene>(), title) << "the fade to black takes 1 s";
    frames(2);
    EXPECT_NE(running<GameScene>(), nullptr);
}

}  // namespace

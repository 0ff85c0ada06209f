/*
 * Follows the way from the finale after Satan's death to the score table, the title and a new
 * game. The fixture writes the state of a won run straight into the settings and a save file, then
 * shows the finale, so no fight has to be played. From there the tests move by running frames and
 * typing keys, and read the scenes, the log and the settings file. The longer test goes on into a
 * second run to show that the first one's win does not count for it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScenarioSupport.h"
#include "engine/scene/Label.h"
#include "engine/time/Director.h"
#include "svn/loop/GameScene.h"
#include "svn/meta/FinaleCutscene.h"
#include "svn/meta/MonsterKillDictionaryCell.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"
#include "svn/meta/TitleScene.h"

namespace {

// The state that Satan's death leaves: a tally, both flags set, a saved run, and the finale in front.
class SatanToTable : public ScenarioStage {
protected:
    void SetUp() override {
        // The base stage is set up first, as the settings changed below and the scene shown last
        // build on it.
        ScenarioStage::SetUp();
        GameSettings* settings = getGameSettings();
        // The tally gives the scores checked later: 3 x 10 = 30 and 2 x 50 = 100, together 130.
        settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Bat", 3, 10), "Bat");
        settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Beetle", 2, 50), "Beetle");
        settings->killedSatan = true;
        settings->currentRun.killedSatan = true;
        settings->pcMap[0] = PlayerClassWizard;
        // Only the file's presence matters here: the win has to remove it, and the title must then
        // offer no run to continue.
        writeFile(VTLMap::kRunSaveFile, std::string(200, 's'));
        show(FinaleCutscene::create());
    }

    // Picks the tally's cells out by type, skipping its other children. The last child of a cell
    // is read as its points label, and positions are cut to whole numbers, as in "3 x 10 Exp: 30
    // at 128,540".
    std::vector<std::string> cellTexts(const ScoreScene* scene) const {
        std::vector<std::string> texts;
        for (const engine::RefPtr<engine::Node>& child : scene->getTally()->getChildren()) {
            if (dynamic_cast<MonsterKillDictionaryCell*>(child.get()) != nullptr) {
                auto* points = dynamic_cast<engine::Label*>(child->getChildren().back().get());
                texts.push_back(points->getString() + " at " + std::to_string(int(child->getPositionX())) +
                                "," + std::to_string(int(child->getPositionY())));
            }
        }
        return texts;
    }
};

TEST_F(SatanToTable, TheFinaleLeadsToTheWinAndTheTableAndANewGameIsNotWonByIt) {
    takeMusic();
    const int toScores = playUntil<ScoreScene>(150 * 30);
    // 145.2 s is 4356 frames, with two either way allowed; the limit of 4500 above leaves room for
    // a late arrival to show up as a wrong number.
    EXPECT_NEAR(toScores, 145.2 * 30, 2) << "the finale's eight frames";
    // Frames 0 to 7 must each be logged once and 8 not at all, so the finale neither repeats,
    // skips nor overruns.
    for (int frame = 0; frame <= 7; ++frame) {
        EXPECT_EQ(log.count("FinaleCutscene::Run next Frame: " + std::to_string(frame)), 1) << frame;
    }
    EXPECT_FALSE(log.contains("FinaleCutscene::Run next Frame: 8"));

    ScoreScene* scores = running<ScoreScene>();
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(cellTexts(scores),
              (std::vector<std::string>{"3 x 10 Exp: 30 at 128,540", "2 x 50 Exp: 100 at 278,540"}));
    EXPECT_EQ(scores->getFinalScoreLabel()->getString(), "Final Score: 130");
    EXPECT_EQ(scores->getBanner()->getDisplayName(), "you win.png");
    const std::vector<std::string> music = takeMusic();
    EXPECT_EQ(std::count(music.begin(), music.end(), "play You Win Orvane once"), 1);
    EXPECT_NE(settingsFile().find("#killedSatan:1"), std::string::npos);
    EXPECT_FALSE(VTLMap::saveDataExists());

    pressO(1);
    play(1);
    ASSERT_TRUE(scores->isTableShown());
    // The rank counts from 1 and the table's rows from 0, so rank 10 is the row at index 9, the
    // one highlighted.
    EXPECT_EQ(scores->getRank(), 10);
    EXPECT_EQ(scores->getTable()->getHighlightIndex(), 9);
    EXPECT_EQ(scores->getTable()->getRows()[9]->getChildren().size(), 5u);
    play(15);
    pressO(1);
    TitleScene* title = nullptr;
    // Looks after each frame and stops as soon as the title is there, so the waits further down
    // count from its arrival.
    for (int i = 0; i < 5 && title == nullptr; ++i) {
        play(1);
        title = running<TitleScene>();
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getMainMenu()->getButton(VTLMainMenu::kContinueSlot), nullptr) << "no saved run left";

    // A new game: class selection, the intro, a skip, and a run that ends without making the table.
    play(19);
    type("v");
    play(14);
    type("v");
    play(2 * 30 + 21);
    type("v");
    // The skip typed next is meant for the running intro, so the test stops here if the menus did
    // not lead to it.
    ASSERT_TRUE(title->isCutsceneRunning());
    play(2);
    type("<");
    ASSERT_GT(playUntil<GameScene>(40), 0);
    // Puts the score scene up directly, which ends the new run without a fight.
    engine::Director::getInstance().replaceScene(ScoreScene::create());
    play(2);
    ScoreScene* lost = running<ScoreScene>();
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->getRank(), -1);
    EXPECT_EQ(lost->getBanner()->getDisplayName(), "you lose.png") << "the last run's win is not this one's";
}

TEST_F(SatanToTable, HomeTypedInFrameThreeReachesTheScoresAtTwentyFiveSeconds) {
    FinaleCutscene* finale = running<FinaleCutscene>();
    int elapsed = 0;
    // Frames are counted from the finale's start, and the limit of 900 keeps a stuck finale from
    // looping forever.
    while (finale->getCurrentFrame() < 3 && elapsed < 30 * 30) {
        play(1);
        ++elapsed;
    }
    type("b");
    // Adds the frames after the key to those before it, so the total covers the whole finale: 25.8
    // s is 774 frames, far fewer than the 4356 of an unskipped one.
    elapsed += playUntil<ScoreScene>(30 * 30);
    EXPECT_NEAR(elapsed, 25.8 * 30, 2);
}

}  // namespace

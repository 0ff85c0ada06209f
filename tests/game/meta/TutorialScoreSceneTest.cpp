/*
 * Runs the score screen for a death in the tutorial and checks that it shows a zero score and no
 * kills while the shared settings, the score table and the saved run file stay as they were. The
 * state is filled with a real-looking record before the scene is made, so that a change to it
 * would show. Two presses of O then lead through the table to the title.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "support/SceneStage.h"
#include "svn/meta/MonsterKillDictionaryCell.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"
#include "svn/meta/TitleScene.h"

namespace {

// A death in the tutorial: the score screen beside a saved run with its own record and kills.
class TutorialScoreSceneTest : public SceneStage {};

// The tally may hold other nodes too, so a child counts only if it is a kill cell by its dynamic
// type.
int killCells(const ScoreScene* scene) {
    int cells = 0;
    for (const engine::RefPtr<engine::Node>& child : scene->getTally()->getChildren()) {
        cells += dynamic_cast<MonsterKillDictionaryCell*>(child.get()) != nullptr ? 1 : 0;
    }
    return cells;
}

TEST_F(TutorialScoreSceneTest, ATutorialDeathScoresNothingAndLeavesTheSavedRunAlone) {
    GameSettings* settings = getGameSettings();
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Bat", 3, 10), "Bat");
    settings->currentRun.turnCount = 77;
    settings->currentRun.score = 5;
    settings->inTutorial = true;
    // A reference to the live table, so an entry committed by the scene would show in its size
    // further down.
    std::vector<HighScoreEntry>& table = settings->currentScoreTable();
    table.resize(3);
    const std::string run(80, 'x');
    writeFile(VTLMap::kRunSaveFile, run);

    show(ScoreScene::create());
    auto* scene = running<ScoreScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(killCells(scene), 0);
    EXPECT_EQ(scene->getFinalScoreLabel()->getString(), "Final Score: 0");
    EXPECT_EQ(scene->getBanner()->getDisplayName(), "you lose.png") << "even though 0 would make the table";
    EXPECT_EQ(takeMusic().back(), "play HiScores once");
    EXPECT_EQ(scene->getRank(), -1);
    EXPECT_EQ(table.size(), 3u) << "nothing committed";
    EXPECT_FALSE(exists("gameSettings.vtl")) << "nothing saved";
    EXPECT_EQ(settings->currentRun.turnCount, 77);
    EXPECT_EQ(settings->currentRun.score, 5);
    // Reads the whole file back to compare it byte by byte, which catches a rewrite as well as a
    // removal.
    std::ifstream in(writable(VTLMap::kRunSaveFile), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), run);

    // The first O brings up the table, without a highlighted row because the rank is -1; the
    // second one leaves for the title.
    pressO(1);
    frames(1);
    ASSERT_TRUE(scene->isTableShown());
    EXPECT_FALSE(scene->getTable()->isHighlightVisible());
    frames(12);
    pressO(1);
    frames(2);
    EXPECT_NE(running<TitleScene>(), nullptr);
}

}  // namespace

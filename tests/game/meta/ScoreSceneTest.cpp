/*
 * Shows the score scene after a prepared run and checks what it displays, stores and plays. The
 * scene works from the process-wide game settings, so kills, score table and flags have to be in
 * place before enter() is called. On being shown it adds up the tally, puts the run into the score
 * table, saves the settings and removes the saved run. The first O then replaces the tally with
 * the high score table, and after that O leads to the title.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/time/Director.h"
#include "support/SceneStage.h"
#include "svn/meta/MonsterKillDictionaryCell.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/ScoreScene.h"
#include "svn/meta/TitleScene.h"

namespace {

struct Kills {
    const char* name;
    int count;
    int points;
};

// The name serves both as the dictionary key and as the entry's monster name, and points is what a
// single kill yields: {"Bat", 3, 10} is worth 30.
void addKills(const std::vector<Kills>& kills) {
    engine::Dictionary* dictionary = getGameSettings()->killDictionary.get();
    for (const Kills& kind : kills) {
        dictionary->setObject(MonsterKillDictionaryEntry::create(kind.name, kind.count, kind.points),
                              kind.name);
    }
}

// The points line of a cell and where the cell stands.
struct CellSeen {
    std::string points;
    engine::Vec2 position;
};

// Lists the cells in the order in which they were added to the tally. A scene without a tally
// gives an empty list, so callers need no check of their own.
std::vector<CellSeen> cellsOf(const ScoreScene* scene) {
    std::vector<CellSeen> cells;
    if (scene->getTally() == nullptr) {
        return cells;
    }
    for (const engine::RefPtr<engine::Node>& child : scene->getTally()->getChildren()) {
        if (dynamic_cast<MonsterKillDictionaryCell*>(child.get()) == nullptr) {
            continue;
        }
        // The points line is taken to be the cell's last child, so a child added behind it in the
        // cell would break these tests. If the last child is no label, the text comes out empty
        // and the comparison fails instead of crashing.
        auto* points = dynamic_cast<engine::Label*>(child->getChildren().back().get());
        cells.push_back({points != nullptr ? points->getString() : "", child->getPosition()});
    }
    return cells;
}

class ScoreSceneTest : public SceneStage {
protected:
    ScoreScene* enter() {
        show(ScoreScene::create());
        return running<ScoreScene>();
    }
    // A short table of scores 300, 200 and 100, so that any run makes it.
    static void shortTable() {
        // A reference, so the changes go into the settings themselves and not into a copy.
        std::vector<HighScoreEntry>& table = getGameSettings()->currentScoreTable();
        table.resize(3);
        for (int i = 0; i < 3; ++i) {
            // Gives 300, 200 and 100 for i = 0, 1 and 2, highest first.
            table[static_cast<std::size_t>(i)].score = 300 - 100 * i;
        }
    }
    std::string bannerName(const ScoreScene* scene) const {
        return scene->getBanner() != nullptr ? scene->getBanner()->getDisplayName() : "";
    }
};

TEST_F(ScoreSceneTest, IsMadeAndShownByReplacingTheRunningScene) {
    engine::Director& director = engine::Director::getInstance();
    director.runWithScene(ScoreScene::create());
    director.mainLoop(1.0f / 30.0f);
    auto* built = new ScoreScene();
    // Hands the reference from new to the autorelease pool, so that the director alone keeps the
    // scene alive once it has taken it.
    built->autorelease();
    director.replaceScene(built);
    // replaceScene() alone is not enough for the check: the new scene takes over in the main loop.
    director.mainLoop(1.0f / 30.0f);
    EXPECT_EQ(director.getRunningScene(), built);
}

TEST_F(ScoreSceneTest, TheTallyScoresEachKindAndTheRunIsCommittedSavedAndEnded) {
    addKills({{"Bat", 3, 10}, {"Beetle", 2, 50}});
    // A score that the tally cannot give. The kills are worth 3 x 10 + 2 x 50 = 130, so keeping
    // the old score, or adding to it, would show.
    getGameSettings()->currentRun.score = 9999;
    // A saved run has to exist first, or the later check that it is gone would prove nothing. Its
    // content need not be a real run, as nothing here loads it.
    writeFile(VTLMap::kRunSaveFile, std::string(80, 'x'));
    ASSERT_TRUE(VTLMap::saveDataExists());

    ScoreScene* scene = enter();
    const std::vector<CellSeen> cells = cellsOf(scene);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].points, "3 x 10 Exp: 30");
    // A tenth of the 1280 wide view and three quarters of its 720 height; the next cell stands 150
    // further right, at 278.
    EXPECT_EQ(cells[0].position, engine::Vec2(128.0f, 540.0f));
    EXPECT_EQ(cells[1].points, "2 x 50 Exp: 100");
    EXPECT_EQ(cells[1].position, engine::Vec2(278.0f, 540.0f));
    EXPECT_EQ(scene->getFinalScoreLabel()->getString(), "Final Score: 130");
    EXPECT_EQ(getGameSettings()->currentRun.score, 130) << "whatever it was before";
    EXPECT_TRUE(exists("gameSettings.vtl"));
    EXPECT_FALSE(VTLMap::saveDataExists());

    frames(3);
    EXPECT_EQ(getGameSettings()->currentScoreTable().size(), 10u) << "committed once";
}

TEST_F(ScoreSceneTest, AfterEightCellsTheNextRowStarts90PointsLower) {
    // Nine kinds are one more than a row holds. Counts and points are all the same, so the test
    // does not depend on the order in which the kinds appear.
    addKills({{"Rat", 1, 1},
              {"Bully", 1, 1},
              {"Flour", 1, 1},
              {"Sniper", 1, 1},
              {"Assassin", 1, 1},
              {"Ghost", 1, 1},
              {"Zombie", 1, 1},
              {"Imp", 1, 1},
              {"Knight", 1, 1}});
    const std::vector<CellSeen> cells = cellsOf(enter());
    ASSERT_EQ(cells.size(), 9u);
    // The eighth cell is the last in its row, at x = 1178; the ninth returns to x = 128 and drops
    // from 540 to 450.
    EXPECT_EQ(cells[7].position, engine::Vec2(128.0f + 7 * 150.0f, 540.0f));
    EXPECT_EQ(cells[8].position, engine::Vec2(128.0f, 450.0f));
}

TEST_F(ScoreSceneTest, AnEmptyTallyScoresNothingAndStillCommitsAndItsRowIsHighlightedOnTheFirstO) {
    shortTable();
    ScoreScene* scene = enter();
    EXPECT_TRUE(cellsOf(scene).empty());
    EXPECT_EQ(scene->getFinalScoreLabel()->getString(), "Final Score: 0");
    // A score of 0 comes after 300, 200 and 100, so it ranks fourth. Ranks count from 1 and table
    // rows from 0, which is why the highlight below is at 3.
    EXPECT_EQ(scene->getRank(), 4);
    EXPECT_EQ(bannerName(scene), "you win.png") << "a run that makes the table counts as won";

    pressO(1);
    frames(1);
    ASSERT_TRUE(scene->isTableShown());
    EXPECT_EQ(scene->getTally(), nullptr);
    ASSERT_NE(scene->getTable(), nullptr);
    EXPECT_EQ(scene->getTable()->getHighlightIndex(), 3);
    EXPECT_TRUE(scene->getTable()->isHighlightVisible());
    EXPECT_NE(scene->getFinalScoreLabel()->getParent(), nullptr) << "the score stays";
}

TEST_F(ScoreSceneTest, TheBannerAndItsMusicTellAWinFromALoss) {
    struct Case {
        bool makesTable;
        bool killedSatan;
        const char* banner;
        const char* music;
    };
    // Without kills the score is 0, below the lowest seeded score of 100, so the first two cases
    // miss the table and differ only in the flag. The third gets in with 20000 points while the
    // flag stays false, so either condition is enough for a win.
    for (const Case& expected : {Case{false, false, "you lose.png", "play HiScores once"},
                                 Case{false, true, "you win.png", "play You Win Orvane once"},
                                 Case{true, false, "you win.png", "play You Win Orvane once"}}) {
        resetGameSettings();
        // The volume is lowered before the music record is emptied, so the record then holds only
        // what the scene does: volume first, then the piece.
        engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.1f);
        takeMusic();
        if (expected.makesTable) {
            addKills({{"Satan", 1, 20000}});
        }
        getGameSettings()->killedSatan = expected.killedSatan;
        ScoreScene* scene = enter();
        EXPECT_EQ(bannerName(scene), expected.banner);
        EXPECT_EQ(takeMusic(), (std::vector<std::string>{"volume 1.00", expected.music}))
            << "the level's low volume is not kept";
        // Ends this case's scene, so that the next pass builds its own from fresh settings.
        engine::Director::getInstance().end();
    }
}

TEST_F(ScoreSceneTest, TheSecondOGoesToTheTitleAndOtherButtonsOnlyScrollTheTable) {
    ScoreScene* scene = enter();
    type("e");
    EXPECT_FALSE(scene->isTableShown()) << "nothing but O leaves the tally";
    pressO(1);
    frames(1);
    ASSERT_TRUE(scene->isTableShown());
    Buttons down;
    down.dPadDown = true;
    report(1, down);
    frames(1);
    EXPECT_EQ(scene->getTable()->getScrollIndex(), 0) << "the pad is held off for 0.35 s after a button";
    frames(6);
    // The same press that was ignored above now scrolls by one row, as the hold has run out.
    report(1, down);
    frames(1);
    EXPECT_EQ(scene->getTable()->getScrollIndex(), 1);
    type("vv");
    frames(1);
    EXPECT_NE(running<TitleScene>(), nullptr);
}

TEST_F(ScoreSceneTest, AnotherWindowShapeKeepsTheTallyInTheVisibleArea) {
    engine::View& view = engine::View::getInstance();
    // The view is changed before the scene exists, because the scene takes its place and layout
    // from the visible area.
    view.setFrameSize(engine::Size(1024.0f, 1024.0f));
    view.applyTo(engine::Director::getInstance());
    addKills({{"Bat", 3, 10}});
    ScoreScene* scene = enter();
    const engine::Rect visible = view.getVisibleRect();
    // The scene itself is moved to the corner of the visible area, so the cell positions inside it
    // depend on that area's size and not on its origin.
    EXPECT_EQ(scene->getPosition(), visible.origin);
    const std::vector<CellSeen> cells = cellsOf(scene);
    ASSERT_EQ(cells.size(), 1u);
    // The x position is cut to a whole number, the y position is not.
    EXPECT_EQ(cells[0].position, engine::Vec2(static_cast<float>(static_cast<int>(0.1f * visible.size.width)),
                                              0.75f * visible.size.height));
}

}  // namespace

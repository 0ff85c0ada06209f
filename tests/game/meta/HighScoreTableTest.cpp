/*
 * Shows the high score table on a running scene, presses buttons on it and checks the rows, the
 * scroll position and what the renderer drew. Five rows are in view at a time, and scrolling moves
 * by one row in a short animation during which further presses are ignored. The table reads its
 * rows from the shared game settings, so a test that wants other rows sets them before the table
 * is shown. Switching tables and closing work only for a table created for the title.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "support/SceneStage.h"
#include "svn/meta/HighScoreTable.h"

namespace {

// Counts the close calls, so a test can tell one close from none or two.
class Closer : public HighScoreTableDelegate {
public:
    void leaderboardWillClose() override { ++closed; }
    int closed = 0;
};

HighScoreEntry row(int score, PlayerClass pc = PlayerClassWizard) {
    HighScoreEntry entry;
    entry.score = score;
    entry.pc = pc;
    entry.killer = "Rat";
    // Whole-number division: a score of 900 gives 90 turns, and a score below 10 gives 0.
    entry.turnCount = score / 10;
    return entry;
}

// Scores fall by one from 1000, so the rows differ and already stand in the order of a ranked
// table.
std::vector<HighScoreEntry> rows(int count) {
    std::vector<HighScoreEntry> table;
    for (int i = 0; i < count; ++i) {
        table.push_back(row(1000 - i));
    }
    return table;
}

// The node itself counts as 1, so a node without children gives 1 and the result covers the whole
// tree below.
int nodesUnder(const engine::Node* node) {
    int count = 1;
    for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
        count += nodesUnder(child.get());
    }
    return count;
}

// Rank, class line, outcome and score: the labels in drawing order.
std::vector<std::string> textsOf(const engine::Node* rowNode) {
    std::vector<std::string> texts;
    for (const engine::RefPtr<engine::Node>& child : rowNode->getChildren()) {
        // Other children, such as the picture, are passed over, so the texts have the same indexes
        // whatever is drawn between them.
        if (auto* label = dynamic_cast<const engine::Label*>(child.get())) {
            texts.push_back(label->getString());
        }
    }
    return texts;
}

// A table on a running scene, as the score scene shows it, or on the title with a delegate.
class HighScoreTableTest : public SceneStage {
protected:
    HighScoreTable* showTable(bool onTitle) {
        engine::Scene* scene = engine::Scene::create();
        HighScoreTable* table = HighScoreTable::create(onTitle);
        // Single player and adventure is the starting choice, so tests fill adventureScoresSingle
        // before calling this.
        table->refresh(false, GameModeAdventure);
        table->setDelegate(&closer);
        scene->addChild(table);
        show(scene);
        return table;
    }
    // One scroll step and its 0.2 s.
    static void scroll(HighScoreTable* table, _ouyaControllerButton button) {
        table->buttonPressed(button);
        // At thirty steps to a second the move takes six. The seventh makes sure it is over, as a
        // press during the move would be lost.
        frames(7);
    }
    int linesDrawn() {
        // The renderer is asked about what has been drawn, so a step has to run after a change
        // before the answer is current.
        frames(1);
        return static_cast<int>(renderer.findAll("HighScoreTable", "Line").size());
    }
    bool highlightDrawn() {
        frames(1);
        return renderer.find("HighScoreTable", "SolidRect") != nullptr;
    }

    Closer closer;
};

TEST_F(HighScoreTableTest, ScrollingStepsOneRowAtATimeUpToTheLastFiveRows) {
    HighScoreTable* table = showTable(false);
    ASSERT_EQ(table->getRows().size(), 10u);
    EXPECT_FLOAT_EQ(table->getRows()[1]->getPositionY(), 50.0f);
    scroll(table, OuyaButtonDpadUp);
    EXPECT_EQ(table->getScrollIndex(), 0) << "up from the top";

    // The stick and the pad both scroll. The second press comes while the first is still moving
    // the rows, so together they make one step.
    table->buttonPressed(OuyaButtonStickDown);
    table->buttonPressed(OuyaButtonDpadDown);
    EXPECT_TRUE(table->isMoving());
    frames(7);
    EXPECT_EQ(table->getScrollIndex(), 1) << "a press during the step is ignored";
    // Rows are 72 apart, as 128 and 200 show. The second row rises from 50 to 128, which is 78:
    // one row plus the lift of 6.
    EXPECT_FLOAT_EQ(table->getRows()[1]->getPositionY(), 128.0f);
    EXPECT_FLOAT_EQ(table->getRows()[0]->getPositionY(), 200.0f) << "the first scroll lifts the rows by 6";
    EXPECT_EQ(table->getRows()[0]->getChildren()[0]->getOpacity(), 0) << "row 1 scrolled out of view";

    // Six steps are asked for in all, but ten rows with five in view allow only five, so the last
    // press changes nothing.
    for (int i = 0; i < 5; ++i) {
        scroll(table, OuyaButtonDpadDown);
    }
    EXPECT_EQ(table->getScrollIndex(), 5);
    EXPECT_EQ(table->getDrawnScroll(), 5);
    EXPECT_EQ(linesDrawn(), 5);
}

TEST_F(HighScoreTableTest, OnlyTheFirstFourVisibleRowsShowTheHighlight) {
    HighScoreTable* table = showTable(false);
    table->highlightCellAtIndex(3);
    EXPECT_TRUE(highlightDrawn()) << "rank 4";
    // Indexes count from 0, so index 4 is the fifth row in view. One scroll makes it the fourth,
    // and the highlight is drawn without being set again.
    table->highlightCellAtIndex(4);
    EXPECT_FALSE(highlightDrawn()) << "rank 5 is the fifth visible row";
    scroll(table, OuyaButtonDpadDown);
    EXPECT_TRUE(table->isHighlightVisible());
    EXPECT_TRUE(highlightDrawn()) << "after one scroll";
}

TEST_F(HighScoreTableTest, EachRowTellsHowTheRunEnded) {
    // The row still has "Rat" as its killer, so the text shows that the Satan flag takes
    // precedence over the name.
    HighScoreEntry satan = row(900);
    satan.killedSatan = true;
    satan.turnCount = 1200;
    EXPECT_EQ(HighScoreTable::outcomeTextForEntry(satan), "Killed Satan after 1200 turns.");
    HighScoreEntry seeded = row(100, PlayerClassScoundrel);
    seeded.killer = "Monster";
    seeded.turnCount = 300;
    EXPECT_EQ(HighScoreTable::outcomeTextForEntry(seeded), "Killed by Monster after 300 turns.");

    struct Picture {
        PlayerClass pc;
        int armour;
        const char* frame;
    };
    // Without a class the armour is ignored and the multiplayer picture is used. A number with no
    // armour name of its own, here 9, falls back to the general "Armor" picture, so a file name
    // always results.
    for (const Picture& expected : {Picture{NoPlayerClass, 2, "HighScore-Multiplayer.png"},
                                    Picture{PlayerClassWizard, 0, "HighScore-Wizard-Robes.png"},
                                    Picture{PlayerClassCrusader, 3, "HighScore-Crusader-Plate.png"},
                                    Picture{PlayerClassBruiser, 9, "HighScore-Bruiser-Armor.png"}}) {
        HighScoreEntry entry = row(10, expected.pc);
        entry.armorClass = static_cast<_armorClass>(expected.armour);
        EXPECT_EQ(HighScoreTable::pictureFrameForEntry(entry), expected.frame);
    }

    // Has to be set before showTable, whose refresh turns the settings' rows into nodes.
    getGameSettings()->adventureScoresSingle = {satan};
    HighScoreTable* table = showTable(false);
    EXPECT_EQ(textsOf(table->getRows()[0].get()),
              (std::vector<std::string>{"1.", "Wizard", "Killed Satan after 1200 turns.", "900"}));
}

TEST_F(HighScoreTableTest, OnTheTitleTheShouldersSwitchTablesAndAClosesIt) {
    HighScoreTable* table = showTable(true);
    table->buttonPressed(OuyaButtonL1);
    EXPECT_TRUE(table->isMultiplayer());
    // Taken after the switch, so that the row looked at belongs to the multiplayer table.
    const engine::Node* first = table->getRows()[0].get();
    EXPECT_EQ(textsOf(first).at(1), "Multiplayer");
    bool multiplayerPicture = false;
    for (const engine::RefPtr<engine::Node>& child : first->getChildren()) {
        if (auto* picture = dynamic_cast<const engine::Sprite*>(child.get())) {
            multiplayerPicture = picture->getDisplayName() == "HighScore-Multiplayer.png";
        }
    }
    EXPECT_TRUE(multiplayerPicture);
    table->buttonPressed(OuyaButtonR1);
    EXPECT_FALSE(table->isMultiplayer());

    table->buttonPressed(OuyaButtonL2);
    EXPECT_EQ(table->getMode(), GameModeEndless);
    table->buttonPressed(OuyaButtonR2);
    EXPECT_EQ(table->getMode(), GameModeAdventure) << "both triggers flip the mode";
    table->buttonPressed(OuyaButtonA);
    EXPECT_EQ(closer.closed, 1);

    // The same delegate is set on this table too, so a count that stays at 1 shows that A is
    // ignored off the title.
    HighScoreTable* afterRun = showTable(false);
    afterRun->buttonPressed(OuyaButtonL1);
    afterRun->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(afterRun->isMultiplayer()) << "off the title the shoulders do nothing";
    EXPECT_EQ(closer.closed, 1);
}

struct ShortTable {
    const char* name;
    int rowCount;
    // The rows beyond the five in view, and never below 0: seven rows allow 2, three rows allow
    // none.
    int scrollsPossible;
};

class ShortTableTest : public HighScoreTableTest, public ::testing::WithParamInterface<ShortTable> {};

TEST_P(ShortTableTest, ScrollLinesAndHighlightKeepToTheRowsThereAre) {
    const ShortTable& kind = GetParam();
    getGameSettings()->adventureScoresSingle = rows(kind.rowCount);
    HighScoreTable* table = showTable(false);
    EXPECT_EQ(linesDrawn(), std::min(kind.rowCount, 5));
    // Four presses are more than any of these tables can use, so the index has to stop at its
    // limit. With seven rows it stops at 2 and five lines remain; with three rows it stays at 0
    // and three lines remain.
    for (int i = 0; i < 4; ++i) {
        scroll(table, OuyaButtonDpadDown);
    }
    EXPECT_EQ(table->getScrollIndex(), kind.scrollsPossible);
    EXPECT_EQ(linesDrawn(), std::min(kind.rowCount - kind.scrollsPossible, 5));
    // The row count is the first index past the end, and for the empty table that is 0. It must be
    // turned into -1, the value for no highlight.
    table->highlightCellAtIndex(kind.rowCount);
    EXPECT_EQ(table->getHighlightIndex(), -1) << "no such row";
    EXPECT_FALSE(highlightDrawn());
}

// The last argument turns each name into the suffix of its test's name, so the names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, ShortTableTest,
                         ::testing::Values(ShortTable{"Empty", 0, 0}, ShortTable{"Three", 3, 0},
                                           ShortTable{"Seven", 7, 2}),
                         [](const ::testing::TestParamInfo<ShortTable>& param) { return param.param.name; });

TEST_F(HighScoreTableTest, SwitchingTablesAHundredTimesLeavesAsManyNodesAsOnce) {
    HighScoreTable* table = showTable(true);
    table->buttonPressed(OuyaButtonL1);
    // The count is taken with the multiplayer adventure table shown. The hundred presses flip the
    // mode fifty times and the player count fifty times, both even, so the same table is shown at
    // the end and any surplus node was left behind by a switch.
    const int afterOne = nodesUnder(table);
    for (int i = 0; i < 100; ++i) {
        table->buttonPressed(i % 2 == 0 ? OuyaButtonL2 : OuyaButtonR1);
    }
    EXPECT_EQ(nodesUnder(table), afterOne);
}

}  // namespace

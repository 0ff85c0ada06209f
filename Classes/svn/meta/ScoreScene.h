#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/loop/KeyMapping.h"
#include "svn/meta/HighScoreTable.h"
#include "svn/meta/SceneKeyboard.h"

// The scene that closes every run. On entry, once, it shows the kill tally (one cell per monster kind)
// and the final score, commits a copy of the run record to the score table of the current mode and
// player count, saves the settings, shows the win or lose banner with its music and ends the saved run.
// The first O shows the score table with the new row highlighted; the second returns to the title.
// After a tutorial game it shows no tally, scores 0, loses, and commits, saves and ends nothing.
//
// Controller 1 is polled once a frame, in draw, and its buttons arrive as controller 1's characters,
// the same way the keyboard's do. Made with its default constructor (the caller autoreleases it) or
// with create, and shown by replacing the running scene.
class ScoreScene : public engine::Scene, public SceneKeyboard {
public:
    static constexpr float kButtonLock = 0.35f;
    static constexpr float kLockStep = 0.05f;
    static constexpr int kCellsPerRow = 8;
    static constexpr float kCellStep = 150.0f;
    static constexpr float kCellRowStep = 90.0f;

    static ScoreScene* create();

    ScoreScene();

    void onEnter() override;
    void onExit() override;
    // Draws nothing of its own, then polls controller 1.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    void insertText(const char* text, int length) override;
    void deleteBackward() override {}

    void updateInput();

    bool isTableShown() const { return tableShown_; }
    // 1 to 10, or -1 when the run did not make the table.
    int getRank() const { return rank_; }
    int getFinalScore() const { return finalScore_; }
    engine::Node* getTally() const { return tally_.get(); }
    HighScoreTable* getTable() const { return table_.get(); }
    engine::Label* getFinalScoreLabel() const { return finalScoreLabel_.get(); }
    engine::Sprite* getBanner() const { return banner_.get(); }

private:
    // Tally, score, commit, save, banner and music, the end of the saved run: once, on the first entry.
    void initMenu();
    void layOutKillCells();
    void commitRun();
    void showOutcome(bool tutorial);
    void showTable();
    void leaveForTitle();

    // The part of the design area that the window shows.
    engine::Rect visibleArea_;
    bool tableShown_ = false;
    bool menuBuilt_ = false;
    bool leaving_ = false;
    engine::RefPtr<engine::Node> tally_;
    engine::RefPtr<HighScoreTable> table_;
    int rank_ = -1;
    int finalScore_ = 0;
    engine::RefPtr<ButtonGroup> buttons_;
    engine::RefPtr<engine::Label> finalScoreLabel_;
    engine::RefPtr<engine::Sprite> banner_;
    KeyMapping mapping_;
};

#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLDirection.h"
#include "svn/interface/HudElementBg.h"
#include "svn/loop/MenuResponder.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/HighScoreEntry.h"
#include "svn/meta/HighScoreTableDelegate.h"

// The panel that shows one of the four score tables, five rows at a time, scrolled with the d-pad or
// the stick. Each row shows the rank, a class-and-armour picture, the score, the class and how the run
// ended. On the title the shoulders switch between the single-player and multiplayer tables (L1, R1)
// and between Adventure and Endless (L2, R2), and A closes it through the delegate.
//
// A restored file may hold fewer than ten rows: the scroll, the lines and the highlight keep to the
// rows there are.
class HighScoreTable : public engine::Node, public MenuResponder {
public:
    static constexpr float kRowHeight = 72.0f;
    static constexpr float kScrollTime = 0.2f;
    static constexpr int kVisibleRows = 5;
    // Only the first four visible rows show the highlight.
    static constexpr int kHighlightedRows = 4;
    static constexpr float kPanelWidth = 284.0f;
    static constexpr float kPanelHeight = 460.0f;

    static HighScoreTable* create(bool onTitle);

    // Shows the table of that player count and mode from the settings; the scroll goes back to the top
    // and the highlight is hidden.
    void refresh(bool multiplayer, _gameMode mode);
    // Marks the row; shown at once when it lies in the first four visible rows. A row the table does not
    // have is ignored.
    void highlightCellAtIndex(int index);

    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}
    // Both flip their setting whatever the direction.
    void cyclePlayers(_VTLDirection direction);
    void cycleMode(_VTLDirection direction);
    // The end of a scroll step.
    void doneMoving();
    // Fades every child of the row in or out over one scroll step.
    void updateCellVisibility(engine::Node* row, bool visible);

    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) override;

    // Not owned; the title sets itself.
    void setDelegate(HighScoreTableDelegate* delegate) { delegate_ = delegate; }
    int getScrollIndex() const { return scrollIndex_; }
    int getDrawnScroll() const { return drawnScroll_; }
    bool isMoving() const { return moving_; }
    int getHighlightIndex() const { return highlightIndex_; }
    bool isHighlightVisible() const { return highlightVisible_; }
    bool isMultiplayer() const { return multiplayer_; }
    _gameMode getMode() const { return mode_; }
    // One node per row of the table shown, top row first.
    const std::vector<engine::RefPtr<engine::Node>>& getRows() const { return rows_; }
    HudElementBg* getBackground() const { return background_.get(); }

    // The picture frame of a row: the multiplayer picture for class 0, else class and armour.
    static std::string pictureFrameForEntry(const HighScoreEntry& entry);
    // "Killed Satan" or "Killed by <killer>", then " after <turns> turns.".
    static std::string outcomeTextForEntry(const HighScoreEntry& entry);

private:
    explicit HighScoreTable(bool onTitle) : onTitle_(onTitle) {}
    void initTable();
    void removeFrame();
    engine::Node* makeRow(const HighScoreEntry& entry, int index) const;
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // The row lies in the first four visible places and exists.
    bool isHighlightable(int index) const;
    float scrolledRowY(int index) const;

    engine::RefPtr<HudElementBg> background_;
    engine::RefPtr<engine::Sprite> header_;
    engine::RefPtr<engine::Sprite> footer_;
    bool onTitle_;
    int scrollIndex_ = 0;
    std::vector<engine::RefPtr<engine::Node>> rows_;
    bool moving_ = false;
    int drawnScroll_ = 0;
    int highlightIndex_ = -1;
    bool highlightVisible_ = false;
    engine::RefPtr<engine::Label> modeLabel_;
    engine::RefPtr<engine::Label> playersLabel_;
    _gameMode mode_ = GameModeAdventure;
    bool multiplayer_ = false;
    HighScoreTableDelegate* delegate_ = nullptr;
};

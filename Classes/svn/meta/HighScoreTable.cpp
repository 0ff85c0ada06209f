/*
 * Shows one of the four score tables as a framed, scrolling list with an optional highlighted row.
 * create builds only the frame; refresh picks the table, rebuilds the rows and returns to the top,
 * and buttonPressed then scrolls or, on the title screen, switches tables or closes. A scroll
 * moves scrollIndex_ at once and animates the rows towards it, while drawnScroll_ keeps the old
 * position for draw until doneMoving ends the step. rows_ runs parallel to the score table, so one
 * index serves for both. A highlight has to be set after refresh, which hides it.
 */
#include "svn/meta/HighScoreTable.h"

#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/CustomDrawing.h"
#include "svn/core/FormattedText.h"
#include "svn/interface/ButtonGroup.h"
#include "svn/loop/KeyMapping.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";
constexpr float kFrameOffset = 230.0f;
constexpr float kLineHalfWidth = 140.0f;
constexpr float kHighlightLimit = 209.0f;
constexpr engine::Color4F kHighlightColour{64.0f / 255.0f, 192.0f / 255.0f, 1.0f, 1.0f};
constexpr engine::Color4F kLineColour{0.0f, 0.0f, 0.0f, 1.0f};

engine::Label* blackLabel(const std::string& text, float size, const engine::Size& box,
                          engine::TextHAlignment alignment) {
    engine::Label* label = engine::Label::create(text, kFont, size, box, alignment);
    label->setColor(engine::Color3B{0, 0, 0});
    return label;
}

// Makes the same choice as GameSettings::currentScoreTable, but from its arguments, so that
// browsing the tables leaves the mode and player count in the settings untouched.
std::vector<HighScoreEntry>& tableFor(bool multiplayer, _gameMode mode) {
    GameSettings* settings = getGameSettings();
    if (multiplayer) {
        return mode == GameModeAdventure ? settings->adventureScoresMulti : settings->endlessScoresMulti;
    }
    return mode == GameModeAdventure ? settings->adventureScoresSingle : settings->endlessScoresSingle;
}

}  // namespace

HighScoreTable* HighScoreTable::create(bool onTitle) {
    auto* table = new HighScoreTable(onTitle);
    table->initTable();
    table->autorelease();
    return table;
}

// Builds the frame alone, and runs again from refresh after removeFrame. The z orders put the
// panel (-1) behind the rows (0), and the header and footer (10) in front of them.
void HighScoreTable::initTable() {
    background_ = HudElementBg::create(engine::Size(kPanelWidth, kPanelHeight), false);
    addChild(background_, -1);
    const engine::Vec2 panel = background_->getPosition();
    header_ = engine::Sprite::create("high-score-header.png");
    header_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    header_->setPosition(panel + engine::Vec2(0.0f, kFrameOffset));
    addChild(header_, 10);
    footer_ = engine::Sprite::create("high-score-footer.png");
    footer_->setPosition(panel - engine::Vec2(0.0f, kFrameOffset));
    addChild(footer_, 10);
    ButtonGroup* buttons =
        onTitle_ ? ButtonGroup::createForTitleMenu(OuyaButtonNone, OuyaButtonA, OuyaButtonNone,
                                                   OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, 1)
                 : ButtonGroup::createForGameMenu(OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, OuyaButtonO,
                                                  OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, 1);
    buttons->setPosition(footer_->getContentSize().width / 2.0f, 0.0f);
    // As a child of the footer the button group is placed relative to it, and it leaves the scene
    // when removeFrame detaches the footer.
    footer_->addChild(buttons, 100);
}

void HighScoreTable::removeFrame() {
    // The header and the footer (with its buttons) go with the panel, so switching tables never piles
    // up frames.
    for (engine::Node* part :
         {static_cast<engine::Node*>(background_.get()), static_cast<engine::Node*>(header_.get()),
          static_cast<engine::Node*>(footer_.get())}) {
        if (part != nullptr) {
            part->removeFromParentAndCleanup(true);
        }
    }
    // These references keep the nodes alive while they are detached, so they are dropped last. The
    // null background_ also tells refresh that there is no frame to rebuild.
    background_ = nullptr;
    header_ = nullptr;
    footer_ = nullptr;
}

// Switches to another table, or reloads the present one after its scores changed, since the rows
// are copies made as text and pictures. Both members are set first because makeRow reads
// multiplayer_ for its layout.
void HighScoreTable::refresh(bool multiplayer, _gameMode mode) {
    multiplayer_ = multiplayer;
    mode_ = mode;
    if (background_) {
        removeFrame();
        initTable();
    }
    const std::vector<HighScoreEntry>& table = tableFor(multiplayer, mode);
    // The two labels hang on the table itself, not on the frame, so they are created once and
    // outlast each rebuild of the frame.
    if (!modeLabel_) {
        modeLabel_ = blackLabel("", 18.0f, engine::Size(192.0f, 18.0f), engine::TextHAlignment::Center);
        modeLabel_->setPosition(-64.0f, -220.0f);
        addChild(modeLabel_, 20);
        playersLabel_ = blackLabel("", 18.0f, engine::Size(192.0f, 18.0f), engine::TextHAlignment::Center);
        playersLabel_->setPosition(-64.0f, -244.0f);
        addChild(playersLabel_, 20);
    }
    for (const engine::RefPtr<engine::Node>& row : rows_) {
        row->removeFromParentAndCleanup(true);
    }
    rows_.clear();
    // The new rows are laid out for scroll position 0, so both scroll values must return there
    // with them. highlightIndex_ is kept and only its visibility is cleared.
    scrollIndex_ = 0;
    drawnScroll_ = 0;
    highlightVisible_ = false;
    for (std::size_t i = 0; i < table.size(); ++i) {
        engine::Node* row = makeRow(table[i], static_cast<int>(i));
        addChild(row, 0);
        rows_.emplace_back(row);
        updateCellVisibility(row, i < static_cast<std::size_t>(kVisibleRows));
    }
}

// The row's origin is its bottom edge: draw puts the separator at that y and fills the highlight
// from there up by kRowHeight. The children are placed relative to it, so moving the row node
// moves them all.
engine::Node* HighScoreTable::makeRow(const HighScoreEntry& entry, int index) const {
    engine::Node* row = engine::Node::create();
    row->setPosition(-108.0f, 122.0f - kRowHeight * static_cast<float>(index));

    engine::Label* rank = blackLabel(formattedText("%i.", index + 1), 18.0f, engine::Size(24.0f, 24.0f),
                                     engine::TextHAlignment::Center);
    rank->setPosition(-22.0f, 54.0f);
    row->addChild(rank);

    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(pictureFrameForEntry(entry));
    picture->setPosition(8.0f, multiplayer_ ? 40.0f : 50.0f);
    row->addChild(picture, 1);

    engine::Label* score = blackLabel(formattedText("%i", entry.score), 18.0f, engine::Size(128.0f, 24.0f),
                                      engine::TextHAlignment::Center);
    score->setPosition(8.0f, multiplayer_ ? 6.0f : 18.0f);
    row->addChild(score, 1);

    engine::log("Making Class Label");
    const std::string className =
        multiplayer_ ? std::string("Multiplayer") : formattedText("%s", stringForPlayerClass(entry.pc));
    engine::Label* classLine =
        blackLabel(className, 18.0f, engine::Size(128.0f, 18.0f), engine::TextHAlignment::Left);
    classLine->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    classLine->setPosition(42.0f, 54.0f);
    row->addChild(classLine);

    engine::Label* outcome = blackLabel(outcomeTextForEntry(entry), 18.0f, engine::Size(190.0f, 40.0f),
                                        engine::TextHAlignment::Left);
    outcome->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    outcome->setPosition(42.0f, 54.0f - 32.0f);
    row->addChild(outcome);

    // Rows below the visible part start fully transparent. Otherwise the fade to 0 that refresh
    // starts next would let them show for a moment outside the list.
    if (index >= kVisibleRows) {
        for (const engine::RefPtr<engine::Node>& child : row->getChildren()) {
            child->setOpacity(0);
        }
    }
    return row;
}

// The choice rests on the entry's class, not on multiplayer_, so a single-player row whose saved
// class was out of range, and was therefore read as none, also gets the multiplayer picture.
std::string HighScoreTable::pictureFrameForEntry(const HighScoreEntry& entry) {
    if (entry.pc == NoPlayerClass) {
        return "HighScore-Multiplayer.png";
    }
    return formattedText("HighScore-%s-%s.png", stringForPlayerClass(entry.pc),
                         stringForArmorClass(entry.armorClass).c_str());
}

// A win over Satan takes precedence and leaves the killer out. The seeded row 3, with killer
// "Monster" and 300 turns, reads "Killed by Monster after 300 turns."
std::string HighScoreTable::outcomeTextForEntry(const HighScoreEntry& entry) {
    const std::string ending =
        entry.killedSatan ? std::string("Killed Satan") : formattedText("Killed by %s", entry.killer.c_str());
    return ending + formattedText(" after %i turns.", entry.turnCount);
}

// An index past the end is refused and the former highlight stays. A negative index is accepted
// and switches the highlight off, because isHighlightable rejects it.
void HighScoreTable::highlightCellAtIndex(int index) {
    if (index >= rowCount()) {
        engine::log("score table: no row %d to highlight in %d", index, rowCount());
        return;
    }
    highlightIndex_ = index;
    highlightVisible_ = isHighlightable(index);
}

bool HighScoreTable::isHighlightable(int index) const {
    return index >= 0 && index < rowCount() && index >= scrollIndex_ &&
           index < scrollIndex_ + kHighlightedRows;
}

// The translated button decides on scrolling, while the default branch compares the button as it
// came in. Scrolling works in both places, but closing and switching need the title screen and a
// delegate.
void HighScoreTable::buttonPressed(_ouyaControllerButton button) {
    int step = 0;
    switch (dPadEquivalentOfLSInput(button)) {
        case OuyaButtonDpadUp:
            if (scrollIndex_ == 0) {
                return;
            }
            step = -1;
            break;
        case OuyaButtonDpadDown:
            // With no more rows than fit, the right side is zero or negative, so the list stays at
            // the top.
            if (scrollIndex_ >= rowCount() - kVisibleRows) {
                return;
            }
            step = 1;
            break;
        default:
            if (!onTitle_ || delegate_ == nullptr) {
                return;
            }
            if (button == OuyaButtonA) {
                delegate_->leaderboardWillClose();
            } else if (button == OuyaButtonL1) {
                cyclePlayers(DirectionLeft);
            } else if (button == OuyaButtonR1) {
                cyclePlayers(DirectionRight);
            } else if (button == OuyaButtonL2) {
                cycleMode(DirectionLeft);
            } else if (button == OuyaButtonR2) {
                cycleMode(DirectionRight);
            }
            return;
    }
    // A press during a running scroll is dropped, not queued. Table switches and closing have
    // returned before this test, so they work in mid-scroll too.
    if (moving_) {
        return;
    }
    scrollIndex_ += step;
    // At the start of a scroll the highlight can only go out, when its row leaves the range. One
    // that comes into range waits for doneMoving.
    if (highlightVisible_) {
        highlightVisible_ = isHighlightable(highlightIndex_);
    }
    moving_ = true;
    for (int i = 0; i < rowCount(); ++i) {
        engine::Node* row = rows_[static_cast<std::size_t>(i)].get();
        row->stopAllActions();
        row->runAction(
            engine::MoveTo::create(kScrollTime, engine::Vec2(row->getPositionX(), scrolledRowY(i))));
        updateCellVisibility(row, i >= scrollIndex_ && i < scrollIndex_ + kVisibleRows);
    }
    // The timer has the same length as the row moves and runs on the table, so it still ends the
    // scroll if refresh replaces the rows meanwhile.
    runAction(engine::Sequence::create(engine::DelayTime::create(kScrollTime),
                                       engine::CallFunc::create(this, &HighScoreTable::doneMoving)));
}

// The target comes from the indexes alone, so repeated scrolls add up no error. At scroll 0 row 0
// goes to 200 - kRowHeight, and at scroll 1 row 1 takes that same place. The cast drops any
// fraction.
float HighScoreTable::scrolledRowY(int index) const {
    return static_cast<float>(static_cast<int>(200.0f + kRowHeight * static_cast<float>(scrollIndex_) -
                                               (kRowHeight * static_cast<float>(index) + kRowHeight)));
}

// With two values to choose from, left and right both flip to the other one, so the direction is
// ignored here and in cycleMode.
void HighScoreTable::cyclePlayers(_VTLDirection) {
    refresh(!multiplayer_, mode_);
}

void HighScoreTable::cycleMode(_VTLDirection) {
    refresh(multiplayer_, mode_ == GameModeAdventure ? GameModeEndless : GameModeAdventure);
}

void HighScoreTable::doneMoving() {
    moving_ = false;
    drawnScroll_ = scrollIndex_;
    highlightVisible_ = isHighlightable(highlightIndex_);
}

// Fades the children one by one, since they carry the text and picture. Stopping their actions
// first keeps an unfinished fade from working against the new one.
void HighScoreTable::updateCellVisibility(engine::Node* row, bool visible) {
    for (const engine::RefPtr<engine::Node>& child : row->getChildren()) {
        child->stopAllActions();
        child->runAction(engine::FadeTo::create(kScrollTime, visible ? 255 : 0));
    }
}

void HighScoreTable::draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWindow) {
    engine::CustomDrawing drawing(renderer, *this, "HighScoreTable", nodeToWindow);
    drawing.setLineWidth(2.0f);
    // The window is the one from before a running scroll, but y is read from the moving rows, so
    // the separators travel with them.
    for (int i = drawnScroll_; i < drawnScroll_ + kVisibleRows && i < rowCount(); ++i) {
        const float y = rows_[static_cast<std::size_t>(i)]->getPositionY();
        drawing.drawLine(engine::Vec2(-kLineHalfWidth, y), engine::Vec2(kLineHalfWidth, y), kLineColour);
    }
    drawing.setLineWidth(1.0f);
    if (highlightIndex_ < 0 || highlightIndex_ >= rowCount() || !highlightVisible_) {
        return;
    }
    const float y = rows_[static_cast<std::size_t>(highlightIndex_)]->getPositionY();
    const int whole = static_cast<int>(y);
    // The limit is tested on the truncated y: 209.9 becomes 209 and is still drawn, 210 is not.
    // This drops the highlight while its row is too far from the panel's middle.
    if (whole < -static_cast<int>(kHighlightLimit) || whole > static_cast<int>(kHighlightLimit)) {
        return;
    }
    drawing.drawSolidRect(engine::Vec2(-kLineHalfWidth, y), engine::Vec2(kLineHalfWidth, y + kRowHeight),
                          kHighlightColour);
}

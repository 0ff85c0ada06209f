#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/loop/MenuResponder.h"
#include "svn/meta/TitleMenuCallback.h"

// The menu between New Game and class selection: row 0 is Start Game, row 1 the difficulty, which
// left, right (and O) step through Beginner, Normal and Vantrel in the stored settings at once. Up and
// down alternate between the rows; O on Start Game runs the start operation, A the cancel one. Every
// game started from the title is an Adventure game.
class VTLDifficultySelectMenu : public engine::Node, public MenuResponder {
public:
    static constexpr int kRows = 2;

    static VTLDifficultySelectMenu* create(const TitleMenuCallback& start, const TitleMenuCallback& cancel);

    // Shows the stored difficulty, makes the game mode Adventure and places the markers.
    void updateSelection();
    // On the difficulty row: the next (right, 1) or previous (left, 3) difficulty; nothing on Start Game.
    void cycleCurrentSetting(int direction);
    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}

    int getSelectedRow() const { return selectedRow_; }
    engine::Label* getValueLabel() const { return valueLabel_.get(); }
    engine::Sprite* getMarker(int index) const { return markers_[static_cast<std::size_t>(index & 1)].get(); }

private:
    VTLDifficultySelectMenu() = default;
    void initMenu();

    std::array<engine::RefPtr<engine::Node>, kRows> rows_;
    engine::RefPtr<engine::Label> valueLabel_;
    int selectedRow_ = 0;
    TitleMenuCallback start_;
    TitleMenuCallback cancel_;
    std::array<engine::RefPtr<engine::Sprite>, 2> markers_;
};

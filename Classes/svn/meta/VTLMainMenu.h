#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/loop/MenuResponder.h"
#include "svn/meta/TitleMenuCallback.h"

// The title's main menu: a column of nine slots of which five may hold a button (Continue, New Game,
// High Scores, Tutorial, Settings). Up and down move the selection over the visible buttons, wrapping
// round; O runs the selected button's operation on the title. Without a saved run Continue has no
// button and its place stays empty.
class VTLMainMenu : public engine::Node, public MenuResponder {
public:
    static constexpr int kSlots = 9;
    static constexpr int kContinueSlot = 1;
    static constexpr int kNewGameSlot = 2;
    static constexpr int kHighScoresSlot = 3;
    static constexpr int kTutorialSlot = 4;
    static constexpr int kSettingsSlot = 5;
    static constexpr float kSelectSeconds = 0.3f;

    static VTLMainMenu* create(const TitleMenuCallback& newGame, const TitleMenuCallback& highScores,
                               const TitleMenuCallback& tutorial, const TitleMenuCallback& settings,
                               const TitleMenuCallback& continueGame);

    void selectMenuButton(int slot);
    void buttonPressed(_ouyaControllerButton button) override;
    void buttonReleased(_ouyaControllerButton) override {}

    int getSelectedIndex() const { return selectedIndex_; }
    // None for a slot without a button.
    engine::Sprite* getButton(int slot) const;
    // The sheet frame of a button number: two digits below 10, as many as it has from 10 on.
    static std::string frameNameForNumber(int number);

private:
    VTLMainMenu() = default;
    void initMenu();
    void moveSelection(int step);

    std::array<engine::RefPtr<engine::Sprite>, kSlots> buttons_;
    std::array<TitleMenuCallback, kSlots> slots_;
    int selectedIndex_ = 0;
};

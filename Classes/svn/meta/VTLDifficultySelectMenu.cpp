/*
 * Builds the menu's labels and markers and turns controller buttons into changes of row or
 * difficulty. The difficulty lives only in the shared GameSettings, so a press writes it there and
 * updateSelection then redraws the label and markers from the settings and selectedRow_. The nodes
 * are built once, inside create, and updateSelection relies on them being there.
 */
#include "svn/meta/VTLDifficultySelectMenu.h"

#include "svn/interface/HudElementBg.h"
#include "svn/meta/GameSettings.h"

namespace {

constexpr const char* kFont = "PixAntiqua.ttf";
constexpr engine::Color3B kInk{32, 32, 32};

struct DifficultyLook {
    const char* name;
    engine::Color3B colour;
};
// Indexed by the stored difficulty, so reordering the rows changes what a stored number means.
// kDifficultyCount bounds the lookups and the wrap and has to match the number of rows.
constexpr DifficultyLook kDifficulties[] = {
    {"Beginner", {80, 100, 200}},
    {"Normal", {32, 32, 32}},
    {"Vantrel", {200, 32, 32}},
};
constexpr int kDifficultyCount = 3;

}  // namespace

VTLDifficultySelectMenu* VTLDifficultySelectMenu::create(const TitleMenuCallback& start,
                                                         const TitleMenuCallback& cancel) {
    auto* menu = new VTLDifficultySelectMenu();
    menu->start_ = start;
    menu->cancel_ = cancel;
    menu->setScale(3.0f);
    menu->initMenu();
    // Hands the reference from new to the autorelease pool; a caller keeps the menu by adding it
    // to a parent or retaining it.
    menu->autorelease();
    return menu;
}

void VTLDifficultySelectMenu::initMenu() {
    HudElementBg* startPanel = HudElementBg::create(engine::Size(200.0f, 80.0f), false);
    startPanel->setPosition(0.0f, -80.0f);
    engine::Label* startLabel = engine::Label::create("Start Game", kFont, 36.0f);
    startLabel->setColor(kInk);
    startPanel->addChild(startLabel);
    addChild(startPanel);
    rows_[0] = startPanel;

    engine::Label* rowLabel = engine::Label::create("Difficulty: ", kFont, 36.0f, engine::Size(256.0f, 36.0f),
                                                    engine::TextHAlignment::Left);
    rowLabel->setColor(kInk);
    rowLabel->setPosition(-60.0f, 74.0f);
    addChild(rowLabel);
    valueLabel_ =
        engine::Label::create("", kFont, 36.0f, engine::Size(256.0f, 36.0f), engine::TextHAlignment::Center);
    valueLabel_->setColor(kInk);
    valueLabel_->setPosition(rowLabel->getPosition() + engine::Vec2(200.0f, 0.0f));
    addChild(valueLabel_);
    rows_[1] = valueLabel_.get();

    for (engine::RefPtr<engine::Sprite>& marker : markers_) {
        marker = engine::Sprite::create("AptitudeMarker.png");
        marker->setScale(2.0f);
        addChild(marker);
    }
    selectedRow_ = 0;
    updateSelection();
}

void VTLDifficultySelectMenu::updateSelection() {
    GameSettings* settings = getGameSettings();
    // A stored value outside the table leaves the label's text and colour as they were.
    if (settings->difficulty >= 0 && settings->difficulty < kDifficultyCount) {
        const DifficultyLook& look = kDifficulties[settings->difficulty];
        valueLabel_->setString(look.name);
        valueLabel_->setColor(look.colour);
    }
    // Written on each refresh, including the one in initMenu, so the mode is already set when
    // start_ runs.
    settings->gameMode = GameModeAdventure;
    const engine::Vec2 base(0.0f, rows_[static_cast<std::size_t>(selectedRow_)]->getPositionY());
    const engine::Vec2 offset(selectedRow_ == 0 ? 72.0f : 128.0f, 0.0f);
    // The offset counts twice: the markers stand at x -144 and 144 beside Start Game, and at -256
    // and 256 on the difficulty row.
    markers_[0]->setPosition(base - offset * 2.0f);
    markers_[1]->setPosition(base + offset * 2.0f);
}

void VTLDifficultySelectMenu::cycleCurrentSetting(int direction) {
    if (selectedRow_ == 0) {
        return;
    }
    GameSettings* settings = getGameSettings();
    if (settings->difficulty >= 0 && settings->difficulty < kDifficultyCount) {
        const int step = direction == 1 ? 1 : direction == 3 ? -1 : 0;
        // Adding the count keeps the left operand of % from going negative: left from 0 gives (0 -
        // 1 + 3) % 3 = 2, right from 2 gives 6 % 3 = 0.
        settings->difficulty = (settings->difficulty + step + kDifficultyCount) % kDifficultyCount;
    }
    updateSelection();
}

void VTLDifficultySelectMenu::buttonPressed(_ouyaControllerButton button) {
    switch (button) {
        case OuyaButtonDpadUp:
        case OuyaButtonDpadDown:
            // Two rows: either way is the other row.
            selectedRow_ = 1 - selectedRow_;
            updateSelection();
            break;
        case OuyaButtonDpadLeft:
            cycleCurrentSetting(3);
            break;
        case OuyaButtonDpadRight:
            cycleCurrentSetting(1);
            break;
        case OuyaButtonO:
            if (selectedRow_ == 0) {
                start_.run();
            } else {
                cycleCurrentSetting(1);
            }
            break;
        case OuyaButtonA:
            cancel_.run();
            break;
        default:
            break;
    }
}

/*
 * Builds a column of sprite buttons from the callbacks it is given and moves a selection over
 * them. A slot gets a button only if its callback is set and it has a frame number, and the
 * callbacks and buttons share the slot number as index. The selection is shown by scale alone: the
 * chosen button grows to full size while the others shrink to 0.8.
 */
#include "svn/meta/VTLMainMenu.h"

#include <string>

#include "engine/actions/EaseSineOut.h"
#include "engine/actions/ScaleTo.h"

#include "svn/core/FormattedText.h"

namespace {

// The sheet frame of each slot's button; 0 for a slot that never has one.
constexpr int kFrameNumbers[VTLMainMenu::kSlots] = {0, 1, 2, 4, 5, 9, 0, 0, 0};

}  // namespace

VTLMainMenu* VTLMainMenu::create(const TitleMenuCallback& newGame, const TitleMenuCallback& highScores,
                                 const TitleMenuCallback& tutorial, const TitleMenuCallback& settings,
                                 const TitleMenuCallback& continueGame) {
    auto* menu = new VTLMainMenu();
    // The slots are filled before initMenu, which reads them to decide which buttons to make.
    menu->slots_[kContinueSlot] = continueGame;
    menu->slots_[kNewGameSlot] = newGame;
    menu->slots_[kHighScoresSlot] = highScores;
    menu->slots_[kTutorialSlot] = tutorial;
    menu->slots_[kSettingsSlot] = settings;
    menu->initMenu();
    menu->autorelease();
    return menu;
}

std::string VTLMainMenu::frameNameForNumber(int number) {
    return number < 10 ? formattedText("title-screen-buttons_0%i.png", number)
                       : formattedText("title-screen-buttons_%i.png", number);
}

void VTLMainMenu::initMenu() {
    engine::Node* container = engine::Node::create();
    addChild(container, 1);
    int first = -1;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!slots_[static_cast<std::size_t>(slot)].isSet() || kFrameNumbers[slot] == 0) {
            continue;
        }
        engine::Sprite* button =
            engine::Sprite::createWithSpriteFrameName(frameNameForNumber(kFrameNumbers[slot]));
        // With a height of 50 the step is 60, so slot 1 sits at y 60, slot 2 at 0 and slot 3 at
        // -60.
        const float h = button->getContentSize().height;
        // Placed by slot number, so an empty slot leaves its gap.
        button->setPosition(0.0f, 120.0f - h * 1.2f * static_cast<float>(slot));
        container->addChild(button, 1);
        buttons_[static_cast<std::size_t>(slot)] = button;
        if (first < 0) {
            first = slot;
        }
    }
    // The lowest slot with a button starts selected: Continue when it is there, otherwise New Game
    // if that is set.
    if (first >= 0) {
        selectMenuButton(first);
    }
}

engine::Sprite* VTLMainMenu::getButton(int slot) const {
    return slot >= 0 && slot < kSlots ? buttons_[static_cast<std::size_t>(slot)].get() : nullptr;
}

void VTLMainMenu::selectMenuButton(int slot) {
    selectedIndex_ = slot;
    for (int i = 0; i < kSlots; ++i) {
        engine::Sprite* button = buttons_[static_cast<std::size_t>(i)].get();
        if (button == nullptr) {
            continue;
        }
        // Ends a scaling still under way from a quick earlier move, so that two actions don't pull
        // on the same scale.
        button->stopAllActions();
        button->runAction(
            engine::EaseSineOut::create(engine::ScaleTo::create(kSelectSeconds, i == slot ? 1.0f : 0.8f)));
    }
}

void VTLMainMenu::moveSelection(int step) {
    int slot = selectedIndex_;
    // At most one round: a menu without a visible button keeps its selection.
    for (int tried = 0; tried < kSlots; ++tried) {
        // Adding kSlots keeps the index from going negative. Up from slot 1 tries 0, 8, 7 and 6,
        // which have no button, and lands on 5. The ninth try is the starting slot itself, so a
        // lone button is selected again.
        slot = (slot + step + kSlots) % kSlots;
        engine::Sprite* button = getButton(slot);
        if (button != nullptr && button->isVisible()) {
            selectMenuButton(slot);
            return;
        }
    }
}

void VTLMainMenu::buttonPressed(_ouyaControllerButton button) {
    switch (button) {
        case OuyaButtonDpadDown:
            moveSelection(1);
            break;
        case OuyaButtonDpadUp:
            moveSelection(-1);
            break;
        case OuyaButtonO:
            if (selectedIndex_ >= 0 && selectedIndex_ < kSlots) {
                slots_[static_cast<std::size_t>(selectedIndex_)].run();
            }
            break;
        default:
            break;
    }
}

/*
 * Builds a grid of button pictures from a table that gives each menu button its controller button.
 * The three named factories fill such a table and end in create, which makes the pictures, counts
 * them and then places them one by one through addButton. Placement relies on the total and the
 * column count being set first. The numeric order of MenuButton ties together the icon table, the
 * picture table and the order on screen.
 */
#include "svn/interface/ButtonGroup.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Texture.h"

namespace {

// Indexed by MenuButton, so the order here must follow the enum; a new button needs its entry at
// the same place in both.
constexpr const char* kButtonPictures[ButtonGroup::kMenuButtonCount] = {
    "menu-button-add.png",
    "menu-button-apply.png",
    "menu-button-buy.png",
    "menu-button-eat.png",
    "menu-button-equip.png",
    "menu-button-unequip.png",
    "menu-button-exit.png",
    "menu-button-exitred.png",
    "menu-button-free.png",
    "menu-button-info.png",
    "menu-button-remove.png",
    "menu-button-restore.png",
    "menu-button-throw.png",
    "menu-button-tools.png",
    "menu-button-use.png",
    // Dropping shows the same picture as removing.
    "menu-button-remove.png",
    "menu-button-learn.png",
};

// Crisp pixels, anchored at the lower-left corner.
void prepareSmallPicture(engine::Sprite* picture) {
    // Aliased sampling keeps the pixels hard-edged. It is set on the texture, so it affects
    // whatever else draws from that texture.
    if (engine::Texture* texture = picture->getTexture()) {
        texture->setAliasTexParameters();
    }
    picture->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
}

}  // namespace

ButtonGroup::ButtonIcons ButtonGroup::noButtons() {
    ButtonIcons icons;
    // A fresh std::array of enum values is uninitialised; filling it makes every button absent
    // until a factory names it.
    icons.fill(OuyaButtonNone);
    return icons;
}

ButtonGroup* ButtonGroup::create(int columns, const ButtonIcons& icons) {
    // Buttons are collected before the group exists because addButton needs the final count to
    // centre the rows.
    std::vector<engine::Sprite*> buttons;
    for (std::size_t kind = 0; kind < icons.size(); ++kind) {
        if (icons[kind] == OuyaButtonNone) {
            continue;
        }
        engine::Sprite* button = engine::Sprite::create(pictureForButton(static_cast<MenuButton>(kind)));
        // The icon becomes a child of the button and so moves with it when the button is placed
        // later.
        addIconToButton(button, icons[kind]);
        buttons.push_back(button);
    }
    auto* group = new ButtonGroup();
    group->initWithButtons(static_cast<int>(buttons.size()), columns);
    group->autorelease();
    for (engine::Sprite* button : buttons) {
        // The lower-left anchor goes with the positions addButton computes, which are the corners
        // of the cells and not their centres.
        prepareSmallPicture(button);
        group->addButton(button);
    }
    return group;
}

ButtonGroup* ButtonGroup::createForItem(_ouyaControllerButton eatIcon, _ouyaControllerButton equipIcon,
                                        _ouyaControllerButton unequipIcon, _ouyaControllerButton throwIcon,
                                        _ouyaControllerButton useIcon, _ouyaControllerButton dropIcon,
                                        int columns) {
    ButtonIcons icons = noButtons();
    icons[Eat] = eatIcon;
    icons[Equip] = equipIcon;
    icons[Unequip] = unequipIcon;
    icons[Throw] = throwIcon;
    icons[Use] = useIcon;
    icons[Drop] = dropIcon;
    return create(columns, icons);
}

ButtonGroup* ButtonGroup::createForGameMenu(_ouyaControllerButton addIcon, _ouyaControllerButton applyIcon,
                                            _ouyaControllerButton buyIcon, _ouyaControllerButton exitIcon,
                                            _ouyaControllerButton /*fifthIcon*/,
                                            _ouyaControllerButton removeIcon, _ouyaControllerButton learnIcon,
                                            int columns) {
    // Buttons that this menu does not name stay absent. The order of these assignments has no
    // effect on the layout, which follows the enum.
    ButtonIcons icons = noButtons();
    icons[Add] = addIcon;
    icons[Apply] = applyIcon;
    icons[Buy] = buyIcon;
    icons[Exit] = exitIcon;
    icons[Remove] = removeIcon;
    icons[Learn] = learnIcon;
    return create(columns, icons);
}

ButtonGroup* ButtonGroup::createForTitleMenu(_ouyaControllerButton buyIcon, _ouyaControllerButton exitRedIcon,
                                             _ouyaControllerButton freeIcon, _ouyaControllerButton infoIcon,
                                             _ouyaControllerButton restoreIcon,
                                             _ouyaControllerButton toolsIcon, int columns) {
    ButtonIcons icons = noButtons();
    icons[Buy] = buyIcon;
    icons[ExitRed] = exitRedIcon;
    icons[Free] = freeIcon;
    icons[Info] = infoIcon;
    icons[Restore] = restoreIcon;
    icons[Tools] = toolsIcon;
    return create(columns, icons);
}

bool ButtonGroup::initWithButtons(int buttonCount, int columns) {
    // The column count is a divisor in rows and addButton, so 0 must not get through.
    if (columns < 1) {
        engine::log("button group with %d columns, laid out in one", columns);
        columns = 1;
    }
    buttonCount_ = buttonCount;
    columns_ = columns;
    return true;
}

int ButtonGroup::rows() const {
    // Division rounded up: 7 buttons in 3 columns give (7 + 2) / 3 = 3 rows, and no buttons give
    // 0.
    return (buttonCount_ + columns_ - 1) / columns_;
}

void ButtonGroup::addButton(engine::Sprite* button) {
    // The number of children serves as the index of the next cell, so any other child added to the
    // group would shift the buttons after it.
    const int placed = static_cast<int>(getChildrenCount());
    // Each position is worked out from the size of the button being placed, so the grid lines up
    // only when the pictures are equally large.
    buttonSize_ = button->getContentSize();
    const float w = buttonSize_.width;
    const float h = buttonSize_.height;
    const int row = placed / columns_;
    const int shortRow = buttonCount_ % columns_;
    // Only the last row can be short; a remainder of 0 means it is full. With 5 buttons in 3
    // columns the last row holds 2, whose left edges fall at x -w and 0, while the first row
    // starts at -1.5w.
    const int inRow = (row == rows() - 1 && shortRow != 0) ? shortRow : columns_;
    // With two rows the lower edges lie at y h and 0.
    const float y = -static_cast<float>(row) * h + static_cast<float>(rows()) * h / 2.0f;
    const float x = static_cast<float>(placed % columns_) * w - static_cast<float>(inRow) * w / 2.0f;
    button->setPosition(x, y);
    addChild(button, 1);
    // Covers the full grid, so a short last row does not narrow it.
    setContentSize(engine::Size(static_cast<float>(columns_) * w, static_cast<float>(rows()) * h));
}

void ButtonGroup::addIconToButton(engine::Sprite* button, _ouyaControllerButton controllerButton) {
    const char* picture = iconForControllerButton(controllerButton);
    // The button is still laid out, only without an icon; create leaves out nothing but
    // OuyaButtonNone.
    if (picture == nullptr) {
        return;
    }
    engine::Sprite* icon = engine::Sprite::create(picture);
    prepareSmallPicture(icon);
    icon->setPosition(0.0f, 0.0f);
    button->addChild(icon, 1);
}

const char* ButtonGroup::pictureForButton(MenuButton button) {
    // The bound keeps a value such as kMenuButtonCount itself from reading past the table.
    return button < kMenuButtonCount ? kButtonPictures[button] : "";
}

const char* ButtonGroup::iconForControllerButton(_ouyaControllerButton controllerButton) {
    // The four face buttons are named by their position on the pad, so O maps to the lower one and
    // Y to the upper one.
    switch (controllerButton) {
        case OuyaButtonY:
            return "controller-face-up.png";
        case OuyaButtonO:
            return "controller-face-down.png";
        case OuyaButtonA:
            return "controller-face-right.png";
        case OuyaButtonU:
            return "controller-face-left.png";
        case OuyaButtonL1:
            return "controller-shoulder-l.png";
        case OuyaButtonL2:
            return "controller-shoulder-l2.png";
        case OuyaButtonR1:
            return "controller-shoulder-r.png";
        case OuyaButtonR2:
            return "controller-shoulder-r2.png";
        default:
            return nullptr;
    }
}

#pragma once

#include <array>
#include <cstddef>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "svn/loop/OuyaControllerButton.h"

// A small grid of menu-button pictures, each carrying the picture of the controller button that
// triggers it. It only shows; the menu that owns it handles the buttons. Rows are centred on the
// group's origin, a short last row included, and run downward from half the group's height.
class ButtonGroup : public engine::Node {
public:
    // The menu buttons in the fixed order in which a group lays them out.
    enum MenuButton : std::size_t {
        Add,
        Apply,
        Buy,
        Eat,
        Equip,
        Unequip,
        Exit,
        ExitRed,
        Free,
        Info,
        Remove,
        Restore,
        Throw,
        Tools,
        Use,
        Drop,
        Learn,
        kMenuButtonCount,
    };
    // For each menu button, the controller button whose icon it carries; OuyaButtonNone leaves it out.
    using ButtonIcons = std::array<_ouyaControllerButton, kMenuButtonCount>;

    // Fewer than one column counts as one.
    static ButtonGroup* create(int columns, const ButtonIcons& icons);
    static ButtonGroup* createForItem(_ouyaControllerButton eatIcon, _ouyaControllerButton equipIcon,
                                      _ouyaControllerButton unequipIcon, _ouyaControllerButton throwIcon,
                                      _ouyaControllerButton useIcon, _ouyaControllerButton dropIcon,
                                      int columns);
    // The fifth button places nothing.
    static ButtonGroup* createForGameMenu(_ouyaControllerButton addIcon, _ouyaControllerButton applyIcon,
                                          _ouyaControllerButton buyIcon, _ouyaControllerButton exitIcon,
                                          _ouyaControllerButton fifthIcon, _ouyaControllerButton removeIcon,
                                          _ouyaControllerButton learnIcon, int columns);
    static ButtonGroup* createForTitleMenu(_ouyaControllerButton buyIcon, _ouyaControllerButton exitRedIcon,
                                           _ouyaControllerButton freeIcon, _ouyaControllerButton infoIcon,
                                           _ouyaControllerButton restoreIcon, _ouyaControllerButton toolsIcon,
                                           int columns);
    // Every button absent.
    static ButtonIcons noButtons();

    // Places the next button of the grid and adds it at z 1.
    void addButton(engine::Sprite* button);
    // The icon of a face or shoulder button on the button's origin; other buttons have none.
    static void addIconToButton(engine::Sprite* button, _ouyaControllerButton controllerButton);

    static const char* pictureForButton(MenuButton button);
    // None for a button without an icon.
    static const char* iconForControllerButton(_ouyaControllerButton controllerButton);

    int getButtonCount() const { return buttonCount_; }
    int getColumns() const { return columns_; }

private:
    ButtonGroup() = default;
    bool initWithButtons(int buttonCount, int columns);
    int rows() const;

    int buttonCount_ = 0;
    int columns_ = 1;
    engine::Size buttonSize_;
};

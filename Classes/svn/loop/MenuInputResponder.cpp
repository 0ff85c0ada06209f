/*
 * Hands a player's characters to a menu as buttons, with the left stick folded onto the d-pad. The
 * menu is held in two forms: the node shows whether it still exists, and the MenuResponder pointer
 * takes the calls.
 */
#include "svn/loop/MenuInputResponder.h"

#include "engine/base/RefPtr.h"

MenuInputResponder* MenuInputResponder::create(const KeyMapping& mapping, Player* player,
                                               engine::Node* menu) {
    auto* asMenu = dynamic_cast<MenuResponder*>(menu);
    // A node that is not a MenuResponder yields null, which the caller must expect.
    if (asMenu == nullptr) {
        return nullptr;
    }
    auto* responder = new MenuInputResponder(mapping, player, menu, asMenu);
    responder->autorelease();
    return responder;
}

_ouyaControllerButton MenuInputResponder::buttonFor(char c) const {
    return dPadEquivalentOfLSInput(getMapping().mappingForButton(c));
}

void MenuInputResponder::buttonPressed(char c) {
    // The menu may close itself from its handler; it lives until the handler returns.
    engine::RefPtr<engine::Node> menu(node_.get());
    if (menu) {
        menu_->buttonPressed(buttonFor(c));
    }
}

void MenuInputResponder::buttonReleased(char c) {
    engine::RefPtr<engine::Node> menu(node_.get());
    // Once the menu is gone, releases are dropped; menu_ may be used only while the node exists.
    if (menu) {
        menu_->buttonReleased(buttonFor(c));
    }
}

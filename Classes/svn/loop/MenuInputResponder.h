#pragma once

#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "svn/loop/MenuResponder.h"
#include "svn/loop/VTLInputResponder.h"

// While a menu is open, hands its player's characters to the menu as buttons, the left stick folded
// onto the d-pad. The menu is not held; once it is gone its characters do nothing.
class MenuInputResponder : public VTLInputResponder {
public:
    // None when the node is not a menu.
    static MenuInputResponder* create(const KeyMapping& mapping, Player* player, engine::Node* menu);

    void buttonPressed(char c) override;
    void buttonReleased(char c) override;
    // The menu's node while it lives.
    engine::Node* getMenuNode() const { return node_.get(); }

private:
    MenuInputResponder(const KeyMapping& mapping, Player* player, engine::Node* node, MenuResponder* menu)
        : VTLInputResponder(mapping, player), node_(node), menu_(menu) {}
    _ouyaControllerButton buttonFor(char c) const;

    engine::WeakRef<engine::Node> node_;
    // The node itself, as a menu.
    MenuResponder* menu_;
};

#pragma once

#include "svn/loop/OuyaControllerButton.h"

// What every controller-driven menu answers: a button went down or came up. Menus are nodes that also
// derive from this; the input layer hands them their player's buttons with the left stick already
// folded onto the d-pad, and the title and score screens call the same two operations themselves.
class MenuResponder {
public:
    virtual ~MenuResponder() = default;
    virtual void buttonPressed(_ouyaControllerButton button) = 0;
    virtual void buttonReleased(_ouyaControllerButton button) = 0;

protected:
    MenuResponder() = default;
    MenuResponder(const MenuResponder&) = default;
    MenuResponder& operator=(const MenuResponder&) = default;
};

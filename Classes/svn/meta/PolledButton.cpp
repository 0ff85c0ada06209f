/*
 * Reduces one poll of a controller to at most one menu button by testing in a fixed order and
 * returning the first match. Buttons after the match are not asked, so their locks are not
 * started.
 */
#include "svn/meta/PolledButton.h"

#include <utility>

std::optional<_ouyaControllerButton> polledMenuButton(ConsoleController& record, float leftX, float leftY) {
    static constexpr std::pair<_controllerButton, _ouyaControllerButton> kFaces[] = {
        {ControllerButtonFaceUp, OuyaButtonY},
        {ControllerButtonFaceDown, OuyaButtonO},
        {ControllerButtonFaceRight, OuyaButtonA},
        {ControllerButtonFaceLeft, OuyaButtonU},
    };
    for (const auto& [recordButton, button] : kFaces) {
        if (record.isKeyDown(recordButton)) {
            return button;
        }
    }
    // There is no dead zone here: any tilt counts, and up is tested before right, so a stick at x
    // = 0.9, y = 0.1 reads as up.
    if (record.isKeyDown(ControllerButtonDPadUp) || leftY > 0.0f) {
        return OuyaButtonDpadUp;
    }
    if (record.isKeyDown(ControllerButtonDPadRight) || leftX > 0.0f) {
        return OuyaButtonDpadRight;
    }
    if (record.isKeyDown(ControllerButtonDPadDown) || leftY < 0.0f) {
        return OuyaButtonDpadDown;
    }
    if (record.isKeyDown(ControllerButtonDPadLeft) || leftX < 0.0f) {
        return OuyaButtonDpadLeft;
    }
    static constexpr std::pair<_controllerButton, _ouyaControllerButton> kRest[] = {
        {ControllerButtonR1, OuyaButtonR1},     {ControllerButtonR2, OuyaButtonR2},
        {ControllerButtonL1, OuyaButtonL1},     {ControllerButtonL2, OuyaButtonL2},
        {ControllerButtonHome, OuyaButtonHome},
    };
    for (const auto& [recordButton, button] : kRest) {
        if (record.isKeyDown(recordButton)) {
            return button;
        }
    }
    // Nothing held and the stick at rest: the caller gets no button.
    return std::nullopt;
}

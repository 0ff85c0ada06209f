#pragma once

#include <cstdint>

// The game-wide controller button codes that menus receive and that key mappings translate.
enum _ouyaControllerButton : std::int32_t {
    OuyaButtonDpadUp = 0,
    OuyaButtonDpadDown = 1,
    OuyaButtonDpadRight = 2,
    OuyaButtonDpadLeft = 3,
    OuyaButtonY = 4,
    // Confirm.
    OuyaButtonO = 5,
    // Back and cancel.
    OuyaButtonA = 6,
    OuyaButtonU = 7,
    OuyaButtonL1 = 8,
    OuyaButtonL2 = 9,
    OuyaButtonR1 = 10,
    OuyaButtonR2 = 11,
    // The answer for a character that a mapping does not hold.
    OuyaButtonUnmapped = 12,
    OuyaButtonStickLeft = 13,
    OuyaButtonStickRight = 14,
    OuyaButtonStickUp = 15,
    OuyaButtonStickDown = 16,
    OuyaButtonHome = 17,
    OuyaButtonNone = 18,
};

#pragma once

#include <array>

#include "svn/loop/OuyaControllerButton.h"

// One player's characters, one per controller button: a pressed button reaches the game as its
// character, typed or polled alike, and the responders turn the character back into the button. The
// default characters are therefore also the keyboard's bindings.
//
// Byte positions: 0 to 3 the d-pad (up, down, right, left), 4 Y, 5 A, 6 O, 7 U, 8 to 11 L1, L2, R1,
// R2, 12 to 15 the left stick (left, right, up, down), 16 a spare character that belongs to the
// mapping but to no button, 17 home. A and O sit in this order although their codes are 6 and 5.
// A plain value, copied into every slot and responder that uses it; it starts all zero.
struct KeyMapping {
    static constexpr int kCharacters = 18;
    static constexpr int kSpareByte = 16;
    static constexpr int kHomeByte = 17;
    // The character that stands for no button; no default mapping holds it.
    static constexpr char kNoButton = '`';

    // The button's character; the backquote for the unmapped and no-button codes and any code outside
    // the table. The spare character is never given.
    char buttonForMapping(_ouyaControllerButton button) const;
    // The button of a character, the first byte that equals it deciding; the unmapped code (12) for a
    // character that no button has, the spare one included.
    _ouyaControllerButton mappingForButton(char c) const;
    // Whether any of the eighteen characters, the spare one included, is c.
    bool containsMapping(char c) const;
    char getHomeCharacter() const { return characters[kHomeByte]; }

    std::array<char, kCharacters> characters{};
};

// Writes controller n's default characters (n = 1 to 4); any other n leaves the mapping as it is.
void createDefaultMappingForController(KeyMapping* mapping, int n);

// Folds the left stick onto the d-pad for menus and targeting: stick left, right, up and down give
// d-pad left, right, up and down; every other code is given back unchanged.
_ouyaControllerButton dPadEquivalentOfLSInput(_ouyaControllerButton button);

/*
 * Translates controller buttons to characters and back, and supplies the default characters of
 * four controllers. One direction indexes a table by button code, while the other searches a
 * separate ordered list, so both tables must change together when a byte moves.
 */
#include "svn/loop/KeyMapping.h"

#include <cstring>
#include <iterator>
#include <string>

namespace {

// Negative, so it cannot be mistaken for a position in the character array.
constexpr int kNoByte = -1;

// The byte of each button code, in code order; the unmapped and no-button codes have none.
constexpr int kByteForButton[] = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, kNoByte, 12, 13, 14, 15, 17, kNoByte};

// The order in which a character is looked for, each byte with the code it stands for.
struct ByteAndButton {
    int byte;
    _ouyaControllerButton button;
};
// The order matters only when two buttons share a character. Byte 16 is left out, so the spare
// character finds no button.
constexpr ByteAndButton kLookupOrder[] = {
    {0, OuyaButtonDpadUp},     {2, OuyaButtonDpadRight},   {1, OuyaButtonDpadDown}, {3, OuyaButtonDpadLeft},
    {4, OuyaButtonY},          {5, OuyaButtonA},           {6, OuyaButtonO},        {7, OuyaButtonU},
    {8, OuyaButtonL1},         {9, OuyaButtonL2},          {10, OuyaButtonR1},      {11, OuyaButtonR2},
    {12, OuyaButtonStickLeft}, {13, OuyaButtonStickRight}, {14, OuyaButtonStickUp}, {15, OuyaButtonStickDown},
    {17, OuyaButtonHome},
};

// Bytes 0 to 17 of each controller's default mapping.
constexpr char kDefaultCharacters[][KeyMapping::kCharacters + 1] = {
    "eqcztgvf2134adws<b",
    "iklj[';/8790upmo>n",
    "EQCZTGVF!$@#ADWS<B",
    "IKLJ{|:?*&()UPMO>N",
};
// A literal that is too short would still compile, padded with zeros; these checks catch it.
static_assert(std::char_traits<char>::length(kDefaultCharacters[0]) == KeyMapping::kCharacters &&
              std::char_traits<char>::length(kDefaultCharacters[1]) == KeyMapping::kCharacters &&
              std::char_traits<char>::length(kDefaultCharacters[2]) == KeyMapping::kCharacters &&
              std::char_traits<char>::length(kDefaultCharacters[3]) == KeyMapping::kCharacters);

}  // namespace

char KeyMapping::buttonForMapping(_ouyaControllerButton button) const {
    // The range test comes first because the code is used as an index. Code 5 reads byte 6, which
    // is 'v' in controller 1's defaults.
    if (button < 0 || button >= static_cast<int>(std::size(kByteForButton)) ||
        kByteForButton[button] == kNoByte) {
        return kNoButton;
    }
    return characters[static_cast<std::size_t>(kByteForButton[button])];
}

_ouyaControllerButton KeyMapping::mappingForButton(char c) const {
    for (const ByteAndButton& entry : kLookupOrder) {
        if (characters[static_cast<std::size_t>(entry.byte)] == c) {
            return entry.button;
        }
    }
    // Controller 1's '<' ends here, although containsMapping accepts it.
    return OuyaButtonUnmapped;
}

bool KeyMapping::containsMapping(char c) const {
    for (char character : characters) {
        if (character == c) {
            return true;
        }
    }
    return false;
}

void createDefaultMappingForController(KeyMapping* mapping, int n) {
    if (mapping == nullptr || n < 1 || n > static_cast<int>(std::size(kDefaultCharacters))) {
        return;
    }
    // Controller 1 reads row 0. Exactly 18 characters are copied, leaving out the literal's
    // terminator.
    std::memcpy(mapping->characters.data(), kDefaultCharacters[n - 1], KeyMapping::kCharacters);
}

_ouyaControllerButton dPadEquivalentOfLSInput(_ouyaControllerButton button) {
    switch (button) {
        case OuyaButtonStickLeft:
            return OuyaButtonDpadLeft;
        case OuyaButtonStickRight:
            return OuyaButtonDpadRight;
        case OuyaButtonStickUp:
            return OuyaButtonDpadUp;
        case OuyaButtonStickDown:
            return OuyaButtonDpadDown;
        default:
            return button;
    }
}

/*
 * Checks the table that ties controller buttons to keyboard characters, both from a button code to
 * its character and from a character back to its button. Defaults exist for controllers 1 to 4,
 * and a code without a character answers with a backquote. The order in which the bytes are
 * compared, the handling of unknown controller numbers and the folding of the left stick onto the
 * D-pad are checked as well.
 */
#include "svn/loop/KeyMapping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// For a number outside 1 to 4 nothing is filled in, and the mapping would come back all zero.
KeyMapping defaultMapping(int controller) {
    KeyMapping mapping;
    createDefaultMappingForController(&mapping, controller);
    return mapping;
}

// Both ends are included. Going through int allows codes outside the range of real buttons to be
// asked for.
std::string charactersForCodes(const KeyMapping& mapping, int first, int last) {
    std::string characters;
    for (int code = first; code <= last; ++code) {
        characters += mapping.buttonForMapping(static_cast<_ouyaControllerButton>(code));
    }
    return characters;
}

TEST(KeyMappingTest, DefaultCharactersByButtonCode) {
    // The position in the string is the button code: 'v' stands at position 5, and the next test
    // leads 'v' back to OuyaButtonO. Codes 12 and 18 give the backquote.
    EXPECT_EQ(charactersForCodes(defaultMapping(1), 0, 18), "eqcztvgf2134`adwsb`");
    EXPECT_EQ(charactersForCodes(defaultMapping(4), 0, 18), "IKLJ{:|?*&()`UPMON`");
    for (int outside : {19, -1, 100}) {
        EXPECT_EQ(defaultMapping(1).buttonForMapping(static_cast<_ouyaControllerButton>(outside)), '`');
    }
}

TEST(KeyMappingTest, EveryDefaultButtonCharacterLeadsBackToItsButtonAndOnlyThere) {
    for (int controller = 1; controller <= 4; ++controller) {
        KeyMapping mapping = defaultMapping(controller);
        // Stops at 17 because code 18 gives the backquote, which leads to OuyaButtonUnmapped and
        // so can't lead back to 18.
        for (int code = 0; code <= 17; ++code) {
            if (code == OuyaButtonUnmapped) {
                continue;
            }
            char c = mapping.buttonForMapping(static_cast<_ouyaControllerButton>(code));
            EXPECT_EQ(mapping.mappingForButton(c), code) << "controller " << controller << " '" << c << "'";
        }
        EXPECT_FALSE(mapping.containsMapping('`'));
        EXPECT_EQ(mapping.mappingForButton('`'), OuyaButtonUnmapped);
        const char spare = controller % 2 == 1 ? '<' : '>';
        EXPECT_TRUE(mapping.containsMapping(spare)) << "the spare character belongs to the mapping";
        EXPECT_EQ(mapping.mappingForButton(spare), OuyaButtonUnmapped) << "but to no button";
    }
    EXPECT_EQ(defaultMapping(1).mappingForButton('v'), OuyaButtonO);
    EXPECT_EQ(defaultMapping(1).mappingForButton('g'), OuyaButtonA);
    EXPECT_EQ(defaultMapping(1).mappingForButton('w'), OuyaButtonStickUp);
    EXPECT_EQ(defaultMapping(3).buttonForMapping(OuyaButtonDpadUp), 'E');
}

TEST(KeyMappingTest, TheFirstEqualByteInLookupOrderDecides) {
    KeyMapping mapping;
    // With all bytes equal, whichever comparison comes first succeeds, so the result names the
    // button that is asked first.
    mapping.characters.fill('x');
    EXPECT_EQ(mapping.mappingForButton('x'), OuyaButtonDpadUp);
    mapping.characters[0] = 'a';
    EXPECT_EQ(mapping.mappingForButton('x'), OuyaButtonDpadRight) << "byte 2 is asked before byte 1";
    mapping.characters.fill('0');
    // Bytes 5 and 6 compete and byte 5 wins. Byte positions differ from button codes: A is byte 5
    // here, while its default 'g' stands at code 6 in the string above.
    mapping.characters[5] = mapping.characters[6] = 'y';
    EXPECT_EQ(mapping.mappingForButton('y'), OuyaButtonA) << "byte 5 is A";
}

TEST(KeyMappingTest, AMappingStartsZeroAndOnlyKnownControllersFillIt) {
    KeyMapping fresh;
    for (char c : fresh.characters) {
        EXPECT_EQ(c, '\0');
    }
    for (int outside : {0, 5, -3}) {
        // Begins with a filled mapping, so a call that cleared it would be noticed as well as one
        // that filled it.
        KeyMapping mapping = defaultMapping(2);
        KeyMapping before = mapping;
        createDefaultMappingForController(&mapping, outside);
        EXPECT_EQ(std::memcmp(&mapping, &before, sizeof mapping), 0) << outside;
    }
}

TEST(KeyMappingTest, TheLeftStickFoldsOntoTheDPad) {
    const struct {
        _ouyaControllerButton in;
        _ouyaControllerButton out;
    } cases[] = {
        {OuyaButtonStickLeft, OuyaButtonDpadLeft},
        {OuyaButtonStickRight, OuyaButtonDpadRight},
        {OuyaButtonStickUp, OuyaButtonDpadUp},
        {OuyaButtonStickDown, OuyaButtonDpadDown},
        {OuyaButtonO, OuyaButtonO},
        {OuyaButtonUnmapped, OuyaButtonUnmapped},
    };
    // The four stick directions change; the last two rows show that other values come back as they
    // are.
    for (const auto& fold : cases) {
        EXPECT_EQ(dPadEquivalentOfLSInput(fold.in), fold.out) << fold.in;
    }
}

}  // namespace

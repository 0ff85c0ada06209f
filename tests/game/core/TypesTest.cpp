/*
 * Checks the converters between texts and enumeration values. The first tests go from text to
 * value and pin down the accepted spellings and the fallback of each converter. The next go from
 * value to text, including numbers outside the enumeration, and then send each text back through
 * its converter. The last two cover the stack type converter, which also logs when it meets a text
 * it does not know.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "svn/Types.h"

namespace {

struct TextCase {
    const char* text;
    int expected;
};

// Takes any converter that accepts a C string. Casting the result to int lets one kind of table
// serve enumerations of different types, and a null text is printed as "(null)" because it cannot
// be streamed.
template <typename Converter>
void expectConversions(Converter convert, std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) {
        EXPECT_EQ(static_cast<int>(convert(c.text)), c.expected)
            << '"' << (c.text ? c.text : "(null)") << '"';
    }
}

TEST(Types, DamageTypeTextsMatchWholeAndCaseSensitively) {
    // Two capitalisations of each word are accepted, and "magic" and "magical" mean the same.
    // Anything else gives 0, the same value as physical, so the result does not tell whether a
    // text was known.
    expectConversions(dmgTypeForString, {{"physical", 0},
                                         {"Physical", 0},
                                         {"magical", 1},
                                         {"Magical", 1},
                                         {"magic", 1},
                                         {"Magic", 1},
                                         {"godly", 2},
                                         {"Godly", 2},
                                         {"fire", 3},
                                         {"Fire", 3},
                                         {"MAGIC", 0},
                                         {"Fire ", 0},
                                         {"", 0},
                                         {nullptr, 0}});
}

TEST(Types, OtherTextConvertersFallBackToTheirDefaults) {
    // Unknown texts give 3 here, a value that none of the known texts has.
    expectConversions(healthChangeBuffTypeForString,
                      {{"purify", 0}, {"Poison", 1}, {"burn", 2}, {"Burn", 2}, {"BURN", 3}, {nullptr, 3}});
    expectConversions(buffTriggerForString, {{"Connect", 0}, {"Crit", 1}, {"connect", 2}, {"", 2}});
    // 0 stands for no match, and "All" is not a known text either.
    expectConversions(playerClassForString, {{"bruiser", 1},
                                             {"Bruiser", 1},
                                             {"crusader", 2},
                                             {"Scoundrel", 3},
                                             {"scoundrel", 3},
                                             {"Wizard", 4},
                                             {"WIZARD", 0},
                                             {"All", 0},
                                             {nullptr, 0}});
    // The whole file name must match: "Plate" without its extension falls back to 0, the value of
    // "Robes.png".
    expectConversions(armorClassForImageName, {{"Robes.png", 0},
                                               {"Leather.png", 1},
                                               {"Chain.png", 2},
                                               {"Plate.png", 3},
                                               {"Plate", 0},
                                               {"plate.png", 0}});
    expectConversions(behaviourForString, {{"Melee", 0}, {"Ranged", 1}, {"Coward", 2}, {"coward", 3}});
    // The fallback is 1, the value of "Normal", not the first value.
    expectConversions(intLevelForString, {{"Smart", 0}, {"Vegetable", 2}, {"Normal", 1}, {"", 1}});
    // The texts are full enumerator names; the short forms "Custom" and "Offscreen" fall back to
    // 0.
    expectConversions(spawnerPlacementTypeForString, {{"SpawnerLocationAndAdjacentLocations", 0},
                                                      {"SpawnerPlacementTypeOffscreen", 1},
                                                      {"SpawnerPlacementTypeCustom", 2},
                                                      {"Custom", 0},
                                                      {"Offscreen", 0}});
}

TEST(Types, ValueTextsHaveFallbacksOutsideTheirEnumerations) {
    EXPECT_EQ(stringForDmgType(DmgTypeMagic), "Magic");
    // One number past the last value and one below the first, so both ends of the range are
    // covered.
    EXPECT_EQ(stringForDmgType(static_cast<_dmgType>(4)), "");
    EXPECT_EQ(stringForDmgType(static_cast<_dmgType>(-1)), "");
    EXPECT_EQ(stringForStackType(StackTypeExtend), "extend");
    EXPECT_EQ(stringForStackType(static_cast<_stackType>(3)), "");
    EXPECT_EQ(stringForArmorClass(ArmorClassPlate), "Plate");
    // Armor falls back to a readable word where the damage and stack texts fall back to an empty
    // one.
    EXPECT_EQ(stringForArmorClass(static_cast<_armorClass>(4)), "Armor");
    EXPECT_STREQ(stringForPlayerClass(PlayerClassScoundrel), "Scoundrel");
    EXPECT_STREQ(stringForPlayerClass(NoPlayerClass), "NoPlayerClass");
    // AllPlayerClasses has no text of its own: this converter gives it the same text as
    // NoPlayerClass, while the lowercase one gives an empty string.
    EXPECT_STREQ(stringForPlayerClass(AllPlayerClasses), "NoPlayerClass");
    EXPECT_STREQ(lowercaseStringForPlayerClass(PlayerClassWizard), "wizard");
    EXPECT_STREQ(lowercaseStringForPlayerClass(AllPlayerClasses), "");
}

TEST(Types, EveryValueTextIsAcceptedBack) {
    for (int value = 0; value <= 3; ++value) {
        // The temporary string lives until the end of the whole expression, so the pointer from
        // c_str() stays valid during the call.
        EXPECT_EQ(dmgTypeForString(stringForDmgType(static_cast<_dmgType>(value)).c_str()), value);
        // The converter knows image file names only, so the extension has to be added before the
        // text is sent back.
        const std::string armor = stringForArmorClass(static_cast<_armorClass>(value)) + ".png";
        EXPECT_EQ(armorClassForImageName(armor.c_str()), value);
    }
    for (int value = 0; value <= 2; ++value) {
        EXPECT_EQ(stackTypeForString(stringForStackType(static_cast<_stackType>(value)).c_str()), value);
    }
    // Starts at 1, because 0 is what the converter gives for a text it does not know.
    for (int value = 1; value <= 4; ++value) {
        const auto playerClass = static_cast<PlayerClass>(value);
        EXPECT_EQ(playerClassForString(stringForPlayerClass(playerClass)), value);
        EXPECT_EQ(playerClassForString(lowercaseStringForPlayerClass(playerClass)), value);
    }
}

TEST(Types, UnknownStackTypeWritesOneAssertionLine) {
    struct Case {
        const char* text;
        _stackType expected;
        // The number of log lines expected: 0 for a known text, 1 for an unknown, empty or null
        // one.
        int lines;
    };
    const Case cases[] = {{"stack", StackTypeStack, 0},   {"Replace", StackTypeReplace, 0},
                          {"extend", StackTypeExtend, 0}, {"Stacks", StackTypeStack, 1},
                          {"", StackTypeStack, 1},        {nullptr, StackTypeStack, 1}};
    for (const Case& c : cases) {
        engine::LogCapture capture;
        EXPECT_EQ(stackTypeForString(c.text), c.expected);
        EXPECT_EQ(capture.count("function:stackTypeForString line:"), c.lines)
            << (c.text ? c.text : "(null)");
        // Together with the count above, this shows that nothing else was logged.
        EXPECT_EQ(static_cast<int>(capture.lines().size()), c.lines);
    }
}

TEST(Types, StackTypeAssertionNamesTheSharedHeader) {
    engine::LogCapture capture;
    stackTypeForString("Stacks");
    // An ASSERT rather than an EXPECT, since the lines below read element 0.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0].priority, engine::LogPriority::Error);
    // The search text stops before the line number, so edits that move the function within the
    // header do not break the test.
    EXPECT_NE(capture.lines()[0].text.find("svn/Types.h function:stackTypeForString line:"),
              std::string::npos);
}

}  // namespace

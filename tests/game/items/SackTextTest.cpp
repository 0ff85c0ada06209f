/*
 * Tests the text handling around effect sacks: filling placeholders in summaries, rolling rand
 * texts, recognising digit texts and building item names from adjectives. The first three are
 * checked with tables of texts and results. For the names, wordsOf collects the words of several
 * effects in order, and renamedItemName picks one for the "of" part and puts the others in front.
 */
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "svn/items/EffectSack.h"

namespace {

TEST(SackTextTest, PlaceholdersFillFromTheArgumentsAsIntegers) {
    struct Case {
        const char* summary;
        std::vector<std::string> arguments;
        const char* line;
    };
    // A placeholder is % with the one character after it, so "%0%1" is two of them. A digit
    // selects the argument; another character, or the end of the text, selects the first. An
    // argument that is absent or does not start with a number gives 0.
    const std::vector<Case> cases{
        {"Heals %0 health over %1 turns", {"5", "3"}, "Heals 5 health over 3 turns"},
        {"Deals %1 then %0", {"2", "9"}, "Deals 9 then 2"},
        {"Missing %7", {"5"}, "Missing 0"},
        {"No arguments %0", {}, "No arguments 0"},
        {"Not a number %0", {"abc"}, "Not a number 0"},
        {"Leading digits %0", {"12abc"}, "Leading digits 12"},
        {"Not a digit %x here", {"4"}, "Not a digit 4 here"},
        {"Ends in %", {"8"}, "Ends in 8"},
        {"%", {}, "0"},
        {"Percent %0%1", {"1", "2"}, "Percent 12"},
        {"Plain text", {"1"}, "Plain text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line, fillPlaceholders(c.summary, c.arguments)) << c.summary;
    }
}

TEST(SackTextTest, ParseRandRollsOnlyWellFormedTexts) {
    // With 200 seeded rolls over four values, seeing the full set shows that both bounds can come
    // up.
    srand48(11);
    std::set<int> seen;
    for (int roll = 0; roll < 200; ++roll) {
        const std::optional<int> value = parseRand("rand( 2, 5 )");
        ASSERT_TRUE(value.has_value());
        seen.insert(*value);
    }
    EXPECT_EQ((std::set<int>{2, 3, 4, 5}), seen);

    // Spaces are ignored even inside the word, and negative bounds are accepted.
    const std::vector<std::pair<const char*, int>> fixed{{"rand(4,4)", 4}, {" r a n d ( -3 , -3 ) ", -3}};
    for (const auto& [text, value] : fixed) {
        EXPECT_EQ(value, parseRand(text)) << text;
    }
    for (int roll = 0; roll < 50; ++roll) {
        // Reversed bounds still parse, and the result stays between the two.
        const int value = *parseRand("rand(5,2)");
        EXPECT_TRUE(value >= 2 && value <= 5) << value;
    }
    for (const char* text :
         {"brandy", "rand", "rand(3", "rand(1)2", "rand(1,2", "xrand(1,2)", "", "Rand(1,2)"}) {
        // A text that does not parse gives no value, and rolledArgument then returns it as it was,
        // so ordinary words survive.
        EXPECT_FALSE(parseRand(text).has_value()) << text;
        EXPECT_EQ(text, rolledArgument(text));
    }
    EXPECT_EQ("6", rolledArgument("rand(6,6)"));
}

TEST(SackTextTest, IsNumberAcceptsOnlyDigits) {
    // The empty text passes because it contains no character that is not a digit.
    for (const char* text : {"", "0", "123"}) {
        EXPECT_TRUE(isNumber(text)) << text;
    }
    // Signs, points and spaces are not digits, so "-5" is refused although it is a number.
    for (const char* text : {"-5", "2.5", "1a", " 1", "health"}) {
        EXPECT_FALSE(isNumber(text)) << text;
    }
}

class SackRenameTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    static ItemNameWords wordsOf(const std::vector<std::pair<std::string, std::string>>& adjectives) {
        ItemNameWords words;
        for (const auto& [primary, secondary] : adjectives) {
            addAdjectiveWords(*SuperItemEffect::create(SuperItemEffectTypeBuff, {}, "Burn", StackTypeStack, 1,
                                                       100, "", primary, secondary),
                              words);
        }
        return words;
    }
};

TEST_F(SackRenameTest, AdjectivesStandInForEachOther) {
    // A lone adjective fills both lists, and an effect without either adds nothing, so the lists
    // stay equally long.
    const ItemNameWords words = wordsOf({{"", "Frozen"}, {"Ice", ""}, {"", ""}, {"Fire", "Burning"}});
    EXPECT_EQ((std::vector<std::string>{"Frozen", "Ice", "Fire"}), words.primary);
    EXPECT_EQ((std::vector<std::string>{"Frozen", "Ice", "Burning"}), words.secondary);
}

TEST_F(SackRenameTest, ChoosesThePrimaryWordBySecondCharacter) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> adjectives;
        const char* name;
    };
    // The primary word with the lowest second character wins: c in Ice comes before i in Fire. On
    // a tie, as with Fire and Mire, the earlier effect wins, and a one-letter word ranks lowest.
    // The second byte of the accented word is 0xC3, which must rank above c as an unsigned value.
    // The other effects give their secondary words, each later one placed further to the front.
    const std::vector<Case> cases{
        {{}, "Sword"},
        {{{"Ice", "Frozen"}}, "Sword of Ice"},
        {{{"Fire", "Burning"}, {"Ice", "Frozen"}}, "Burning Sword of Ice"},
        {{{"Fire", "Burning"}, {"Ice", "Frozen"}, {"Venom", "Toxic"}}, "Toxic Burning Sword of Ice"},
        {{{"Fire", "Burning"}, {"Mire", "Muddy"}}, "Muddy Sword of Fire"},
        {{{"Fire", "Burning"}, {"X", "Big"}}, "Burning Sword of X"},
        {{{"Z{", "Odd"}, {"Y~", "Strange"}}, "Strange Sword of Z{"},
        {{{"F\xC3\xA9u", "Hot"}, {"Ice", "Frozen"}}, "Hot Sword of Ice"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.name, renamedItemName("Sword", wordsOf(c.adjectives))) << c.name;
    }
}

}  // namespace

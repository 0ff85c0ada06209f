/*
 * Checks how a String turns its text into an integer, a float and a flag, and which objects it
 * counts as equal. Parsing takes a leading number and ignores what follows; text without one gives
 * zero instead of an error. The tests drain the autorelease pool as their last step, when the
 * created objects are no longer used.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/Integer.h"
#include "engine/data/String.h"

namespace engine {
namespace {

TEST(String, ParsesNumbersAndFlagsLeniently) {
    struct Case {
        const char* text;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    // The flag does not follow the integer: ".5" cuts to 0 yet is true. Integers out of range stop
    // at INT_MAX or INT_MIN, while the float keeps 1e20.
    const Case cases[] = {
        {"42", 42, 42.0f, true},
        {"  -7 apples", -7, -7.0f, true},
        {"+3", 3, 3.0f, true},
        {"2.75", 2, 2.75f, true},
        {".5", 0, 0.5f, true},
        {"0", 0, 0.0f, false},
        {"0.0", 0, 0.0f, false},
        {"", 0, 0.0f, false},
        {"abc", 0, 0.0f, false},
        {"true", 0, 0.0f, true},
        {"YES", 0, 0.0f, true},
        {"False", 0, 0.0f, false},
        {"no", 0, 0.0f, false},
        {"nan", 0, 0.0f, false},
        {"inf", 0, 0.0f, false},
        {"99999999999999999999", INT_MAX, 1e20f, true},
        {"-99999999999999999999", INT_MIN, -1e20f, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        String* text = String::create(testCase.text);
        EXPECT_EQ(text->intValue(), testCase.intValue);
        EXPECT_FLOAT_EQ(text->floatValue(), testCase.floatValue);
        EXPECT_EQ(text->boolValue(), testCase.boolValue);
    }
    AutoreleasePool::getInstance().drain();
}

TEST(String, EqualityComparesTextOfStringsOnly) {
    String* text = String::create("12");
    EXPECT_TRUE(text->isEqual(String::create("12")));
    EXPECT_FALSE(text->isEqual(String::create("12 ")));
    // Equal digits are not enough; the other object must be a String.
    EXPECT_FALSE(text->isEqual(Integer::create(12)));
    EXPECT_FALSE(text->isEqual(nullptr));
    AutoreleasePool::getInstance().drain();
}

}  // namespace
}  // namespace engine

/*
 * Checks how property list XML turns into engine objects: containers become Dictionary and Array,
 * and leaf values become String objects holding text. Input is built in memory with plist() and
 * nested() and parsed by readText(), or read from fixture files. The tests set three levels of
 * outcome: good input logs nothing, damage inside a container is skipped and logged, and unusable
 * input gives null with a single line. LogCapture objects are made before the reading they watch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"

namespace engine {
namespace {

// Ends in a slash because file names are appended directly; by itself it also serves as the
// directory that cannot be read.
const std::string kFixtures = VTL_FIXTURES_DIR "/data/";

Ref* readText(const std::string& text) {
    return PropertyList::readData(text.data(), text.size());
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// Wraps a string in the given number of arrays. The string counts as a level of its own, so
// nested(kMaxDepth) is one level too deep and nested(kMaxDepth - 1) just fits.
std::string nested(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) {
        text += "<array>";
    }
    text += "<string>bottom</string>";
    for (int level = 0; level < depth; ++level) {
        text += "</array>";
    }
    return plist(text);
}

// The dynamic_cast gives null both for a null object and for another type, so a wrong result fails
// the comparison instead of crashing the test.
std::string textOf(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    return text == nullptr ? "(not a string)" : text->getString();
}

class PropertyListTest : public ::testing::Test {
protected:
    // Drains only after the test body has ended, so the parsed trees can be used there without
    // being retained.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

TEST_F(PropertyListTest, LeavesBecomeTheirText) {
    struct Case {
        const char* element;
        const char* text;
    };
    // Numbers keep their spelling, as in -0017 and 1.50, because the text is stored without
    // conversion. White space around integer, date and data values is trimmed, but in a string it
    // is content and stays. True and false become 1 and 0. A comment inside a string vanishes and
    // a CDATA section joins the text around it, so x, y and <z> come out as xy<z>.
    const Case cases[] = {
        {"<integer>42</integer>", "42"},
        {"<integer>\n  -0017 \t</integer>", "-0017"},
        {"<real>1.50</real>", "1.50"},
        {"<real>6.02e23</real>", "6.02e23"},
        {"<true/>", "1"},
        {"<false/>", "0"},
        {"<date> 2011-03-01T12:00:00Z </date>", "2011-03-01T12:00:00Z"},
        {"<data>\n\tAAEC\n</data>", "AAEC"},
        {"<string>  two  words </string>", "  two  words "},
        {"<string>   </string>", "   "},
        {"<string/>", ""},
        {"<string>a &amp; b &lt;c&gt;</string>", "a & b <c>"},
        {"<string>x<!-- note -->y<![CDATA[<z>]]></string>", "xy<z>"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.element);
        LogCapture capture;
        // Each element is read twice, first inside an array and then as the root value, and both
        // must give the same text.
        auto* array =
            dynamic_cast<Array*>(readText(plist(std::string("<array>") + testCase.element + "</array>")));
        ASSERT_NE(array, nullptr);
        ASSERT_EQ(array->count(), 1u);
        EXPECT_EQ(textOf(array->objectAtIndex(0)), testCase.text);
        EXPECT_EQ(textOf(readText(plist(testCase.element))), testCase.text) << "as the root value";
        // Covers both readings above, since the capture was made before the first.
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(PropertyListTest, ReadsNestedFileInOrder) {
    LogCapture capture;
    Dictionary* stats = Dictionary::createWithContentsOfFile(kFixtures + "stats.plist");
    ASSERT_NE(stats, nullptr);
    EXPECT_TRUE(capture.lines().empty());
    // The whole key list is compared, so a key that is lost, added or out of file order fails
    // here.
    EXPECT_EQ(stats->allKeys(),
              (std::vector<std::string>{"name", "health", "speed", "boss", "flying", "drops", "attacks"}));
    EXPECT_EQ(textOf(stats->objectForKey("name")), "Cave Warden");
    // The value is still a String; the conversion to a number happens when it is asked for, not
    // while reading.
    EXPECT_EQ(stats->objectForKeyAs<String>("health")->intValue(), 120);
    EXPECT_FLOAT_EQ(stats->objectForKeyAs<String>("speed")->floatValue(), 1.5f);
    EXPECT_TRUE(stats->objectForKeyAs<String>("boss")->boolValue());
    EXPECT_FALSE(stats->objectForKeyAs<String>("flying")->boolValue());

    auto* drops = stats->objectForKeyAs<Array>("drops");
    ASSERT_NE(drops, nullptr);
    ASSERT_EQ(drops->count(), 3u);
    EXPECT_EQ(textOf(drops->objectAtIndex(0)), "key");
    auto* gold = drops->objectAtIndexAs<Dictionary>(1);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(textOf(gold->objectForKey("gold")), "-3");
    // An empty array, like the empty dictionary below, must arrive as a real container with a
    // count of 0, not as null.
    ASSERT_NE(drops->objectAtIndexAs<Array>(2), nullptr);
    EXPECT_EQ(drops->objectAtIndexAs<Array>(2)->count(), 0u);
    ASSERT_NE(stats->objectForKeyAs<Dictionary>("attacks"), nullptr);
    EXPECT_EQ(stats->objectForKeyAs<Dictionary>("attacks")->count(), 0u);
}

// Damage inside a dict or array costs one log line and only the damaged part.
TEST_F(PropertyListTest, SkipsDamagedEntriesAndKeepsTheRest) {
    struct Case {
        const char* name;
        const char* body;
        // A piece of the one expected log line, or null when the case must log nothing.
        const char* logged;
        std::vector<std::string> keys;
    };
    // A key followed by another key is dropped, and the second key still gets its value. An
    // unknown element does not use up the key before it: after <colour> is skipped, a takes the
    // string that follows, otherwise that string would have no key and log a second line. A
    // repeated key is not treated as damage: it logs nothing and appears once, in its first place.
    const Case cases[] = {
        {"key without value", "<key>a</key><key>b</key><string>2</string>", "key 'a' has no value", {"b"}},
        {"trailing key", "<key>a</key><string>1</string><key>b</key>", "key 'b' has no value", {"a"}},
        {"value without key",
         "<string>lost</string><key>a</key><string>1</string>",
         "<string> in a dict has no key",
         {"a"}},
        {"unknown element",
         "<key>a</key><colour>red</colour><string>1</string><key>b</key><true/>",
         "unknown element <colour>",
         {"a", "b"}},
        {"repeated key",
         "<key>a</key><string>1</string><key>b</key><true/><key>a</key><string>2</string>",
         nullptr,
         {"a", "b"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LogCapture capture;
        auto* dictionary =
            dynamic_cast<Dictionary*>(readText(plist(std::string("<dict>") + testCase.body + "</dict>")));
        ASSERT_NE(dictionary, nullptr);
        EXPECT_EQ(dictionary->allKeys(), testCase.keys);
        // The total is checked as well as the text, so one fault cannot set off further messages
        // about the entries after it.
        EXPECT_EQ(capture.lines().size(), testCase.logged == nullptr ? 0u : 1u);
        if (testCase.logged != nullptr) {
            EXPECT_EQ(capture.count(testCase.logged), 1)
                << (capture.lines().empty() ? "" : capture.lines()[0].text);
        }
    }

    LogCapture capture;
    // In an array, a <key> is as out of place as the unknown <blob>. Both are skipped with a line
    // each, leaving the string and the false value, whose text 0 is now at index 1.
    auto* array =
        dynamic_cast<Array*>(readText(plist("<array><key>k</key><string>1</string><blob/><false/></array>")));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->count(), 2u);
    EXPECT_EQ(textOf(array->objectAtIndex(1)), "0");
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST_F(PropertyListTest, UnusableInputGivesNoneAndOneLogLine) {
    struct Case {
        const char* name;
        // A plain function pointer works because the lambdas capture nothing; kFixtures is a
        // global. The reading then happens inside the loop, under that case's own capture.
        Ref* (*read)();
        const char* logged;
    };
    // The far too deep case has 100000 levels, because a reader that went all the way down by
    // recursion before checking the cap could run out of stack. Empty data passes a null pointer
    // with size 0. The cast in the last case gives its lambda the return type Ref*, which the
    // function pointer needs.
    const Case cases[] = {
        {"missing file", [] { return PropertyList::readFile(kFixtures + "absent.plist"); }, "absent.plist"},
        {"directory", [] { return PropertyList::readFile(kFixtures); }, "cannot read"},
        {"not XML", [] { return PropertyList::readFile(kFixtures + "not_xml.plist"); }, "not_xml.plist"},
        {"truncated", [] { return PropertyList::readFile(kFixtures + "truncated.plist"); },
         "truncated.plist"},
        {"wrong root", [] { return PropertyList::readFile(kFixtures + "wrong_root.plist"); }, "<config>"},
        {"empty plist", [] { return readText(plist("")); }, "holds no value"},
        {"unknown root value", [] { return readText(plist("<colour/>")); }, "<colour>"},
        {"empty data", [] { return PropertyList::readData(nullptr, 0); }, "not readable"},
        {"too deep", [] { return readText(nested(PropertyList::kMaxDepth)); }, "deeper than"},
        {"far too deep", [] { return readText(nested(100000)); }, "deeper than"},
        {"dictionary from array file",
         [] { return static_cast<Ref*>(Dictionary::createWithContentsOfFile(kFixtures + "list.plist")); },
         "not a dictionary"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        LogCapture capture;
        EXPECT_EQ(testCase.read(), nullptr);
        // Stops the test when there is no line, since the next check prints the first one.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(testCase.logged)) << capture.lines()[0].text;
        // Clears whatever a failed read left in the pool before the next case starts, instead of
        // letting it pile up until TearDown.
        AutoreleasePool::getInstance().drain();
    }
}

TEST_F(PropertyListTest, NestingUpToTheCapIsRead) {
    Ref* value = readText(nested(PropertyList::kMaxDepth - 1));
    // Unwraps one array per turn, kMaxDepth - 1 in all, matching the number that nested() wrote.
    // With a cap of 4, for example, there would be three arrays, opened at levels 1, 2 and 3, and
    // then the string.
    for (int level = 1; level < PropertyList::kMaxDepth; ++level) {
        auto* array = dynamic_cast<Array*>(value);
        ASSERT_NE(array, nullptr) << "level " << level;
        // The outer array owns the inner value, and the pool is not drained before TearDown, so
        // the plain pointer stays valid on the way down.
        value = array->objectAtIndex(0);
    }
    EXPECT_EQ(textOf(value), "bottom");
}

}  // namespace
}  // namespace engine

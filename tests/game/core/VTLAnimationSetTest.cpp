/*
 * Checks the parser that turns animation text into a set of named animations. A block is a name
 * line followed by frame lines and ends at an empty line. A frame line holds an index, a delay
 * and, optionally, a shift in x and y. The frames come from a shared cache, so a shift changes the
 * frame for everyone who uses it; tests that look at offsets therefore read them before parsing
 * and compare the difference. The tables cover where blocks end, which lines drop a block, and how
 * unusual numbers are read.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <map>
#include <string>
#include <vector>

#include "ArtTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/VTLAnimationSet.h"

namespace {

// Each animation's frame count, by name.
std::map<std::string, std::size_t> frameCounts(VTLAnimationSet* set) {
    std::map<std::string, std::size_t> counts;
    for (const std::string& name : set->getAnimationNames()) {
        counts[name] = set->getAnimation(name)->getFrames().size();
    }
    return counts;
}

// Lists the sprite frames in the order the animation plays them.
std::vector<std::string> frameNames(engine::Animation* animation) {
    std::vector<std::string> names;
    for (const engine::AnimationFrame& frame : animation->getFrames()) {
        names.push_back(frame.spriteFrame->getName());
    }
    return names;
}

}  // namespace

using VTLAnimationSetTest = ArtTest;

TEST_F(VTLAnimationSetTest, ReadsBlocksIntoAnimationsOverTheCachedFrames) {
    // Read before parsing, because the shift in the text below changes the cached frame itself.
    engine::Vec2 shiftedBefore = offsetOf("coin_10.png");
    engine::Vec2 plainBefore = offsetOf("coin_05.png");

    // Indexes count from 0 and frame names from 1, so 4 means coin_05, 9 means coin_10 and 99
    // means coin_100.
    VTLAnimationSet* set =
        VTLAnimationSet::createWithText("spin\n4 0.1\n9 0.2 3 -2\n\nflip x\n99 0.5\n", "coin");

    engine::Animation* spin = set->getAnimation("spin");
    ASSERT_NE(spin, nullptr);
    ASSERT_EQ(spin->getFrames().size(), 2u);
    // Compares pointers: the animation uses the cached frame, not a copy of it.
    EXPECT_EQ(spin->getFrames()[0].spriteFrame.get(), frame("coin_05.png"));
    EXPECT_EQ(spin->getFrames()[1].spriteFrame.get(), frame("coin_10.png"));
    EXPECT_FLOAT_EQ(spin->getFrames()[0].delayUnits, 0.1f);
    EXPECT_FLOAT_EQ(spin->getFrames()[1].delayUnits, 0.2f);
    // With one second per unit the delays are plain seconds, and 0.1 + 0.2 gives the duration of
    // 0.3.
    EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), 1.0f);
    EXPECT_EQ(spin->getLoops(), 1u);
    EXPECT_FLOAT_EQ(spin->getDuration(), 0.3f);

    EXPECT_FLOAT_EQ(offsetOf("coin_10.png").x, shiftedBefore.x + 3.0f);
    EXPECT_FLOAT_EQ(offsetOf("coin_10.png").y, shiftedBefore.y - 2.0f);
    // A line with only two fields leaves its frame where it was.
    EXPECT_EQ(offsetOf("coin_05.png").x, plainBefore.x);
    EXPECT_EQ(offsetOf("coin_05.png").y, plainBefore.y);

    engine::Animation* flip = set->getAnimation("flip");
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(frameNames(flip), std::vector<std::string>{"coin_100.png"});
    // The animation's name ends at the first space, so the rest of the line is not part of the
    // key.
    EXPECT_EQ(set->getAnimation("flip x"), nullptr);
    EXPECT_EQ(set->getAnimation("walk"), nullptr);
}

TEST_F(VTLAnimationSetTest, OnlyEmptyLinesEndBlocks) {
    struct Case {
        const char* text;
        std::map<std::string, std::size_t> expected;
    };
    // A last line without a line feed is not read, so "1 0.1" at the end adds no frame and a lone
    // "b" starts no block. A name followed by an empty line gives an animation without frames. A
    // single space splits into two empty fields, which read as index 0 and delay 0. A lone
    // carriage return is one field, which drops its block.
    const Case cases[] = {
        // A name line under a frame line is a frame line: "b x" names frame 01 for 0 seconds.
        {"a\n0 0.1\nb x\n1 0.1\n\n", {{"a", 3}}},
        {"\n\na\n0 0.1\n\n\n\nb\n1 0.1\n", {{"a", 1}, {"b", 1}}},
        {"a\n\n", {{"a", 0}}},
        {"a\n0 0.1\n1 0.1", {{"a", 1}}},
        {"a\n0 0.1\n\nb", {{"a", 1}}},
        {"", {}},
        // A line of one space is a frame line, not an empty one.
        {"a\n0 0.1\n \n", {{"a", 2}}},
        {"walk left extra\n0 0.1\n", {{"walk", 1}}},
        // A carriage return is part of the line, so nothing here is an empty line.
        {"spin\r\n4 0.1\r\n\r\nflip\r\n", {}},
        {"spin\r\n4 0.1\r\n9 0.2\r\n", {{"spin\r", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(frameCounts(VTLAnimationSet::createWithText(c.text, "coin")), c.expected);
    }
}

TEST_F(VTLAnimationSetTest, BadFrameLinesDropOnlyTheirBlock) {
    struct Case {
        const char* text;
        std::map<std::string, std::size_t> expected;
        int logLines;
    };
    // Index 500, -1 or a number too large names no cached frame, and the block is dropped without
    // the field count message. One or three fields drop it with that message. When a name appears
    // twice, the later block replaces the earlier one, but a dropped block leaves the earlier one
    // in place.
    const Case cases[] = {
        {"a\n0 0.1\n500 0.1\n\nb\n0 0.1\n", {{"b", 1}}, 0},
        {"a\n0 0.1\n\na\n0 0.1\n1 0.1\n", {{"a", 2}}, 0},
        {"a\n0 0.1\n1 0.1\n\na\n500 0.1\n", {{"a", 2}}, 0},
        {"a\n-1 0.1\n", {}, 0},
        {"a\n99999999999 0.1\n", {}, 0},
        {"a\n0\n\nb\n0 0.1\n", {{"b", 1}}, 1},
        {"a\n0 0.1 3\n1 0.1\n\nb\n0 0.1\n", {{"b", 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        engine::LogCapture log;
        EXPECT_EQ(frameCounts(VTLAnimationSet::createWithText(c.text, "coin")), c.expected);
        EXPECT_EQ(log.count("needs 2 or 4 fields"), c.logLines);
    }
}

TEST_F(VTLAnimationSetTest, IndexNamesTheFrameCountingFromOne) {
    struct Case {
        const char* index;
        const char* frameName;
    };
    // The frame number is the index plus 1, padded to at least two digits: 8 gives 09 and 99 gives
    // 100. Reading stops at the first character that is not part of the number, so "4x" is 4 and
    // "x" is 0.
    const Case cases[] = {
        {"0", "coin_01.png"},  {"8", "coin_09.png"},  {"9", "coin_10.png"}, {"99", "coin_100.png"},
        {"+4", "coin_05.png"}, {"4x", "coin_05.png"}, {"x", "coin_01.png"}, {"\t3", "coin_04.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        VTLAnimationSet* set =
            VTLAnimationSet::createWithText(std::string("a\n") + c.index + " 0.1\n", "coin");
        ASSERT_NE(set->getAnimation("a"), nullptr);
        EXPECT_EQ(frameNames(set->getAnimation("a")), std::vector<std::string>{c.frameName});
    }
}

TEST_F(VTLAnimationSetTest, DelaysReadAsDecimalsAndStayFinite) {
    struct Case {
        const char* delay;
        float units;
    };
    // Text after the number is ignored, and text without a number reads as 0. Negative values and
    // nan also become 0, and a value too large for a float stops at FLT_MAX.
    const Case cases[] = {
        {"0.25", 0.25f}, {".5s", 0.5f}, {"", 0.0f},         {"x", 0.0f},
        {"-1", 0.0f},    {"nan", 0.0f}, {"1e999", FLT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        // The space stays even when the delay is empty, so the line still has two fields and its
        // block is kept.
        VTLAnimationSet* set = VTLAnimationSet::createWithText(std::string("a\n0 ") + c.delay + "\n", "coin");
        ASSERT_NE(set->getAnimation("a"), nullptr);
        EXPECT_FLOAT_EQ(set->getAnimation("a")->getFrames().at(0).delayUnits, c.units);
    }
}

TEST_F(VTLAnimationSetTest, ShiftsAddUpOnTheSharedFrame) {
    engine::Vec2 before = offsetOf("coin_04.png");

    // Two blocks shift frame 04; the second line's dy carries trailing text, which is ignored.
    VTLAnimationSet* set = VTLAnimationSet::createWithText(
        "a\n3 0.1 1 2\n\nb\n3 0.1 0.5 -4 junk\n\nc\n3 0.1 7 7\n500 0.1\n", "coin");

    // The dropped block "c" keeps the shift its earlier line made.
    EXPECT_FLOAT_EQ(offsetOf("coin_04.png").x, before.x + 8.5f);
    // The three shifts add up: 1 + 0.5 + 7 = 8.5 in x and 2 - 4 + 7 = 5 in y.
    EXPECT_FLOAT_EQ(offsetOf("coin_04.png").y, before.y + 5.0f);
    EXPECT_EQ(set->getAnimation("c"), nullptr);
    ASSERT_NE(set->getAnimation("a"), nullptr);
    ASSERT_NE(set->getAnimation("b"), nullptr);
    // Both animations hold the same frame object, which is why the shift from one block also shows
    // in the other.
    EXPECT_EQ(set->getAnimation("a")->getFrames()[0].spriteFrame.get(),
              set->getAnimation("b")->getFrames()[0].spriteFrame.get());
}

TEST_F(VTLAnimationSetTest, NumbersIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text behind the returned
    // pointer.
    std::string saved = previous != nullptr ? previous : "C";
    // Either locale will do, since both write decimals with a comma. A failed setlocale changes
    // nothing, so there is nothing to restore before the skip.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no decimal-comma locale on this machine";
    }
    VTLAnimationSet* set = VTLAnimationSet::createWithText("a\n0 1.5\n", "coin");
    // Restored before the checks, because a failing ASSERT leaves the test at once and would pass
    // the locale on to later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());

    ASSERT_NE(set->getAnimation("a"), nullptr);
    // A reader that followed the locale would stop at the point and give 1.
    EXPECT_FLOAT_EQ(set->getAnimation("a")->getFrames().at(0).delayUnits, 1.5f);
}

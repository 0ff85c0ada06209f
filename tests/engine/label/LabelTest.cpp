/*
 * Checks how Label and Font measure, wrap and draw text. Fonts are looked up by file name and
 * size, and labels take their content size from the font's line widths and line height unless a
 * box is given. The expected sizes are mostly computed with the same Font, so they do not depend
 * on the exact shapes in the font file. A missing font falls back to fixed metrics, which gives
 * the wrapping tests round numbers to work with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/label/CaptureRenderer.h"
#include "engine/scene/Font.h"
#include "engine/scene/Label.h"

namespace engine {
namespace {

constexpr const char* kFont = "DejaVuSansMono.ttf";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/label"); }
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

TEST_F(LabelTest, FixtureFontOpensWithItsOwnMetrics) {
    Font* font = Font::fontFor(kFont, 20.0f);
    // If the fixture font failed to open, the other tests would quietly compare fallback metrics
    // with themselves.
    ASSERT_FALSE(font->isFallback());
    // The stand-in metrics would give a line height of exactly the size.
    EXPECT_GT(font->getLineHeight(), 20.0f);
    // Asking again for the same file and size returns the same object, not an equal copy.
    EXPECT_EQ(Font::fontFor(kFont, 20.0f), font);
}

TEST_F(LabelTest, WithoutBoxFitsItsLines) {
    Font* font = Font::fontFor(kFont, 20.0f);
    Label* single = Label::create("Hello", kFont, 20.0f);
    EXPECT_EQ(single->getContentSize(), Size(font->lineWidth("Hello"), font->getLineHeight()));

    Label* multi = Label::create("Hi\nHello, world\n", kFont, 20.0f);
    // The newline at the end opens an empty third line, which still counts towards the height. The
    // width is that of the widest line.
    EXPECT_EQ(multi->getContentSize(), Size(font->lineWidth("Hello, world"), 3.0f * font->getLineHeight()));
    EXPECT_EQ(multi->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(LabelTest, BoxGivesContentSizeAndWidthOnlyBoxWraps) {
    Label* boxed = Label::create("a long line that would not fit", kFont, 20.0f, Size(200.0f, 50.0f),
                                 TextHAlignment::Center, TextVAlignment::Bottom);
    // A full box decides the size alone, even when the text is too long for it.
    EXPECT_EQ(boxed->getContentSize(), Size(200.0f, 50.0f));

    Font* font = Font::fontFor(kFont, 20.0f);
    float wordWidth = font->lineWidth("aaa");
    Label* wrapped =
        Label::create("aaa bbb ccc", kFont, 20.0f, Size(wordWidth * 2.0f, 0.0f), TextHAlignment::Left);
    EXPECT_EQ(wrapped->getContentSize(), Size(wordWidth * 2.0f, 3.0f * font->getLineHeight()));
}

TEST_F(LabelTest, SetStringMeasuresAgain) {
    Font* font = Font::fontFor(kFont, 16.0f);
    Label* label = Label::create("ab", kFont, 16.0f);
    label->setString("abcd\nx");
    EXPECT_EQ(label->getString(), "abcd\nx");
    EXPECT_EQ(label->getContentSize(), Size(font->lineWidth("abcd"), 2.0f * font->getLineHeight()));
    label->setString("");
    // Empty text has no size at all, not the height of one blank line.
    EXPECT_EQ(label->getContentSize(), Size());
}

TEST_F(LabelTest, MissingFontLogsOnceAndMeasuresWithFallbackMetrics) {
    LogCapture capture;
    Label* first = Label::create("abcd", "NoSuchFace.ttf", 10.0f);
    Label* second = Label::create("ab\nab", "NoSuchFace.ttf", 10.0f);
    Label* otherSize = Label::create("ab", "NoSuchFace.ttf", 30.0f);
    // Three labels in two sizes share one missing file, and the log names it once.
    EXPECT_EQ(capture.count("font 'NoSuchFace.ttf' not found"), 1);
    // Each character is 0.6 of the size wide: 4 x 6 = 24. The line height equals the size, 10.
    EXPECT_EQ(first->getContentSize(), Size(24.0f, 10.0f));
    EXPECT_EQ(second->getContentSize(), Size(12.0f, 20.0f));
    EXPECT_EQ(otherSize->getContentSize(), Size(36.0f, 30.0f));
}

TEST_F(LabelTest, DrawEmitsOneTextDrawInNodeSpace) {
    Label* label = Label::create("Score", kFont, 20.0f, Size(100.0f, 40.0f), TextHAlignment::Right,
                                 TextVAlignment::Center);
    label->setColor(Color3B{10, 20, 30});
    label->setOpacity(128);
    // Doubles, then shifts by (5, 7).
    AffineTransform nodeToWindow{2.0f, 0.0f, 0.0f, 2.0f, 5.0f, 7.0f};
    CaptureRenderer renderer;
    label->draw(renderer, nodeToWindow);

    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_TRUE(renderer.triangles.empty());
    const TextDraw& text = renderer.texts[0];
    EXPECT_EQ(text.info.kind, "Label");
    EXPECT_EQ(text.info.name, "Score");
    EXPECT_EQ(text.info.node, label);
    // This is the middle of the box in window points: (50, 20) doubled is (100, 40), plus (5, 7).
    EXPECT_EQ(text.info.position, Vec2(105.0f, 47.0f));
    EXPECT_EQ(text.text, "Score");
    EXPECT_EQ(text.fontFile, kFont);
    EXPECT_EQ(text.fontSize, 20.0f);
    // Box and font size stay in node units; the scale travels separately in the transform.
    EXPECT_EQ(text.box, Size(100.0f, 40.0f));
    EXPECT_EQ(text.hAlignment, TextHAlignment::Right);
    EXPECT_EQ(text.vAlignment, TextVAlignment::Center);
    EXPECT_EQ(text.color, (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(text.nodeToWindow.apply(Vec2(1.0f, 1.0f)), Vec2(7.0f, 9.0f));
}

// With fallback metrics every character is 0.6 * size wide: 6 points at size 10.
struct WrapCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    const char* text;
    // In points; 0 turns wrapping off, but line breaks in the text still apply.
    float maxWidth;
    std::vector<std::string> lines;
};

class FontWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(FontWrapTest, LaysOutLines) {
    // This fixture has no SetUp of its own, so the root is set here, before the font is looked up.
    FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/label");
    // The font is missing on purpose, so that widths come from the fixed metrics.
    Font* font = Font::fontFor("NoSuchFace.ttf", 10.0f);
    ASSERT_TRUE(font->isFallback());
    EXPECT_EQ(font->layoutLines(GetParam().text, GetParam().maxWidth), GetParam().lines);
}

// At 6 points a character, 42 holds exactly the 7 of "aaa bbb" and 30 holds 5. The space at a
// break is dropped. A word longer than a line is split, and its rest can share a line with the
// next word: "fgh x" is 5 characters. A width of 3 is less than one character, yet each line still
// takes one. In the last case 12 points hold two characters, which are four bytes.
INSTANTIATE_TEST_SUITE_P(
    Wrapping, FontWrapTest,
    ::testing::Values(WrapCase{"Empty", "", 0.0f, {}},
                      WrapCase{"BlankLineKept", "a\n\nb", 0.0f, {"a", "", "b"}},
                      WrapCase{"NoWidthNoWrap", "aaa bbb ccc", 0.0f, {"aaa bbb ccc"}},
                      WrapCase{"BreaksAtASpace", "aaa bbb ccc", 42.0f, {"aaa bbb", "ccc"}},
                      WrapCase{
                          "LineBreaksAndSpaces", "aaa bbb\nccc ddd", 30.0f, {"aaa", "bbb", "ccc", "ddd"}},
                      WrapCase{"LongWordSplit", "abcdefgh", 30.0f, {"abcde", "fgh"}},
                      WrapCase{"LongWordBetweenShortOnes", "ab abcdefgh x", 30.0f, {"ab", "abcde", "fgh x"}},
                      WrapCase{"OneCharacterPerLine", "abc", 3.0f, {"a", "b", "c"}},
                      // Two-byte characters break between characters, never inside one.
                      WrapCase{"TwoByteCharactersKeptWhole",
                               "\xc3\xa9\xc3\xa9\xc3\xa9",
                               12.0f,
                               {"\xc3\xa9\xc3\xa9", "\xc3\xa9"}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace engine

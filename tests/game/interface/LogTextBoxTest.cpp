/*
 * Checks which lines a log box keeps, where it puts them and what it draws. Text goes in through
 * addText and the tests read it back from the labels under getLines(), which are ordered from
 * oldest to newest. Two rules shape that list: at most ten lines stay, and an empty line is not
 * added after another empty one.
 */
#include <string>
#include <vector>

#include "InterfaceTest.h"
#include "engine/scene/Label.h"
#include "svn/interface/LogTextBox.h"

namespace {

class LogTextBoxTest : public InterfaceTest {
protected:
    static std::vector<std::string> texts(const LogTextBox* log) {
        std::vector<std::string> lines;
        for (const auto& line : log->getLines()->getChildren()) {
            // The cast is unchecked, so it relies on getLines() holding nothing but labels.
            lines.push_back(static_cast<const engine::Label*>(line.get())->getString());
        }
        return lines;
    }
};

TEST_F(LogTextBoxTest, KeepsTheLastTenLinesNewestAtTheBottom) {
    LogTextBox* log = LogTextBox::create();
    // Eleven lines are one more than fit, so L1 is the line that has to go.
    for (int i = 1; i <= 11; ++i) {
        log->addText(("L" + std::to_string(i)).c_str());
    }
    EXPECT_EQ(texts(log),
              (std::vector<std::string>{"L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9", "L10", "L11"}));
    const auto& lines = log->getLines()->getChildren();
    // Lines are 14 apart and counted up from the newest at y 6, so the one before it is at 20 and
    // the oldest at 6 + 9 * 14 = 132.
    EXPECT_EQ(lines.back()->getPosition(), engine::Vec2(8, 6));
    EXPECT_EQ(lines.front()->getPosition(), engine::Vec2(8, 132));
    EXPECT_EQ(lines[8]->getPosition(), engine::Vec2(8, 20));
    const auto* newest = static_cast<const engine::Label*>(lines.back().get());
    EXPECT_EQ(newest->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(newest->getContentSize(), engine::Size(300, 14));
    EXPECT_EQ(newest->getFontSize(), 12.0f);
    EXPECT_EQ(newest->getFontName(), "PixAntiqua.ttf");
    EXPECT_EQ(newest->getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(newest->getVerticalAlignment(), engine::TextVAlignment::Bottom);
    EXPECT_EQ(log->getContentSize(), engine::Size(300, 150));
}

TEST_F(LogTextBoxTest, NeverHoldsTwoEmptyLinesInARow) {
    struct Case {
        std::vector<const char*> added;
        std::vector<std::string> kept;
    };
    // A null text counts as an empty one. In the last case both empty lines stay, because "a"
    // stands between them.
    const Case cases[] = {
        {{"", ""}, {""}},
        {{"a", "", "", "b"}, {"a", "", "b"}},
        {{"a", nullptr, ""}, {"a", ""}},
        {{"", "a", ""}, {"", "a", ""}},
    };
    for (const Case& c : cases) {
        // A new box per case, since an empty last line left by one case would swallow the first
        // empty line of the next.
        LogTextBox* log = LogTextBox::create();
        for (const char* text : c.added) {
            log->addText(text);
        }
        EXPECT_EQ(texts(log), c.kept);
    }
}

TEST_F(LogTextBoxTest, DrawsTheBoxThenItsOutlineAtWidthSix) {
    LogTextBox* log = LogTextBox::create();
    log->setPosition(20, 30);
    log->addText("hello");
    scene()->addChild(log);
    frame();
    const auto calls = renderer_.calls();
    // Guards the fixed indices below. Changes of line width are recorded as calls too, so they
    // take up places 1 and 3.
    ASSERT_GE(calls.size(), 5u);
    const engine::Color4F colour{32.0f / 255.0f, 32.0f / 255.0f, 32.0f / 255.0f, 128.0f / 255.0f};
    EXPECT_EQ(calls[0].shapeType, engine::ShapeType::SolidRect);
    EXPECT_EQ(calls[0].from, engine::Vec2(20, 30));
    // The position plus the box size: 20 + 300 and 30 + 150.
    EXPECT_EQ(calls[0].to, engine::Vec2(320, 180));
    EXPECT_EQ(calls[0].shapeColor, colour);
    EXPECT_EQ(calls[1].type, engine::RecordingRenderer::CallType::LineWidth);
    EXPECT_EQ(calls[1].lineWidth, 6.0f);
    EXPECT_EQ(calls[2].shapeType, engine::ShapeType::Rect);
    EXPECT_EQ(calls[2].from, engine::Vec2(20, 30));
    EXPECT_EQ(calls[2].to, engine::Vec2(320, 180));
    EXPECT_EQ(calls[2].shapeColor, colour);
    EXPECT_EQ(calls[2].lineWidth, 6.0f);
    EXPECT_EQ(calls[3].type, engine::RecordingRenderer::CallType::LineWidth);
    // The width goes back to 1 before the text, so the outline's 6 does not carry over to whatever
    // is drawn next.
    EXPECT_EQ(calls[3].lineWidth, 1.0f);
    EXPECT_EQ(calls[4].text, "hello");
}

}  // namespace

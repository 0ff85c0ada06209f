/*
 * Checks the parchment panel behind HUD texts in its three roles: growing to full size, drawing
 * its bevelled border, and revealing text line by line. Growth and reveals run on the scheduler,
 * so those tests put the panel in a scene and step time with frame or advanceTo. The drawing test
 * reads the calls noted by a recording renderer, whose order and count matter. Panel coordinates
 * have their origin at the centre, so a 260 by 140 panel reaches from -130 to 130 and from -70 to
 * 70.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "InterfaceTest.h"
#include "engine/base/RefPtr.h"
#include "svn/interface/HudElementBg.h"

namespace {

class HudElementBgTest : public InterfaceTest {
protected:
    // Asks the scheduler and not the panel, so it also shows that updateSize is taken off the
    // schedule once the panel is full.
    static bool isGrowing(HudElementBg* panel) {
        return director().getScheduler().isScheduled(engine::scheduleSelector(&HudElementBg::updateSize),
                                                     panel);
    }

    // One flag per line, in text order, so a single comparison covers both the count and the
    // visibility of the lines.
    static std::vector<bool> shown(const HudElementBg* panel) {
        std::vector<bool> visible;
        for (const auto& line : panel->getLines()) {
            visible.push_back(line->isVisible());
        }
        return visible;
    }
};

TEST_F(HudElementBgTest, GrowsIntoPlaceInThreeEighthsOfASecondWhateverTheFrameRate) {
    for (float step : {1.0f / 30.0f, 1.0f / 60.0f, 0.005f, 0.02f}) {
        SCOPED_TRACE(step);
        // The loops below measure time from the panel's creation, so the clock must start at zero
        // again for each step length.
        elapsed_ = 0.0f;
        HudElementBg* panel = HudElementBg::create(engine::Size(260, 140), true);
        // A growing panel starts with its corner at minus a quarter of its size, -65 = -260 / 4,
        // and ends at plus half, 130. The content size is the full size from the start.
        EXPECT_EQ(panel->getCorner(), engine::Vec2(-65, -35));
        EXPECT_EQ(panel->getContentSize(), engine::Size(260, 140));
        scene()->addChild(panel);
        // Stops just before the end of the growth. With a step of 1/30 the last frame lands near
        // 0.367 seconds, still under 0.375.
        while (elapsed_ < 0.35f) {
            frame(step);
        }
        EXPECT_LT(panel->getCorner().x, 130.0f);
        EXPECT_TRUE(isGrowing(panel));
        // Allows at least one more step past 0.375, because growth can finish only on a frame and
        // a long step may overshoot the mark.
        while (elapsed_ < 0.375f + std::max(step, 0.02f)) {
            frame(step);
        }
        EXPECT_EQ(panel->getCorner(), engine::Vec2(130, 70));
        EXPECT_FALSE(isGrowing(panel));
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(HudElementBgTest, CornerPiecesSitOnTheCornersOfTheFullPanel) {
    for (bool grow : {false, true}) {
        HudElementBg* panel = HudElementBg::create(engine::Size(260, 140), grow);
        scene()->addChild(panel);
        // Half a second is longer than the growth takes, so both kinds of panel are at full size
        // when the pieces are checked.
        advanceTo(elapsed_ + 0.5f);
        const auto& pieces = panel->getCornerPieces();
        // The order is lower right, lower left, upper left, upper right. Each piece turns 90
        // degrees more than the one before, so index and corner must stay paired.
        const engine::Vec2 expected[] = {{130, -70}, {-130, -70}, {-130, 70}, {130, 70}};
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->getPosition(), expected[i]) << i;
            EXPECT_EQ(pieces[i]->getRotation(), 90.0f * static_cast<float>(i));
            EXPECT_EQ(pieces[i]->getParent(), panel);
            EXPECT_EQ(pieces[i]->getDisplayName(), "hud-border_01.png");
        }
    }
}

TEST_F(HudElementBgTest, DrawsParchmentThenTheBevelThickenedByEveryScaleAbove) {
    engine::Node* outer = engine::Node::create();
    engine::Node* inner = engine::Node::create();
    // The two scales multiply to 1.5 * 2 = 3, which is the line width expected below and the
    // factor that local divides out again.
    outer->setScale(1.5f);
    inner->setScale(2.0f);
    scene()->addChild(outer);
    outer->addChild(inner);
    inner->addChild(HudElementBg::create(engine::Size(100, 60), false));
    frame();
    const auto calls = renderer_.calls();
    // One rectangle, one width change, 24 lines and one width change back make 27 calls. More may
    // follow from other nodes.
    ASSERT_GE(calls.size(), 27u);
    // Node points, so that the offsets read as they are set.
    auto local = [](engine::Vec2 window) { return window * (1.0f / 3.0f); };
    EXPECT_EQ(calls[0].shapeType, engine::ShapeType::SolidRect);
    // The parchment reaches 6 points past the panel on each side: 100 / 2 + 6 = 56 and 60 / 2 + 6
    // = 36.
    EXPECT_EQ(local(calls[0].from), engine::Vec2(-56, -36));
    EXPECT_EQ(local(calls[0].to), engine::Vec2(56, 36));
    EXPECT_EQ(calls[0].shapeColor,
              (engine::Color4F{230.0f / 255.0f, 226.0f / 255.0f, 207.0f / 255.0f, 1.0f}));
    EXPECT_EQ(calls[1].type, engine::RecordingRenderer::CallType::LineWidth);
    EXPECT_EQ(calls[1].lineWidth, 3.0f);
    // The width goes back to 1 after the border, so that whatever draws next does not inherit the
    // thick lines.
    EXPECT_EQ(calls[26].type, engine::RecordingRenderer::CallType::LineWidth);
    EXPECT_EQ(calls[26].lineWidth, 1.0f);

    std::set<float> left, right, bottom, top;
    std::vector<engine::Color4F> colours;
    for (std::size_t i = 2; i < 26; ++i) {
        const auto& line = calls[i];
        ASSERT_EQ(line.shapeType, engine::ShapeType::Line);
        EXPECT_EQ(line.lineWidth, 3.0f);
        const engine::Vec2 from = local(line.from);
        const engine::Vec2 to = local(line.to);
        // Equal x values mean an upright line. Lines end 5 points short of the panel's edge, at 25
        // of 30 and at 45 of 50, which leaves room at the corners.
        if (from.x == to.x) {
            EXPECT_EQ(from.y, -25.0f);
            EXPECT_EQ(to.y, 25.0f);
            (from.x < 0 ? left : right).insert(from.x);
        } else {
            EXPECT_EQ(from.x, -45.0f);
            EXPECT_EQ(to.x, 45.0f);
            (from.y < 0 ? bottom : top).insert(from.y);
        }
        // Notes a colour only when it differs from the previous line's, so 24 lines shrink to the
        // sequence of colour runs. Returning to an earlier colour would add an entry and fail the
        // comparison.
        if (colours.empty() || !(colours.back() == line.shapeColor)) {
            colours.push_back(line.shapeColor);
        }
    }
    // Four sets of six distinct offsets account for all 24 lines, so no line is drawn twice. The
    // right and top sets lie one point further out than the left and bottom ones.
    EXPECT_EQ(left, (std::set<float>{-61, -60, -59, -58, -57, -56}));
    EXPECT_EQ(bottom, (std::set<float>{-41, -40, -39, -38, -37, -36}));
    EXPECT_EQ(right, (std::set<float>{57, 58, 59, 60, 61, 62}));
    EXPECT_EQ(top, (std::set<float>{37, 38, 39, 40, 41, 42}));
    auto shade = [](float r, float g, float b) { return engine::Color4F{r / 255, g / 255, b / 255, 1}; };
    EXPECT_EQ(colours,
              (std::vector<engine::Color4F>{shade(0, 0, 0), shade(240, 238, 205), shade(205, 199, 171),
                                            shade(140, 136, 124), shade(114, 110, 103)}));
}

TEST_F(HudElementBgTest, RevealsOneLineEveryFourSeconds) {
    HudElementBg* panel = HudElementBg::create(engine::Size(260, 140), false);
    scene()->addChild(panel);
    panel->setText("a\nb\nc");
    const auto& lines = panel->getLines();
    ASSERT_EQ(lines.size(), 3u);
    // The first line sits 48 below the top edge, 70 - 48 = 22, and each next one is 64 lower, the
    // height of a line. The width of 248 is the panel's 260 less the 12 on the left.
    const engine::Vec2 places[] = {{12, 22}, {12, -42}, {12, -106}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]->getPosition(), places[i]);
        EXPECT_EQ(lines[i]->getZOrder(), 1);
        EXPECT_EQ(lines[i]->getColor(), (engine::Color3B{1, 0, 0}));
        EXPECT_EQ(lines[i]->getContentSize(), engine::Size(248, 64));
        EXPECT_EQ(lines[i]->getFontSize(), 16.0f);
    }
    EXPECT_EQ(shown(panel), (std::vector<bool>{false, false, false}));
    // Setting the text shows nothing by itself; the first line appears on the next frame.
    frame();
    EXPECT_EQ(shown(panel), (std::vector<bool>{true, false, false}));
    advanceTo(3.9f);
    EXPECT_EQ(shown(panel), (std::vector<bool>{true, false, false}));
    // Within the frame that reaches each mark.
    advanceTo(4.0f + kFrame);
    EXPECT_EQ(shown(panel), (std::vector<bool>{true, true, false}));
    advanceTo(7.9f);
    EXPECT_EQ(shown(panel), (std::vector<bool>{true, true, false}));
    advanceTo(8.0f + kFrame);
    EXPECT_EQ(shown(panel), (std::vector<bool>{true, true, true}));
}

TEST_F(HudElementBgTest, NewTextCancelsTheRevealsStillPending) {
    HudElementBg* panel = HudElementBg::create(engine::Size(260, 140), false);
    scene()->addChild(panel);
    panel->setText("a\nb\nc");
    advanceTo(5.0f);
    // Keeps the third line alive after the panel drops it, so that its state can still be read. At
    // 5 seconds its reveal, due at 8, is still pending.
    engine::RefPtr<engine::Label> third = panel->getLines()[2];
    panel->setText("x");
    // Runs well past the 8 second mark, where the old reveal would have fired.
    advanceTo(12.0f);
    EXPECT_FALSE(third->isVisible());
    EXPECT_EQ(third->getParent(), nullptr);
    ASSERT_EQ(panel->getLines().size(), 1u);
    EXPECT_TRUE(panel->getLines()[0]->isVisible());
    // The four corner pieces stay, and the new line takes the place of the three old ones.
    EXPECT_EQ(panel->getChildrenCount(), 4u + 1u);
}

TEST_F(HudElementBgTest, EveryLineBreakStartsALine) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // A text with n breaks gives n + 1 lines, and empty ones are kept: "\n\nb" has two breaks and
    // three lines. A null text behaves like an empty one and gives a single empty line.
    const Case cases[] = {
        {"", {""}},
        {nullptr, {""}},
        {"a\n", {"a", ""}},
        {"\n\nb", {"", "", "b"}},
    };
    for (const Case& c : cases) {
        HudElementBg* panel = HudElementBg::create(engine::Size(100, 100), false);
        panel->setText(c.text);
        std::vector<std::string> lines;
        for (const auto& line : panel->getLines()) {
            lines.push_back(line->getString());
        }
        EXPECT_EQ(lines, c.lines) << (c.text != nullptr ? c.text : "none");
    }
}

}  // namespace

/*
 * Checks the stats menu of a player by opening it, reading the nodes it builds and the messages it
 * posts, and walking its effect list with the controller. The fixture puts a wizard with no
 * effects and a closed menu into the scene, and each test sets up the player before opening,
 * because the text rows are filled at that moment. The meter bars are the exception: they follow
 * the player while the menu is open. Button presses reach the effect list through the menu, and
 * drawing is checked from calls recorded during a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HudTestSupport.h"
#include "svn/effects/BuffModel.h"
#include "svn/interface/BuffList.h"
#include "svn/interface/StatsMenu.h"
#include "svn/interface/StatsMenuMeterNode.h"

namespace {

using hud_test::HudTest;

// An effect as the stats menu lists it: a name, an icon and a description of its own.
class ShownBuff : public BuffModel {
public:
    // The autorelease leaves the new effect without an owner of its own, so it has to be put into
    // a collection or a reference soon after the call. An empty icon name makes an effect that the
    // buff grid leaves out.
    static ShownBuff* create(const std::string& name, const std::string& icon) {
        auto* buff = new ShownBuff();
        buff->initBuffModel(name.c_str(), StackTypeStack, -1, 1, icon.c_str());
        buff->autorelease();
        return buff;
    }
    std::string displayDescription() override { return getName() + " explained"; }
    int getSerializeableType() const override { return 0; }
};

class StatsMenuTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        wizard = addPlayer(PlayerClassWizard);
        // Effects the player starts with would shift the grid indices and counts below, so the
        // list begins empty.
        wizard->getBuffModels()->removeAllObjects();
        menu = StatsMenu::create(wizard);
        menu->setPosition(400.0f, 300.0f);
        scene()->addChild(menu.get());
    }
    // The content rows of the open panel.
    std::vector<engine::Node*> rows() const {
        // These are plain pointers into the open panel. Closing the menu drops the panel, so the
        // rows have to be fetched again after each opening.
        std::vector<engine::Node*> nodes;
        for (const engine::RefPtr<engine::Node>& row : menu->getToolTip()->getColumn()->getChildren()) {
            nodes.push_back(row.get());
        }
        return nodes;
    }
    static std::string textOf(engine::Node* node) {
        auto* label = dynamic_cast<engine::Label*>(node);
        // The dash stands for a row that is not a label, which lets a test assert that a row holds
        // some other node.
        return label != nullptr ? label->getString() : "-";
    }
    void addBuffs(int count) {
        // Names restart at 0 on each call, so adding 7 and then 2 gives "Buff 0" to "Buff 6"
        // followed by a second "Buff 0" and "Buff 1".
        for (int index = 0; index < count; ++index) {
            wizard->getBuffModels()->addObject(
                ShownBuff::create("Buff " + std::to_string(index), "buffs_armor.png"));
        }
    }
    Player* wizard = nullptr;
    engine::RefPtr<StatsMenu> menu;
};

TEST_F(StatsMenuTest, ThePanelShowsTheValuesTakenAtOpening) {
    wizard->setLevel(3);
    wizard->gainXP(30);
    // The fraction is cut off, not rounded: 7.9 has to show as 7.
    wizard->setStrength(7.9f);
    getGameSettings()->currentRun.score = 1234;
    map_->setWorldNum(4);
    map_->setLevelNum(2);
    menu->open();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->getToolTip()->getTitle()->getString(), "Lvl. 3 Wizard");
    const std::vector<engine::Node*> content = rows();
    ASSERT_EQ(content.size(), 9u);
    EXPECT_NE(dynamic_cast<StatsMenuMeterNode*>(content[0]), nullptr);
    EXPECT_EQ(textOf(content[1]), "Moon 2");
    EXPECT_EQ(textOf(content[2]), "Strength: 7");
    EXPECT_EQ(textOf(content[4]), "Experience: 30");
    // The next-level text hangs on the experience label as a child with its own offset, so it
    // takes up no row and the content stays at nine.
    ASSERT_EQ(content[4]->getChildrenCount(), 1u);
    engine::Node* nextLevel = content[4]->getChildren().front().get();
    EXPECT_EQ(textOf(nextLevel), "Next Level: 20");
    EXPECT_EQ(nextLevel->getPosition(), engine::Vec2(140.0f, 6.0f));
    EXPECT_EQ(textOf(content[6]), "-");
    EXPECT_EQ(textOf(content[7]), "Current Score: 1234");
    EXPECT_EQ(content[8], menu->getBuffList());

    // A change made while the menu is open must not reach the text, so the row still reads 7 and
    // not 50.
    wizard->setStrength(50.0f);
    EXPECT_EQ(textOf(rows()[2]), "Strength: 7");
}

TEST_F(StatsMenuTest, TheWorldLineNamesTheWorldByNumber) {
    const struct {
        int world;
        // World 0 has no name of its own and shares the "Moon" line with world 4.
        const char* line;
    } cases[] = {{1, "Bandit Hole 3"}, {2, "Dungeon 3"}, {3, "Hell 3"}, {4, "Moon 3"}, {0, "Moon 3"}};
    map_->setLevelNum(3);
    for (const auto& c : cases) {
        map_->setWorldNum(c.world);
        // The line is fixed at opening, so each world needs a fresh open and close.
        menu->open();
        EXPECT_EQ(textOf(rows()[1]), c.line);
        menu->close();
    }
}

TEST_F(StatsMenuTest, ClosingPostsTheStatsClosedMessageBeforeThePop) {
    menu->open();
    menu->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->getToolTip(), nullptr);
    // The whole list is compared, so an extra message or a swapped order fails as well.
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypeStatsMenuClosed, MessageTypePopResponder}));
    EXPECT_EQ(tap_->first(MessageTypePopResponder)->objectForArg(MessageArgActor), wizard);
}

// A second request closes the open menu and must not leave a responder over the hidden one.
TEST_F(StatsMenuTest, ASecondRequestClosesTheMenuWithoutAPush) {
    buildHud();
    post(MessageTypeStatsMenuRequested, wizard);
    post(MessageTypeStatsMenuRequested, wizard);
    // The push belongs to the first request, the other two messages to the second. A second push
    // would make the list longer and fail here.
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypePushResponder, MessageTypeStatsMenuClosed,
                                               MessageTypePopResponder}));
}

TEST_F(StatsMenuTest, TheBuffGridSkipsEffectsWithoutIconsAndWrapsAfterSeven) {
    addBuffs(7);
    // The effect without an icon goes in at index 2, so ten effects give nine nodes and node 2 is
    // still "Buff 2". Had it kept an empty place, the later icons would all sit one cell further
    // on.
    wizard->getBuffModels()->insertObject(ShownBuff::create("Hidden", ""), 2);
    addBuffs(2);
    menu->open();
    BuffList* list = menu->getBuffList();
    ASSERT_EQ(list->getNodes().size(), 9u);
    EXPECT_EQ(list->getNodes()[2].name, "Buff 2");
    // Cells are 28 apart both ways: the seventh icon is at -84 + 6 * 28 = 84, and the eighth
    // starts a new row at 18 - 28 = -10.
    EXPECT_EQ(list->getNodes()[0].icon->getPosition(), engine::Vec2(-84.0f, 18.0f));
    EXPECT_EQ(list->getNodes()[6].icon->getPosition(), engine::Vec2(84.0f, 18.0f));
    EXPECT_EQ(list->getNodes()[7].icon->getPosition(), engine::Vec2(-84.0f, -10.0f));
    EXPECT_FLOAT_EQ(list->getNodes()[0].icon->getScale(), 2.0f);
}

TEST_F(StatsMenuTest, TheDpadWalksTheEffectsWithinTheList) {
    addBuffs(9);
    menu->open();
    BuffList* list = menu->getBuffList();
    // With nothing selected, the first press lands on effect 0 instead of moving down a row.
    menu->buttonPressed(OuyaButtonDpadDown);
    EXPECT_EQ(list->getCursor(), 0);
    ASSERT_NE(list->getToolTip(), nullptr);
    EXPECT_EQ(list->getToolTip()->getPosition(), engine::Vec2(0.0f, -60.0f));
    EXPECT_EQ(list->getToolTip()->getTitle()->getString(), "Buff 0");
    // Left at the first effect changes nothing, and the same tooltip object must survive the press
    // instead of being rebuilt.
    VTLToolTip* first = list->getToolTip();
    menu->buttonPressed(OuyaButtonDpadLeft);
    EXPECT_EQ(list->getToolTip(), first);

    const struct {
        _ouyaControllerButton button;
        int from;
        // Up and down step by a row of seven and are held within 0 to 8: down from 2 would be 9
        // and stops at 8, up from 1 stops at 0, and up from 8 reaches 1.
        int to;
    } moves[] = {{OuyaButtonDpadDown, 2, 8},  {OuyaButtonDpadUp, 1, 0},   {OuyaButtonDpadRight, 8, 8},
                 {OuyaButtonDpadRight, 3, 4}, {OuyaButtonDpadLeft, 4, 3}, {OuyaButtonDpadUp, 8, 1}};
    for (const auto& move : moves) {
        // The cursor is brought to the start of the move with single steps. Both loops end because
        // each start lies inside the list of nine.
        while (list->getCursor() < move.from) {
            menu->buttonPressed(OuyaButtonDpadRight);
        }
        while (list->getCursor() > move.from) {
            menu->buttonPressed(OuyaButtonDpadLeft);
        }
        menu->buttonPressed(move.button);
        EXPECT_EQ(list->getCursor(), move.to) << move.from;
    }
    frame();
    const auto* wide = renderer.find("BuffList", "Rect");
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(wide->lineWidth, 6.0f);
    EXPECT_EQ(wide->shapeColor, (engine::Color4F{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST_F(StatsMenuTest, AListWithoutEffectsIgnoresTheDpad) {
    menu->open();
    menu->buttonPressed(OuyaButtonDpadRight);
    EXPECT_EQ(menu->getBuffList()->getCursor(), -1);
    EXPECT_EQ(menu->getBuffList()->getToolTip(), nullptr);
}

TEST_F(StatsMenuTest, BarsFillByTheLiveValuesWithinTheirFrame) {
    const struct {
        float value;
        float maximum;
        int filled;
    } cases[] = {{20, 40, 42}, {0, 0, 0}, {5, -3, 0}, {150, 100, 84}, {-10, 40, 0}, {1e30f, 1e-30f, 84}};
    for (const auto& c : cases) {
        EXPECT_EQ(StatsMenuMeterNode::filledWidth(c.value, c.maximum), c.filled)
            << c.value << " of " << c.maximum;
    }

    menu->open();
    // Health is changed after opening to show that the bar reads the player at drawing time. Half
    // of the 84 is then red and the rest black.
    wizard->setHealth(20.0f);
    frame();
    std::vector<const engine::RecordingRenderer::Call*> shapes = renderer.findAll("StatsMenuMeterNode");
    ASSERT_GE(shapes.size(), 3u);
    // The first shape is the frame, and its corner serves as the zero point, so the checks do not
    // depend on where the menu stands.
    const engine::Vec2 origin = shapes[0]->from;
    EXPECT_EQ(shapes[0]->shapeType, engine::ShapeType::Rect);
    EXPECT_FLOAT_EQ(shapes[0]->lineWidth, 2.0f);
    EXPECT_FLOAT_EQ(shapes[0]->to.x - origin.x, 84.0f);
    EXPECT_FLOAT_EQ(shapes[0]->to.y - origin.y, 6.0f);
    EXPECT_EQ(shapes[1]->shapeColor, (engine::Color4F{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(shapes[1]->to.x - origin.x, 42.0f);
    EXPECT_EQ(shapes[2]->shapeColor, (engine::Color4F{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(shapes[2]->from.x - origin.x, 42.0f);
    EXPECT_FLOAT_EQ(shapes[2]->to.x - origin.x, 84.0f);
}

TEST_F(StatsMenuTest, ThePortraitPlaysIdleDownOrKeepsItsPicture) {
    StatsMenuMeterNode* animated = StatsMenuMeterNode::create(wizard);
    // The first node is built before this change and keeps its animation. The second finds no such
    // set and falls back to the still picture with no action running.
    wizard->setSprite("fighter", "fighter", "no-such-set");
    StatsMenuMeterNode* still = StatsMenuMeterNode::create(wizard);
    scene()->addChild(animated);
    scene()->addChild(still);
    auto portraitOf = [](StatsMenuMeterNode* node) {
        // The portrait is taken as the last child of the meter node, so a child added after it
        // would break this lookup.
        return static_cast<engine::Sprite*>(node->getChildren().back().get());
    };
    EXPECT_EQ(portraitOf(animated)->getPosition(), engine::Vec2(-80.0f, 0.0f));
    EXPECT_EQ(portraitOf(animated)->getDisplayName(), "fighter_01.png");
    EXPECT_EQ(portraitOf(animated)->numberOfRunningActions(), 1u);
    EXPECT_EQ(portraitOf(still)->getDisplayName(), "fighter.png");
    EXPECT_EQ(portraitOf(still)->numberOfRunningActions(), 0u);
}

}  // namespace

/*
 * Checks how a tooltip sizes its panel and places its title, content column, close icon and
 * buttons around it. Positions are measured from the middle of the panel, so the top edge is at
 * half the height. Setting a title, adding content or adding buttons lays everything out again on
 * a new panel, while removing content waits for a later call to do so. The tests use plain nodes
 * of known size, so the expected numbers can be worked out by hand.
 */
#include "InterfaceTest.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/RefPtr.h"
#include "svn/interface/VTLToolTip.h"

namespace {

// The fixture close icon is 16 x 16, the fixture buttons 48 x 20; a title is 192 x 16.
class VTLToolTipTest : public InterfaceTest {
protected:
    // An empty node with a set size stands in for content, since the layout needs nothing but its
    // measurements.
    static engine::Node* block(float width, float height) {
        engine::Node* node = engine::Node::create();
        node->setContentSize(engine::Size(width, height));
        return node;
    }

    static ButtonGroup* threeButtons() {
        ButtonGroup::ButtonIcons icons = ButtonGroup::noButtons();
        icons[ButtonGroup::Add] = OuyaButtonO;
        icons[ButtonGroup::Apply] = OuyaButtonO;
        icons[ButtonGroup::Buy] = OuyaButtonO;
        return ButtonGroup::create(2, icons);
    }

    static bool isGrowing(const HudElementBg* panel) {
        // A panel still growing has a corner that has not reached its target yet; a settled one
        // has both equal.
        return !(panel->getCorner() == panel->getTargetCorner());
    }
};

TEST_F(VTLToolTipTest, LaysOutTitleColumnCloseIconAndButtonsOnItsPanel) {
    VTLToolTip* tooltip = VTLToolTip::create();
    tooltip->setTitle("Sword");
    // A hidden close icon still exists and is still placed, as the checks on its position show.
    tooltip->hideCloseButton();
    engine::Node* first = block(100, 20);
    engine::Node* second = block(60, 30);
    tooltip->addContent(first);
    tooltip->addContent(second);

    // The titled panel starts from 24, and each block adds its height plus 2, giving 78. The top
    // edge is therefore at 39, and the column starts 26 below it at 13.
    const float height = 16 + 8 + 22 + 32;
    EXPECT_EQ(tooltip->getContentSize(), engine::Size(192 + 16, height));
    EXPECT_EQ(tooltip->getBackground()->getContentSize(), tooltip->getContentSize());
    EXPECT_EQ(tooltip->getTitle()->getPosition(), engine::Vec2(0, height / 2));
    EXPECT_EQ(tooltip->getTitle()->getAnchorPoint(), engine::Vec2(0.5f, 1));
    EXPECT_EQ(tooltip->getTitle()->getColor(), (engine::Color3B{0, 0, 0}));
    EXPECT_EQ(tooltip->getCloseIcon()->getPosition(), engine::Vec2(208 / 2 - 16, height / 2));
    EXPECT_EQ(tooltip->getCloseIcon()->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(tooltip->getColumn()->getPosition(), engine::Vec2(0, height / 2 - 16 - 10));
    // Blocks are centred in their slots down the column: half of 22 for the first, then 22 plus
    // half of 32 for the second.
    EXPECT_EQ(first->getPosition(), engine::Vec2(0, -11));
    EXPECT_EQ(second->getPosition(), engine::Vec2(0, -22 - 16));
    EXPECT_EQ(tooltip->getRecordedContentSize(), engine::Size(104, 54));

    tooltip->addButtons(threeButtons());
    // The three buttons add 40, twice the height of one, and the group itself hangs 26 below the
    // lower edge.
    const float withButtons = height + 40;
    EXPECT_EQ(tooltip->getContentSize(), engine::Size(208, withButtons));
    EXPECT_EQ(tooltip->getButtons()->getPosition(), engine::Vec2(0, -withButtons / 2 - 26));
    EXPECT_EQ(tooltip->getColumn()->getPosition(), engine::Vec2(0, withButtons / 2 - 26));
}

TEST_F(VTLToolTipTest, WiderContentWidensThePanel) {
    VTLToolTip* tooltip = VTLToolTip::create();
    tooltip->setTitle("Shield");
    tooltip->addContent(block(100, 10));
    // The width is the largest of three: the title's 208, the content plus 4, and the button
    // group. A block of 100 needs just 104 and changes nothing, one of 300 needs 304, and the six
    // buttons then go beyond that with no margin added.
    EXPECT_EQ(tooltip->getContentSize().width, 208.0f);
    tooltip->addContent(block(300, 10));
    EXPECT_EQ(tooltip->getContentSize().width, 304.0f);
    tooltip->addButtons(ButtonGroup::create(
        8, ButtonGroup::ButtonIcons{OuyaButtonO, OuyaButtonO, OuyaButtonO, OuyaButtonO, OuyaButtonO,
                                    OuyaButtonO, OuyaButtonNone, OuyaButtonNone, OuyaButtonNone,
                                    OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, OuyaButtonNone,
                                    OuyaButtonNone, OuyaButtonNone, OuyaButtonNone, OuyaButtonNone}));
    EXPECT_EQ(tooltip->getContentSize().width, tooltip->getButtons()->getContentSize().width);
}

TEST_F(VTLToolTipTest, RemovingContentLeavesThePanelUntilTheNextChange) {
    VTLToolTip* tooltip = VTLToolTip::create();
    tooltip->setTitle("Potion");
    engine::Node* wide = block(150, 20);
    tooltip->addContent(block(100.7f, 10));
    tooltip->addContent(wide);
    HudElementBg* panel = tooltip->getBackground();
    const engine::Size before = tooltip->getContentSize();

    tooltip->removeContent(wide);
    EXPECT_EQ(wide->getParent(), nullptr);
    // After a removal the width is measured anew from what is left, in whole numbers and without
    // the margin of 4, so 100.7 becomes 100. The panel keeps its old object and size until the
    // rearranging call below.
    EXPECT_EQ(tooltip->getRecordedContentSize(), engine::Size(100, 12));
    EXPECT_EQ(tooltip->getBackground(), panel);
    EXPECT_EQ(tooltip->getContentSize(), before);

    // Removing a node that was not in the column must leave the measurements alone.
    tooltip->removeContent(block(5, 5));
    EXPECT_EQ(tooltip->getRecordedContentSize(), engine::Size(100, 12));
    tooltip->rearrangeContent();
    EXPECT_NE(tooltip->getBackground(), panel);
    EXPECT_EQ(tooltip->getContentSize().height, 16 + 8 + 12.0f);
}

TEST_F(VTLToolTipTest, OnlyAnUnchangedTooltipShowsTheGrowingPanel) {
    VTLToolTip* tooltip = VTLToolTip::create();
    scene()->addChild(tooltip);
    EXPECT_EQ(tooltip->getContentSize(), engine::Size(64, 64));
    EXPECT_TRUE(isGrowing(tooltip->getBackground()));
    EXPECT_EQ(tooltip->getBackground()->getZOrder(), -1);
    EXPECT_EQ(tooltip->getColumn()->getZOrder(), 1);

    tooltip->setTitle("Ring");
    // The first change replaces the growing panel with one already at full size. Four children
    // remain, so the old panel must have been taken out and not just covered.
    EXPECT_FALSE(isGrowing(tooltip->getBackground()));
    EXPECT_EQ(tooltip->getBackground()->getParent(), tooltip);
    EXPECT_EQ(tooltip->getChildrenCount(), 4u);
}

TEST_F(VTLToolTipTest, WithoutATitleTheColumnStartsAtThePanelTop) {
    VTLToolTip* tooltip = VTLToolTip::create();
    tooltip->addContent(block(40, 30));
    const engine::Size panel = tooltip->getContentSize();
    // Without a title the panel starts from 16 instead of 24, its width is the block's 40 plus 4,
    // and the column is not lowered by the title's 26.
    EXPECT_EQ(panel, engine::Size(44, 16 + 32));
    EXPECT_EQ(tooltip->getColumn()->getPosition(), engine::Vec2(0, panel.height / 2));
    EXPECT_EQ(tooltip->getCloseIcon()->getPosition(), engine::Vec2(panel.width / 2 - 16, panel.height / 2));
}

TEST_F(VTLToolTipTest, ReplacedButtonsAndCloseIconGoTheirWays) {
    VTLToolTip* tooltip = VTLToolTip::create();
    scene()->addChild(tooltip);
    // The reference keeps the old group alive after it leaves the tooltip, so its parent and
    // actions can still be read.
    engine::RefPtr<ButtonGroup> old = threeButtons();
    tooltip->addButtons(old.get());
    old->runAction(engine::DelayTime::create(5));
    tooltip->addButtons(threeButtons());
    EXPECT_EQ(old->getParent(), nullptr);
    // A replaced button group keeps its running action and could be added again elsewhere, while a
    // replaced close icon has its actions stopped. The delay is still unfinished because no frame
    // runs in between.
    EXPECT_EQ(old->numberOfRunningActions(), 1u);

    engine::RefPtr<engine::Sprite> oldIcon = tooltip->getCloseIcon();
    oldIcon->runAction(engine::DelayTime::create(5));
    tooltip->addCloseButton();
    EXPECT_EQ(oldIcon->getParent(), nullptr);
    EXPECT_EQ(oldIcon->numberOfRunningActions(), 0u);
    EXPECT_EQ(tooltip->getCloseIcon()->getDisplayName(), "controller-face-right.png");

    // Null takes the buttons away. With no title, content or buttons left, the panel shrinks to
    // its bare 16 by 16.
    tooltip->addButtons(nullptr);
    EXPECT_EQ(tooltip->getButtons(), nullptr);
    EXPECT_EQ(tooltip->getContentSize(), engine::Size(16, 16));
}

}  // namespace

/*
 * Drives a SkillsMenu through navigation and button presses and checks the selection, layout,
 * dimming and purchases that result. A test puts skills into the wizard's slots, sets points or
 * tutorial mode where needed, and then calls openMenu, which builds the menu from that player.
 * Choices are made with select, and the outcome is read from the menu's getters, the messages
 * recorded in tap_ and the rectangles drawn by frame().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HudTestSupport.h"
#include "svn/items/SkillsMenu.h"

namespace {

using hud_test::HudTest;

// The index is the slot number minus one, so reordering the names moves skills between slots. The
// purchase and tutorial tests count on Teleport being first.
constexpr const char* kWizardTree[] = {"Teleport",     "Fairy Blessing", "Purify",  "Health Up", "Confuse",
                                       "Crystal Ball", "Wand Mastery",   "Amafyst", "Energy Up"};

// A Wizard with one skill in each slot of the tree, slot n holding kWizardTree[n - 1], none bought,
// limited to 3 levels, and one skill point.
class SkillsMenuTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        wizard = addPlayer(PlayerClassWizard);
        wizard->setSkillPoints(1.0f);
    }
    // Slots are filled from 1 upwards, so fillTree(7) leaves slots 8 and 9 without a skill.
    void fillTree(int slots = 9) {
        for (int slot = 1; slot <= slots; ++slot) {
            addActiveSkill(wizard, kWizardTree[slot - 1], 0, static_cast<_skillSlot>(slot));
        }
    }
    SkillsMenu* openMenu() {
        menu = SkillsMenu::create(wizard);
        scene()->addChild(menu.get());
        menu->open();
        return menu.get();
    }
    // Goes to slot 1 first, so the start doesn't matter. Slot 9 climbs through 7 and 4 to 1, which
    // takes three of the four rounds. The slots along a path must hold skills, and a failed ASSERT
    // leaves this helper but not the calling test.
    void select(_skillSlot slot) {
        // Up and left lead home to slot 1 from anywhere in the tree.
        for (int step = 0; step < 4; ++step) {
            menu->navigate(DirectionUp);
            menu->navigate(DirectionLeft);
        }
        // Entry n - 1 leads from slot 1 to slot n. For slot 5 the way is down to 4, right to 6 and
        // down to 5.
        const std::vector<std::vector<_VTLDirection>> paths{{},
                                                            {DirectionRight},
                                                            {DirectionRight, DirectionRight},
                                                            {DirectionDown},
                                                            {DirectionDown, DirectionRight, DirectionDown},
                                                            {DirectionDown, DirectionRight},
                                                            {DirectionDown, DirectionDown},
                                                            {DirectionDown, DirectionDown, DirectionRight},
                                                            {DirectionDown, DirectionDown, DirectionDown}};
        for (_VTLDirection direction : paths[slot - 1]) {
            menu->navigate(direction);
        }
        ASSERT_EQ(menu->getSelectedSkill()->getSkillSlot(), slot);
    }
    // The connecting lines are recognised by their z-order of -2 and come back in child order, so
    // comparing the result with a list checks the order as well.
    std::vector<engine::Vec2> treeLines() const {
        std::vector<engine::Vec2> lines;
        for (const engine::RefPtr<engine::Node>& child : menu->getChildren()) {
            if (child->getZOrder() == -2) {
                lines.push_back(child->getPosition());
            }
        }
        return lines;
    }
    Player* wizard = nullptr;
    engine::RefPtr<SkillsMenu> menu;
};

TEST_F(SkillsMenuTest, IconsAndLinesFollowTheTree) {
    fillTree();
    openMenu();
    // The picture number isn't the slot number: slot 2 shows frame 4, giving a name that ends in
    // wizard_04.png.
    const struct {
        engine::Vec2 position;
        int frame;
    } layout[] = {{{-56, 111}, 1}, {{-6, 111}, 4},  {{44, 111}, 6}, {{-56, 37}, 2},  {{19, 13}, 5},
                  {{19, 61}, 3},   {{-56, -37}, 7}, {{-6, -37}, 8}, {{-56, -111}, 9}};
    ASSERT_EQ(menu->getEntries().size(), 9u);
    for (std::size_t slot = 0; slot < 9; ++slot) {
        const SkillsMenu::Entry& entry = menu->getEntries()[slot];
        EXPECT_EQ(entry.icon->getPosition(), layout[slot].position) << slot + 1;
        EXPECT_EQ(entry.icon->getDisplayName(),
                  "challenge-skill-dictionary-wizard_0" + std::to_string(layout[slot].frame) + ".png");
        EXPECT_EQ(entry.lights->getPositionY(),
                  layout[slot].position.y - entry.icon->getContentSize().height / 2.0f);
    }
    // Each line stands to the right of the icon it leaves: 20 further right for slots 1, 2 and 7,
    // and 40 for slot 4, at -16 against the icon's -56.
    EXPECT_EQ(treeLines(), (std::vector<engine::Vec2>{{-36, 111}, {14, 111}, {-16, 37}, {-36, -37}}));
}

TEST_F(SkillsMenuTest, WithoutASlotEightSkillNoLineLeavesSlotSevenAndRightStays) {
    fillTree(7);
    openMenu();
    EXPECT_EQ(treeLines(), (std::vector<engine::Vec2>{{-36, 111}, {14, 111}, {-16, 37}}));
    select(SkillSlotBottomRight1);
    menu->buttonPressed(OuyaButtonDpadRight);
    EXPECT_EQ(menu->getSelectedSkill()->getSkillSlot(), SkillSlotBottomRight1);
}

TEST_F(SkillsMenuTest, TheDpadFollowsTheNavigationTable) {
    fillTree();
    openMenu();
    // Per slot 1 to 9: the slot reached going up, right, down and left; 0 stays.
    const int table[9][4] = {{0, 2, 4, 0}, {0, 3, 6, 1}, {0, 0, 6, 2}, {1, 6, 7, 0}, {6, 0, 8, 4},
                             {2, 0, 5, 4}, {4, 8, 9, 0}, {5, 0, 9, 7}, {7, 0, 0, 0}};
    const _ouyaControllerButton buttons[] = {OuyaButtonDpadUp, OuyaButtonDpadRight, OuyaButtonDpadDown,
                                             OuyaButtonDpadLeft};
    for (int from = 1; from <= 9; ++from) {
        for (int direction = 0; direction < 4; ++direction) {
            // Each press may move the selection, so the start slot is chosen anew before every one
            // of the 36 presses.
            select(static_cast<_skillSlot>(from));
            menu->buttonPressed(buttons[direction]);
            const int expected = table[from - 1][direction] != 0 ? table[from - 1][direction] : from;
            EXPECT_EQ(menu->getSelectedSkill()->getSkillSlot(), expected) << from << " " << direction;
        }
    }
}

TEST_F(SkillsMenuTest, BuyingSpendsThePointAndTellsTheController) {
    fillTree();
    openMenu();
    ASSERT_NE(menu->getLearnButtons(), nullptr);
    EXPECT_EQ(menu->getLearnButtons()->getPosition(), engine::Vec2(10.0f, -156.0f));
    EXPECT_EQ(menu->getCreditsLabel()->getString(), "Credits:\n1");
    menu->buttonPressed(OuyaButtonO);
    ASSERT_EQ(tap_->count(MessageTypeSkillPurchased), 1);
    VTLMessage* bought = tap_->first(MessageTypeSkillPurchased);
    EXPECT_EQ(bought->objectForArg(MessageArgActor), wizard);
    EXPECT_EQ(hud_test::textOf(bought), "Teleport");
    EXPECT_EQ(hud_test::integerOf(bought, MessageArgSkill), 1);
    EXPECT_EQ(timesPlayed("skill-purify.wav"), 1);
    EXPECT_EQ(menu->getCreditsLabel()->getString(), "Credits:\n0");
    EXPECT_EQ(menu->getCreditsLabel()->getColor(), (engine::Color3B{192, 0, 0}));
    EXPECT_EQ(menu->getLearnButtons(), nullptr);
    EXPECT_TRUE(menu->isOpen());
    menu->buttonPressed(OuyaButtonO);
    EXPECT_EQ(tap_->count(MessageTypeSkillPurchased), 1);
    EXPECT_EQ(menu->getSelectedSkill()->getLevel(), 1);
}

TEST_F(SkillsMenuTest, PrerequisitesDimTheSkillsAboveThem) {
    fillTree();
    // Five points keep the credits from running out during the two purchases, so what dims slot 3
    // is its missing prerequisites.
    wizard->setSkillPoints(5.0f);
    openMenu();
    // Takes a slot number, while the menu lists dimmed entries by index from 0. The list is
    // fetched on each call, so it shows the state after the latest purchase.
    auto dimmed = [this](std::size_t slot) {
        const auto& indexes = menu->getDimmedEntries();
        return std::find(indexes.begin(), indexes.end(), slot - 1) != indexes.end();
    };
    EXPECT_TRUE(dimmed(3));
    select(SkillSlotTopLeft1);
    menu->buttonPressed(OuyaButtonO);
    EXPECT_TRUE(dimmed(3));
    select(SkillSlotTopLeft2);
    menu->buttonPressed(OuyaButtonO);
    EXPECT_FALSE(dimmed(3));
    EXPECT_FALSE(dimmed(2));

    Skill* maxed = menu->getEntries()[0].skill.get();
    // The level is set on the skill itself, without a purchase, so updateAvailability has to be
    // called before the menu is asked. A skill at its limit of 3 can't be bought, yet it isn't
    // dimmed.
    maxed->setLevel(3);
    menu->updateAvailability();
    EXPECT_FALSE(menu->isSkillAvailableForPurchase(maxed));
    EXPECT_FALSE(dimmed(1));
    frame();
    EXPECT_EQ(renderer.findAll("SkillsMenu", "SolidRect").size(), menu->getDimmedEntries().size());
}

TEST_F(SkillsMenuTest, AnUnlimitedSkillBuysAgainAndAgain) {
    addActiveSkill(wizard, "Purify", Skill::kUnlimitedLevel, SkillSlotTopLeft1, -1);
    wizard->setSkillPoints(2.0f);
    openMenu();
    const SkillsMenu::Entry& entry = menu->getEntries()[0];
    ASSERT_EQ(entry.lights->getLights().size(), 1u);
    EXPECT_EQ(entry.lights->getLights()[0]->getDisplayName(), "skills-light_01.png");
    menu->buttonPressed(OuyaButtonO);
    menu->buttonPressed(OuyaButtonO);
    EXPECT_EQ(tap_->count(MessageTypeSkillPurchased), 2);
    EXPECT_EQ(hud_test::integerOf(tap_->first(MessageTypeSkillPurchased), MessageArgSkill), -1);
    EXPECT_EQ(entry.lights->getLights()[0]->getDisplayName(), "skills-light_07.png");
}

TEST_F(SkillsMenuTest, TheTutorialSellsOnlyTeleportAndClosesBeforeTelling) {
    getGameSettings()->inTutorial = true;
    fillTree();
    openMenu();
    // The wizard still has a point, so it is the tutorial that keeps slot 2 from being sold and
    // turns its description grey.
    select(SkillSlotTopLeft2);
    EXPECT_EQ(menu->getLearnButtons(), nullptr);
    auto* description =
        static_cast<engine::Label*>(menu->getToolTip()->getColumn()->getChildren().front().get());
    EXPECT_EQ(description->getColor(), (engine::Color3B{100, 100, 100}));
    menu->buttonPressed(OuyaButtonO);
    EXPECT_EQ(tap_->count(MessageTypeSkillPurchased), 0);

    select(SkillSlotTopLeft1);
    description = static_cast<engine::Label*>(menu->getToolTip()->getColumn()->getChildren().front().get());
    EXPECT_EQ(description->getColor(), (engine::Color3B{0, 0, 0}));
    menu->buttonPressed(OuyaButtonO);
    // The whole list is compared, so opening the menu and moving through it must record nothing.
    // An ordinary purchase leaves the menu open.
    EXPECT_EQ(tap_->types(), (std::vector<int>{MessageTypePopResponder, MessageTypeSkillPurchased}));
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(SkillsMenuTest, ATreeWithoutSkillsStillCloses) {
    // The tree isn't filled, so there is nothing to select. Buying and moving must cope with a
    // null selection, and button A must still close the menu with one pop.
    openMenu();
    EXPECT_EQ(menu->getSelectedSkill(), nullptr);
    EXPECT_EQ(menu->getToolTip(), nullptr);
    EXPECT_EQ(menu->getLearnButtons(), nullptr);
    for (_ouyaControllerButton button : {OuyaButtonO, OuyaButtonDpadDown, OuyaButtonDpadRight}) {
        menu->buttonPressed(button);
    }
    frame();
    EXPECT_EQ(tap_->count(MessageTypeSkillPurchased), 0);
    menu->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(tap_->count(MessageTypePopResponder), 1);
}

}  // namespace

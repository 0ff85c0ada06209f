/*
 * Checks how a group of menu buttons is built from a table that maps each kind of button to a
 * controller button. The creators fill such a table, and the group then adds one picture per used
 * entry, in a fixed order, and places the pictures in rows. The tests read the result from the
 * group's child list, so the order of the children is part of what they pin down. Positions and
 * sizes are given in multiples of kW and kH, which must match the fixture pictures.
 */
#include <string>
#include <vector>

#include "InterfaceTest.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "svn/interface/ButtonGroup.h"

namespace {

// The fixture pictures "menu-button-add/apply/buy/eat/equip.png" are 48 x 20.
constexpr float kW = 48.0f;
constexpr float kH = 20.0f;

class ButtonGroupTest : public InterfaceTest {
protected:
    // Fills the first count entries of kinds and leaves the rest unused. The count must not go
    // above five, the length of kinds. All of them get the same controller button, since the
    // layout tests look at places and sizes.
    static ButtonGroup* firstButtons(int count, int columns) {
        ButtonGroup::ButtonIcons icons = ButtonGroup::noButtons();
        const ButtonGroup::MenuButton kinds[] = {ButtonGroup::Add, ButtonGroup::Apply, ButtonGroup::Buy,
                                                 ButtonGroup::Eat, ButtonGroup::Equip};
        for (int i = 0; i < count; ++i) {
            icons[kinds[i]] = OuyaButtonO;
        }
        return ButtonGroup::create(columns, icons);
    }

    // Lists the picture names in child order. The cast is unchecked, so it relies on the group
    // having sprites as its direct children.
    static std::vector<std::string> pictures(const ButtonGroup* group) {
        std::vector<std::string> names;
        for (const auto& child : group->getChildren()) {
            names.push_back(static_cast<const engine::Sprite*>(child.get())->getDisplayName());
        }
        return names;
    }

    // The index must be below the number of children, as nothing here checks it.
    static const engine::Sprite* button(const ButtonGroup* group, std::size_t index) {
        return static_cast<const engine::Sprite*>(group->getChildren()[index].get());
    }
};

TEST_F(ButtonGroupTest, RowsAreCentredAndRunDownFromHalfTheHeight) {
    ButtonGroup* group = firstButtons(5, 2);
    ASSERT_EQ(group->getChildrenCount(), 5u);
    // Five buttons in two columns make three rows, 60 high in all. The first row sits at 30, half
    // of that height, and each later row is 20 lower: 10, then -10. A full row is 96 wide and
    // starts at -48, while the last row holds a single button and so starts at -24. With the
    // anchor at (0, 0), these are the buttons' lower left corners.
    const engine::Vec2 places[] = {
        {-kW, 1.5f * kH}, {0, 1.5f * kH}, {-kW, 0.5f * kH}, {0, 0.5f * kH}, {-kW / 2, -0.5f * kH},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(button(group, i)->getPosition(), places[i]) << i;
        EXPECT_EQ(button(group, i)->getZOrder(), 1);
        EXPECT_EQ(button(group, i)->getAnchorPoint(), engine::Vec2(0, 0));
    }
    EXPECT_EQ(group->getContentSize(), engine::Size(2 * kW, 3 * kH));

    struct Case {
        int count;
        int columns;
        engine::Size size;
    };
    // The width follows the number of columns even when a row is not full: two buttons in three
    // columns still give 3 * 48 = 144. The height follows the rows that are needed, so three
    // buttons in two columns take two rows.
    const Case sizes[] = {
        {3, 2, {2 * kW, 2 * kH}},
        {4, 2, {2 * kW, 2 * kH}},
        {2, 3, {3 * kW, kH}},
        // Fewer than one column counts as one.
        {2, 0, {kW, 2 * kH}},
    };
    for (const Case& c : sizes) {
        EXPECT_EQ(firstButtons(c.count, c.columns)->getContentSize(), c.size)
            << c.count << " in " << c.columns;
    }
    // With zero columns taken as one, two buttons stack to a height of 40, so the first is at y =
    // 20 and the second at 0.
    EXPECT_EQ(button(firstButtons(2, 0), 1)->getPosition(), engine::Vec2(-kW / 2, 0));
}

TEST_F(ButtonGroupTest, ItemButtonsCarryTheirControllerIcons) {
    // An argument of OuyaButtonNone leaves its button out altogether, with no gap in the child
    // list. Here the second and sixth arguments remain, which are equip and remove.
    ButtonGroup* group = ButtonGroup::createForItem(OuyaButtonNone, OuyaButtonU, OuyaButtonNone,
                                                    OuyaButtonNone, OuyaButtonNone, OuyaButtonR1, 2);
    EXPECT_EQ(pictures(group), (std::vector<std::string>{"menu-button-equip.png", "menu-button-remove.png"}));
    const char* icons[] = {"controller-face-left.png", "controller-shoulder-r.png"};
    for (std::size_t i = 0; i < 2; ++i) {
        const engine::Sprite* picture = button(group, i);
        EXPECT_TRUE(picture->getTexture()->isAliased());
        ASSERT_EQ(picture->getChildrenCount(), 1u);
        // The controller icon is a child of the button's picture and not of the group, so it moves
        // with the button and does not count as one.
        const auto* icon = static_cast<const engine::Sprite*>(picture->getChildren()[0].get());
        EXPECT_EQ(icon->getDisplayName(), icons[i]);
        EXPECT_EQ(icon->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(icon->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(icon->getZOrder(), 1);
        EXPECT_TRUE(icon->getTexture()->isAliased());
    }
}

TEST_F(ButtonGroupTest, CreatorsLayOutTheirButtonsInTheFixedOrder) {
    // The same controller button is used throughout, so the order of the pictures can come from
    // the kind of button alone.
    const _ouyaControllerButton o = OuyaButtonO;
    struct Case {
        ButtonGroup* group;
        std::vector<std::string> pictures;
    };
    const Case cases[] = {
        {ButtonGroup::createForItem(o, o, o, o, o, o, 3),
         {"menu-button-eat.png", "menu-button-equip.png", "menu-button-unequip.png", "menu-button-throw.png",
          "menu-button-use.png", "menu-button-remove.png"}},
        {ButtonGroup::createForGameMenu(o, o, o, o, o, o, o, 3),
         {"menu-button-add.png", "menu-button-apply.png", "menu-button-buy.png", "menu-button-exit.png",
          "menu-button-remove.png", "menu-button-learn.png"}},
        {ButtonGroup::createForTitleMenu(o, o, o, o, o, o, 3),
         {"menu-button-buy.png", "menu-button-exitred.png", "menu-button-free.png", "menu-button-info.png",
          "menu-button-restore.png", "menu-button-tools.png"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pictures(c.group), c.pictures);
        // The game menu creator is given seven controller buttons and still lays out six pictures,
        // so the number of arguments does not tell the number of buttons.
        EXPECT_EQ(c.group->getButtonCount(), 6);
    }
}

TEST_F(ButtonGroupTest, OnlyFaceAndShoulderButtonsHaveIcons) {
    const std::pair<_ouyaControllerButton, const char*> icons[] = {
        {OuyaButtonY, "controller-face-up.png"},     {OuyaButtonO, "controller-face-down.png"},
        {OuyaButtonA, "controller-face-right.png"},  {OuyaButtonU, "controller-face-left.png"},
        {OuyaButtonL1, "controller-shoulder-l.png"}, {OuyaButtonL2, "controller-shoulder-l2.png"},
        {OuyaButtonR1, "controller-shoulder-r.png"}, {OuyaButtonR2, "controller-shoulder-r2.png"},
    };
    for (const auto& [controllerButton, picture] : icons) {
        EXPECT_STREQ(ButtonGroup::iconForControllerButton(controllerButton), picture);
    }
    // Controller buttons without an icon still count as used: both menu buttons are laid out, but
    // with no child on them.
    ButtonGroup::ButtonIcons others = ButtonGroup::noButtons();
    others[ButtonGroup::Add] = OuyaButtonDpadUp;
    others[ButtonGroup::Learn] = OuyaButtonHome;
    ButtonGroup* group = ButtonGroup::create(2, others);
    ASSERT_EQ(group->getChildrenCount(), 2u);
    EXPECT_EQ(button(group, 0)->getChildrenCount(), 0u);
    EXPECT_EQ(button(group, 1)->getChildrenCount(), 0u);
}

}  // namespace

/*
 * Drives the inventory menu with controller buttons and checks its cursor, pages, tooltip actions
 * and the messages it sends. A press on a slot or cell opens a tooltip, a second press picks an
 * action, and the action runs in the next frame, so the tests call frame() before they look at the
 * outcome. Equipping, eating and using an item close the menu, while unequipping, dropping and a
 * refusal leave it open. The fixture's tap records the messages, whose order matters in several
 * tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HudTestSupport.h"
#include "svn/interface/InventoryMenu.h"
#include "svn/world/VTLTile.h"

namespace {

using hud_test::HudTest;

class InventoryMenuTest : public HudTest {
protected:
    // Has to run before carry, press or selectFirstCell, which use the owner and menu set here.
    // The menu goes on the scene and is opened, so the next frame can run its pending action.
    Player* setUpOwner(PlayerClass playerClass) {
        owner = addPlayer(playerClass);
        menu = InventoryMenu::create(owner);
        menu->setPosition(400.0f, 300.0f);
        scene()->addChild(menu.get());
        menu->open();
        return owner;
    }
    void carry(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            owner->getInventory()->addObject(item(name));
        }
        // The items went straight into the inventory, so the menu has to rebuild its page before a
        // cell is selected.
        menu->refresh();
    }
    void press(std::initializer_list<_ouyaControllerButton> buttons) {
        for (_ouyaControllerButton button : buttons) {
            // The presses share one frame, so an action picked by the first is still waiting when
            // the second arrives.
            menu->buttonPressed(button);
        }
    }
    // Opens the tooltip of grid cell 0.
    void selectFirstCell() {
        // There is no limit on the presses: if the layout changes so that Up no longer leads to
        // kFirstCell, this loop hangs the test.
        while (menu->getCursor() != InventoryMenu::kFirstCell) {
            menu->buttonPressed(OuyaButtonDpadUp);
        }
        // With the tooltip open the shoulder buttons change meaning: L1 eats and R1 drops, where
        // they otherwise turn the page.
        menu->buttonPressed(OuyaButtonO);
    }
    std::vector<InventoryMenu::Action> offered() const {
        std::vector<InventoryMenu::Action> actions;
        for (const InventoryMenu::OfferedAction& action : menu->getActions()) {
            actions.push_back(action.action);
        }
        return actions;
    }
    // The types among the listed ones that the tap saw, in order.
    std::vector<int> seen(std::initializer_list<_messageType> types) const {
        // Keeps the tap's order and its repeats, so a type sent three times appears three times.
        // List a wanted type once, since a duplicate in the list would add each match twice.
        std::vector<int> found;
        for (int type : tap_->types()) {
            for (_messageType wanted : types) {
                if (type == wanted) {
                    found.push_back(type);
                }
            }
        }
        return found;
    }
    Player* owner = nullptr;
    // An owning reference, so the menu can still be examined after it has closed itself.
    engine::RefPtr<InventoryMenu> menu;
};

TEST_F(InventoryMenuTest, TheDpadWalksTheSlotsAndCells) {
    setUpOwner(PlayerClassCrusader);
    menu->buttonPressed(OuyaButtonDpadLeft);
    EXPECT_EQ(menu->getCursor(), 6);
    const struct {
        int from;
        _ouyaControllerButton button;
        int to;
    } moves[] = {{6, OuyaButtonDpadLeft, 3}, {3, OuyaButtonDpadLeft, 2}, {2, OuyaButtonDpadRight, 3},
                 {3, OuyaButtonDpadDown, 5}, {5, OuyaButtonDpadLeft, 4}, {4, OuyaButtonDpadLeft, 9},
                 {9, OuyaButtonDpadUp, 7},   {7, OuyaButtonDpadLeft, 6}, {6, OuyaButtonDpadDown, 8},
                 {8, OuyaButtonDpadUp, 6}};
    for (const auto& move : moves) {
        // Stops at the first break in the chain, as the later moves would start from the wrong
        // place.
        ASSERT_EQ(menu->getCursor(), move.from);
        menu->buttonPressed(move.button);
        EXPECT_EQ(menu->getCursor(), move.to) << move.from;
    }
    frame();
    // The walk ends on 6, so these outlines are the ones drawn with the cursor there.
    const auto frames = renderer.findAll("InventoryMenu", "Rect");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_FLOAT_EQ(frames[0]->lineWidth, 8.0f);
    EXPECT_FLOAT_EQ(frames[2]->lineWidth, 4.0f);
    EXPECT_FLOAT_EQ(frames[0]->to.x - frames[0]->from.x, 64.0f);
}

TEST_F(InventoryMenuTest, PagesHoldFourItemsUpToTheLastPage) {
    setUpOwner(PlayerClassCrusader);
    // Thirteen items at four a page fill three pages and leave one item on page 4. Pages count
    // from 1, and L1 on the first page and R1 on the last leave the page as it is.
    for (int count = 0; count < 13; ++count) {
        owner->getInventory()->addObject(item("Sword"));
    }
    menu->refresh();
    EXPECT_EQ(menu->getPageItems().size(), 4u);
    menu->buttonPressed(OuyaButtonL1);
    EXPECT_EQ(menu->getPage(), 1);
    press({OuyaButtonR1, OuyaButtonR1, OuyaButtonR1});
    EXPECT_EQ(menu->getPage(), 4);
    EXPECT_EQ(menu->getPageItems().size(), 1u);
    // The thirteenth item is the first of its page, so it sits at index 0 of the grid and not at
    // an index counted over the whole inventory.
    EXPECT_EQ(menu->getPageItems()[0]->getInvSprite(false)->getPosition(), menu->positionAtIndex(0));
    menu->buttonPressed(OuyaButtonR1);
    EXPECT_EQ(menu->getPage(), 4);
    frame();
    EXPECT_EQ(renderer.findAll("InventoryMenu", "SolidRect").size(), 3u);
}

TEST_F(InventoryMenuTest, AGridItemOffersTheActionsItsOwnerMayTake) {
    setUpOwner(PlayerClassCrusader);
    carry({"Sword"});
    selectFirstCell();
    ASSERT_NE(menu->getToolTip(), nullptr);
    EXPECT_EQ(menu->getToolTip()->getTitle()->getString(), "Sword");
    EXPECT_EQ(offered(),
              (std::vector<InventoryMenu::Action>{InventoryMenu::Action::Equip, InventoryMenu::Action::Throw,
                                                  InventoryMenu::Action::Drop}));
    ButtonGroup* buttons = menu->getToolTip()->getButtons();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->getButtonCount(), 3);
    // Three actions stand in one row of three columns; when Eat makes four, the tooltip changes to
    // two columns.
    EXPECT_EQ(buttons->getColumns(), 3);
    frame();
    EXPECT_NE(renderer.find("Sprite", "menu-button-remove.png"), nullptr);

    // Closing the tooltip leaves the cursor where it was, so the later press of O opens the same
    // cell without another walk. The tooltip has to be reopened for the new action list to be
    // built.
    menu->buttonPressed(OuyaButtonA);
    EXPECT_EQ(menu->getToolTip(), nullptr);
    owner->setIronStomach(1.0f);
    carry({"Health Potion"});
    menu->buttonPressed(OuyaButtonO);
    EXPECT_EQ(offered(),
              (std::vector<InventoryMenu::Action>{InventoryMenu::Action::Equip, InventoryMenu::Action::Throw,
                                                  InventoryMenu::Action::Drop, InventoryMenu::Action::Eat}));
    EXPECT_EQ(menu->getToolTip()->getButtons()->getColumns(), 2);
}

TEST_F(InventoryMenuTest, EquippingActsNextFrameAndCostsTheTurn) {
    setUpOwner(PlayerClassCrusader);
    carry({"Copper Ring"});
    selectFirstCell();
    menu->buttonPressed(OuyaButtonU);
    // The press merely queues the action. Until the frame has run, the ring is not equipped and no
    // turn is spent.
    EXPECT_FALSE(owner->isEquipped(menu->getSelectedItem()));
    EXPECT_EQ(tap_->count(MessageTypePassRequested), 0);
    frame();
    EXPECT_TRUE(owner->isEquipped(menu->getSelectedItem()));
    EXPECT_FALSE(menu->isOpen());
    // The menu gives up the controller before it asks for the pass, so the turn does not move on
    // while the menu still takes the buttons.
    EXPECT_EQ(seen({MessageTypePopResponder, MessageTypePassRequested}),
              (std::vector<int>{MessageTypePopResponder, MessageTypePassRequested}));
    VTLMessage* pass = tap_->first(MessageTypePassRequested);
    EXPECT_EQ(pass->objectForArg(MessageArgActor), owner);
    EXPECT_EQ(hud_test::textOf(pass), "Crusader took a turn equipping ring.");
}

TEST_F(InventoryMenuTest, ARefusalIsShownUntilTheNextPress) {
    setUpOwner(PlayerClassCrusader);
    carry({"Great Axe"});
    selectFirstCell();
    menu->buttonPressed(OuyaButtonU);
    frame();
    // A refused item costs nothing: the reason is shown, the menu stays open and no pass is
    // requested.
    EXPECT_EQ(menu->getMessageLabel()->getString(), "Requires Heavy Armaments");
    EXPECT_EQ(menu->getMessageLabel()->getPosition(), engine::Vec2(0.0f, -100.0f));
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(tap_->count(MessageTypePassRequested), 0);
    menu->buttonPressed(OuyaButtonDpadDown);
    EXPECT_EQ(menu->getMessageLabel()->getString(), "");
}

TEST_F(InventoryMenuTest, ABruiserGrowsOnWhatItEats) {
    setUpOwner(PlayerClassBruiser);
    owner->setIronStomach(1.0f);
    carry({"Sword"});
    selectFirstCell();
    // Eating takes the item out of the inventory, so this reference keeps the pointer valid for
    // the comparisons below.
    engine::RefPtr<SuperItem> sword(menu->getSelectedItem());
    menu->buttonPressed(OuyaButtonL1);
    frame();
    // The log line comes after the strength and health changes and before the belly change, and
    // the use message comes last.
    EXPECT_EQ(seen({MessageTypeBuffApplied, MessageTypeLogRequested, MessageTypeItemUseTriggered}),
              (std::vector<int>{MessageTypeBuffApplied, MessageTypeBuffApplied, MessageTypeLogRequested,
                                MessageTypeBuffApplied, MessageTypeItemUseTriggered}));
    std::vector<std::pair<std::string, float>> changes;
    for (const auto& message : tap_->messages) {
        if (message->getType() == MessageTypeBuffApplied) {
            changes.push_back(hud_test::statChangeOf(message.get()));
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    // The Bruiser gains 0.34 strength, loses 10 health and gets 5 belly from the sword, in that
    // order.
    EXPECT_EQ(changes[0].first, "strength");
    EXPECT_FLOAT_EQ(changes[0].second, 0.34f);
    EXPECT_EQ(changes[1].first, "health");
    EXPECT_FLOAT_EQ(changes[1].second, -10.0f);
    EXPECT_EQ(changes[2].first, "belly");
    EXPECT_FLOAT_EQ(changes[2].second, 5.0f);
    EXPECT_EQ(hud_test::textOf(tap_->first(MessageTypeLogRequested)), "Bruiser's stength increased.");
    EXPECT_EQ(timesPlayed("item_eat.wav"), 1);
    VTLMessage* eaten = tap_->first(MessageTypeItemUseTriggered);
    EXPECT_EQ(eaten->objectForArg(MessageArgItem), sword.get());
    EXPECT_FALSE(owner->getInventory()->containsObject(sword.get()));
    EXPECT_FALSE(menu->isOpen());
}

TEST_F(InventoryMenuTest, AnyoneWithAnIronStomachEatsWithoutGrowing) {
    setUpOwner(PlayerClassWizard);
    owner->setIronStomach(1.0f);
    carry({"Copper Ring"});
    selectFirstCell();
    menu->buttonPressed(OuyaButtonL1);
    frame();
    // The Wizard sends no stat change at all, yet the ring is used up and the use message still
    // goes out.
    EXPECT_EQ(tap_->count(MessageTypeBuffApplied), 0);
    EXPECT_EQ(tap_->count(MessageTypeItemUseTriggered), 1);
    EXPECT_EQ(owner->getInventory()->count(), 0u);
}

TEST_F(InventoryMenuTest, UnequippingIntoAFullInventoryChangesNothing) {
    setUpOwner(PlayerClassCrusader);
    SuperItem* ring = item("Copper Ring");
    owner->getInventory()->addObject(ring);
    // Equipped before the swords are added, while there is still room. The slot is left to the
    // owner, so the ring may land on either hand.
    ASSERT_EQ(owner->changeEquipItem(ring, ItemSlotAutomatic, false), "");
    for (int count = 0; count < 16; ++count) {
        owner->getInventory()->addObject(item("Sword"));
    }
    menu->refresh();
    const bool onRightRing = owner->getItemEquippedToSlot(ItemSlotRingRight) == ring;
    // The right ring is slot 5 and the left one slot 4. The walk ends on 5, and one more Left
    // reaches 4 if the ring went there.
    press({OuyaButtonDpadUp, OuyaButtonDpadLeft, OuyaButtonDpadDown});
    if (!onRightRing) {
        menu->buttonPressed(OuyaButtonDpadLeft);
    }
    ASSERT_EQ(menu->getCursor(), onRightRing ? 5 : 4);
    menu->buttonPressed(OuyaButtonO);
    ASSERT_EQ(menu->getSelectedItem(), ring);
    EXPECT_EQ(offered(), (std::vector<InventoryMenu::Action>{InventoryMenu::Action::Unequip}));
    // With an equipped item selected, the second O means Unequip, the single action offered.
    menu->buttonPressed(OuyaButtonO);
    frame();
    EXPECT_EQ(menu->getMessageLabel()->getString(), "Inventory Full");
    EXPECT_TRUE(owner->isEquipped(ring));

    // One free place is enough for the same action to succeed. The refusal closed the tooltip, so
    // the first O opens it again and the second unequips.
    owner->getInventory()->removeObjectAtIndex(0);
    menu->buttonPressed(OuyaButtonO);
    menu->buttonPressed(OuyaButtonO);
    frame();
    EXPECT_FALSE(owner->isEquipped(ring));
    EXPECT_TRUE(owner->getInventory()->containsObject(ring));
    EXPECT_TRUE(menu->isOpen());
}

TEST_F(InventoryMenuTest, TheTutorialShowsDropButOffersNoDrop) {
    // Set before the menu is created, so the menu is in the tutorial from its first refresh.
    getGameSettings()->inTutorial = true;
    setUpOwner(PlayerClassCrusader);
    carry({"Sword"});
    selectFirstCell();
    EXPECT_EQ(menu->getToolTip()->getButtons()->getButtonCount(), 3);
    menu->buttonPressed(OuyaButtonR1);
    frame();
    // The button is on show, but R1 queues nothing: after a frame the sword is still carried and
    // the tooltip still open.
    EXPECT_EQ(owner->getInventory()->count(), 1u);
    EXPECT_NE(menu->getToolTip(), nullptr);
}

// Two presses in one frame, as one typed text gives, use the potion once.
TEST_F(InventoryMenuTest, ATooltipTakesNoPressWhileItsActionWaits) {
    setUpOwner(PlayerClassWizard);
    carry({"Health Potion"});
    selectFirstCell();
    SuperItem* potion = menu->getSelectedItem();
    // One item object stands for two potions. Starting from 2 tells a single use, which leaves 1,
    // from a double one, which would leave 0.
    ASSERT_EQ(potion->getCount(), 2);
    // The first O picks the action. The second must not pick it again, and A must not close the
    // tooltip while the action waits.
    press({OuyaButtonO, OuyaButtonO, OuyaButtonA});
    EXPECT_TRUE(menu->isActionPending());
    frame();
    EXPECT_EQ(potion->getCount(), 1);
    EXPECT_EQ(tap_->count(MessageTypeItemUseTriggered), 1);
    EXPECT_FALSE(menu->isOpen());
    EXPECT_FALSE(menu->isActionPending());
}

TEST_F(InventoryMenuTest, ThrowingHandsTheItemToTheController) {
    setUpOwner(PlayerClassWizard);
    carry({"Sword"});
    selectFirstCell();
    SuperItem* sword = menu->getSelectedItem();
    menu->buttonPressed(OuyaButtonY);
    frame();
    // The menu does not throw by itself. It gives up the controller first and then sends a request
    // that names the item and the thrower.
    EXPECT_EQ(seen({MessageTypePopResponder, MessageTypeThrowItemRequested}),
              (std::vector<int>{MessageTypePopResponder, MessageTypeThrowItemRequested}));
    VTLMessage* request = tap_->first(MessageTypeThrowItemRequested);
    EXPECT_EQ(request->objectForArg(MessageArgItem), sword);
    EXPECT_EQ(request->objectForArg(MessageArgActor), owner);
}

// The item leaves the inventory only once it lies on the level.
TEST_F(InventoryMenuTest, DroppingKeepsTheItemWhenNoCellTakesIt) {
    setUpOwner(PlayerClassWizard);
    carry({"Sword", "Copper Ring"});
    // With every cell blocked the drop finds no place, so both items stay carried and no drop
    // message is sent.
    for (int x = 0; x < map_->getWidth(); ++x) {
        for (int y = 0; y < map_->getHeight(); ++y) {
            map_->getTileAtPoint(MapPoint{x, y})->setTraversable(false);
        }
    }
    selectFirstCell();
    menu->buttonPressed(OuyaButtonR1);
    frame();
    EXPECT_EQ(owner->getInventory()->count(), 2u);
    EXPECT_EQ(tap_->count(MessageTypeItemDropped), 0);

    // This is now the one open cell, so the drop has to land on it.
    map_->getTileAtPoint(MapPoint{6, 5})->setTraversable(true);
    menu->buttonPressed(OuyaButtonO);
    SuperItem* sword = menu->getSelectedItem();
    menu->buttonPressed(OuyaButtonR1);
    frame();
    EXPECT_EQ(owner->getInventory()->count(), 1u);
    EXPECT_EQ(map_->getTileAtPoint(MapPoint{6, 5})->getItem(), sword);
    EXPECT_TRUE(menu->isOpen());
    // The menu refreshed its own page after the drop; the test did not call refresh.
    EXPECT_EQ(menu->getPageItems().size(), 1u);
}

}  // namespace

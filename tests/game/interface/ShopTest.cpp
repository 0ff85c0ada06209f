/*
 * Tests the shop from its grid of cells to the paid purchase. Two players stand on the map and
 * their gold is pooled; stock fills the map's list of shop items, open names the buyer, and button
 * presses move the selection or buy. A purchase touches several things at once, namely the
 * players' gold, the item list, the tile under the buyer and the sounds, so the tests check them
 * together. Stock has to be in place before the shop opens for the cells to show it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "support/HudTestSupport.h"
#include "svn/interface/Shop.h"
#include "svn/world/VTLTile.h"

namespace {

using hud_test::HudTest;

class ShopTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        crusader = addPlayer(PlayerClassCrusader, MapPoint{5, 5});
        wizard = addPlayer(PlayerClassWizard, MapPoint{9, 9});
        shop = Shop::createShop();
        scene()->addChild(shop.get());
    }
    void stock(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            map_->getShopItems()->addObject(item(name));
        }
    }
    void press(std::initializer_list<_ouyaControllerButton> buttons) {
        for (_ouyaControllerButton button : buttons) {
            shop->buttonPressed(button);
        }
    }
    int soundsOfQuabbus() const {
        int played = 0;
        for (const std::string& sound : audio.effectsPlayed()) {
            // rfind with position 0 can match at the start alone, which makes it a prefix test and
            // counts each numbered variant of the sound.
            played += sound.rfind("quabbus-out-", 0) == 0 ? 1 : 0;
        }
        return played;
    }
    Player* crusader = nullptr;
    Player* wizard = nullptr;
    engine::RefPtr<Shop> shop;
};

TEST_F(ShopTest, CellsLieInTwoRowsOfThreeAtTheShopsScale) {
    stock({"Sword", "Crown"});
    shop->open(wizard);
    ASSERT_EQ(shop->getCells().size(), 6u);
    for (int index = 0; index < 6; ++index) {
        const engine::Vec2 centre = shop->convertToWorldSpace(shop->getCells()[index]->getPosition());
        // The column is index % 3 and the row index / 3, each 108 apart, with rows going down:
        // index 4 lies at 270 + 108 = 378 and 420 - 108 = 312.
        EXPECT_FLOAT_EQ(centre.x, 270.0f + 108.0f * static_cast<float>(index % 3)) << index;
        EXPECT_FLOAT_EQ(centre.y, 420.0f - 108.0f * static_cast<float>(index / 3)) << index;
    }
    // Cell 0 is selected on opening and enlarged. It also has one child more than the empty cell
    // 2, namely its item.
    EXPECT_FLOAT_EQ(shop->getCells()[0]->getScale(), 1.3f);
    EXPECT_FLOAT_EQ(shop->getCells()[1]->getScale(), 1.0f);
    EXPECT_EQ(shop->getCells()[0]->getChildrenCount(), shop->getCells()[2]->getChildrenCount() + 1);
}

TEST_F(ShopTest, TheDpadWrapsWithinTheRows) {
    shop->open(wizard);
    // Left from 0 wraps to 2, but right from 2 runs on into the second row, and right from 5 goes
    // back to 3.
    const struct {
        int from;
        _ouyaControllerButton button;
        int to;
    } moves[] = {{0, OuyaButtonDpadLeft, 2},
                 {2, OuyaButtonDpadRight, 3},
                 {5, OuyaButtonDpadRight, 3},
                 {4, OuyaButtonDpadUp, 1},
                 {1, OuyaButtonDpadDown, 4}};
    for (const auto& move : moves) {
        // Right alone is used to reach the start, and it does not lead from the second row back to
        // the first. The order of the moves is therefore part of the test: a start in the first
        // row has to follow a move that ends there, as 4 up to 1 does before 1 down to 4.
        // Otherwise this loop would not end.
        while (shop->getSelection() != move.from) {
            shop->buttonPressed(OuyaButtonDpadRight);
        }
        shop->buttonPressed(move.button);
        EXPECT_EQ(shop->getSelection(), move.to) << move.from;
    }
}

// The players pay in slot order, and the item is laid on the buyer's cell.
TEST_F(ShopTest, APurchaseIsPaidFromThePooledGoldAndDroppedAtTheBuyer) {
    crusader->setGold(30);
    wizard->setGold(50);
    stock({"Crown"});
    shop->open(wizard);
    // The reference keeps the crown alive after the shop's list lets go of it, so the pointer can
    // be compared below.
    engine::RefPtr<SuperItem> crown(map_->getShopItems()->objectAtIndexAs<SuperItem>(0));
    ASSERT_NE(shop->getToolTip(), nullptr);
    EXPECT_EQ(shop->getCostLabel()->getString(), "Cost: 40");
    EXPECT_EQ(shop->getGoldLabel()->getString(), "Total Gold: 80");

    shop->buttonPressed(OuyaButtonO);
    // The price of 40 takes all 30 from the crusader and the remaining 10 from the wizard, who
    // keeps 40 of 50.
    EXPECT_EQ(crusader->getGold(), 0);
    EXPECT_EQ(wizard->getGold(), 40);
    EXPECT_EQ(shop->getGoldLabel()->getString(), "Total Gold: 40");
    EXPECT_EQ(map_->getShopItems()->count(), 0u);
    EXPECT_EQ(map_->getTileAtPoint(wizard->getMapPoint())->getItem(), crown.get());
    EXPECT_FALSE(wizard->getInventory()->containsObject(crown.get()));
    EXPECT_EQ(shop->getToolTip(), nullptr);

    // The cell is empty now, so a second press charges nothing and drops nothing.
    shop->buttonPressed(OuyaButtonO);
    EXPECT_EQ(wizard->getGold(), 40);
    EXPECT_EQ(tap_->count(MessageTypeItemDropped), 1);
}

TEST_F(ShopTest, ThePriceIsDarkWithABuyButtonOnlyWhenTheGoldSuffices) {
    stock({"Crown"});
    const struct {
        int gold;
        engine::Color3B colour;
        bool button;
    } cases[] = {{40, {10, 10, 10}, true}, {39, {255, 12, 12}, false}};
    for (const auto& c : cases) {
        wizard->setGold(c.gold);
        shop->open(wizard);
        EXPECT_EQ(shop->getCostLabel()->getColor(), c.colour) << c.gold;
        EXPECT_EQ(shop->getToolTip()->getButtons() != nullptr, c.button) << c.gold;
        // The shop must close between the cases, because an open one ignores open.
        shop->buttonPressed(OuyaButtonA);
    }
    // The wizard still has 39 from the last case, so the purchase is refused and both item and
    // gold stay.
    shop->open(wizard);
    shop->buttonPressed(OuyaButtonO);
    EXPECT_EQ(map_->getShopItems()->count(), 1u);
    EXPECT_EQ(wizard->getGold(), 39);
}

TEST_F(ShopTest, QuabbusSpeaksOnOpeningAndOnEachPurchase) {
    srand48(7);
    wizard->setGold(100);
    stock({"Sword", "Sword"});
    shop->open(wizard);
    EXPECT_EQ(soundsOfQuabbus(), 1);
    // One purchase adds one sound; moving the selection adds none.
    press({OuyaButtonO, OuyaButtonDpadRight, OuyaButtonDpadRight});
    EXPECT_EQ(soundsOfQuabbus(), 2);
    // Seeding again with 7 repeats the first draw, the one made on opening. The remainder of 3
    // plus 1 picks a sound from 1 to 3.
    srand48(7);
    const std::string expected = "quabbus-out-" + std::to_string(1 + lrand48() % 3) + ".wav";
    EXPECT_EQ(audio.effectsPlayed().front(), expected);
}

// Nothing is taken when the item cannot be laid down.
TEST_F(ShopTest, AFailedDropChargesNothing) {
    wizard->setGold(100);
    stock({"Crown"});
    // With no tile traversable there is nowhere to lay the item, neither under the buyer nor
    // nearby.
    for (int x = 0; x < map_->getWidth(); ++x) {
        for (int y = 0; y < map_->getHeight(); ++y) {
            map_->getTileAtPoint(MapPoint{x, y})->setTraversable(false);
        }
    }
    shop->open(wizard);
    shop->buttonPressed(OuyaButtonO);
    EXPECT_EQ(wizard->getGold(), 100);
    EXPECT_EQ(map_->getShopItems()->count(), 1u);
    // The failed purchase is still answered with a sound, besides the one on opening.
    EXPECT_EQ(soundsOfQuabbus(), 2);
}

TEST_F(ShopTest, PooledGoldIsSummedWithoutOverflow) {
    crusader->setGold(std::numeric_limits<int>::max());
    wizard->setGold(std::numeric_limits<int>::max());
    // The sum is 4294967294, more than a 32-bit int holds, so it is kept in 64 bits. The label
    // stops at the int maximum, 2147483647.
    EXPECT_EQ(Shop::pooledGold(), 2 * static_cast<std::int64_t>(std::numeric_limits<int>::max()));
    shop->open(wizard);
    EXPECT_EQ(shop->getGoldLabel()->getString(),
              "Total Gold: " + std::to_string(std::numeric_limits<int>::max()));
}

TEST_F(ShopTest, AOpenShopIgnoresAnotherOpeningAndClosesWithTheBuyersPop) {
    shop->open(wizard);
    // The second opening must not change the buyer, which the pop shows by naming the wizard.
    shop->open(crusader);
    shop->buttonPressed(OuyaButtonA);
    EXPECT_FALSE(shop->isOpen());
    ASSERT_EQ(tap_->count(MessageTypePopResponder), 1);
    EXPECT_EQ(tap_->first(MessageTypePopResponder)->objectForArg(MessageArgActor), wizard);
    // Closing a shop that is already closed sends no second pop.
    shop->close();
    EXPECT_EQ(tap_->count(MessageTypePopResponder), 1);
}

}  // namespace

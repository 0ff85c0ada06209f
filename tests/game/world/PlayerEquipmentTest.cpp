/*
 * Exercises a player's equipment: which slot an item goes to, what it pushes back into the
 * inventory, why it may be refused, and who hears about it. Table-driven tests build a bare player
 * for each row, dress it with forced equips, then make the one call under test and compare slots,
 * inventory, log texts or looks. Two channels report changes: the fixture's message tap, which
 * keeps collecting until a test clears it, and an equipment observer set on the player.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayerTestSupport.h"
#include "engine/base/Log.h"
#include "svn/loop/PlayerEquipmentObserver.h"

namespace {

using Names = std::vector<std::string>;

// Deriving from engine::Ref as well as the interface matters, since the player turns down
// observers that are not engine objects. The lists hold plain pointers and keep no item alive.
class RecordingObserver : public engine::Ref, public PlayerEquipmentObserver {
public:
    // The caller receives no reference of its own: the object lasts until the autorelease pool
    // drains, unless something retains it first.
    static RecordingObserver* create() {
        auto* observer = new RecordingObserver();
        observer->autorelease();
        return observer;
    }
    void playerEquippedItem(SuperItem* item) override { equipped.push_back(item); }
    void playerUnequippedItem(SuperItem* item) override { unequipped.push_back(item); }

    std::vector<SuperItem*> equipped;
    std::vector<SuperItem*> unequipped;
};

class PlayerEquipmentTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // Tests count messages exactly, so the tap listens for these four types alone. Adding a
        // type here can change the totals they expect.
        tap = PlayerMessageTap::create({MessageTypeEquipmentChanged, MessageTypeBuffModelApplied,
                                        MessageTypeBuffModelUnapplied, MessageTypeLogRequested});
        tap->registerForMessages();
    }
    void TearDown() override {
        // Lets go of the tap while the base fixture is still up.
        tap = nullptr;
        PlayerTest::TearDown();
    }

    // Forces the equip, so a full inventory does not stop the set-up. A failed ASSERT leaves this
    // helper only; the calling test carries on.
    static void wear(Player* player, const char* name) {
        ASSERT_EQ(player->changeEquipItem(item(name), ItemSlotAutomatic, true), "") << name;
    }
    static Names worn(Player* player) {
        Names names;
        // The slot order must match the columns of wornAfter in the table below. An empty slot
        // reads as "-", and a two-handed item shows up in both hands.
        for (_itemSlot slot :
             {ItemSlotArmor, ItemSlotHandLeft, ItemSlotHandRight, ItemSlotRingLeft, ItemSlotRingRight}) {
            names.push_back(nameOf(player->getItemEquippedToSlot(slot)));
        }
        return names;
    }
    // Fills the inventory with pebbles around the named item, which lands at `position`.
    static SuperItem* carry(Player* player, const char* name, int position, int length) {
        SuperItem* carried = item(name);
        // The position must be below the length, or the item is created but never added. Position
        // 1 with length 3 gives Pebble, item, Pebble.
        for (int index = 0; index < length; ++index) {
            player->getInventory()->addObject(index == position ? carried : item("Pebble"));
        }
        return carried;
    }

    engine::RefPtr<PlayerMessageTap> tap;
};

TEST_F(PlayerEquipmentTest, ItemsGoWhereTheirKindSays) {
    // An empty returned text means the equip succeeded; otherwise it is the reason for the
    // refusal. The first item taken off goes to the place the new one left, and a second is
    // appended: from Pebble, Great Sword, Pebble, the Sword lands at index 1 and the Kite Shield
    // at the end. For rings, the first worn goes right and the second left, so the Gold Ring
    // pushes out the Silver Ring and the Copper Ring stays.
    const struct {
        const char* what;
        PlayerClass playerClass;
        std::vector<const char*> wornBefore;
        const char* equipped;
        int position;
        int length;
        bool force;
        const char* returned;
        Names wornAfter;  // armour, left, right, left ring, right ring
        // Compared only in rows shorter than 16; the full-inventory rows leave it empty and are
        // checked by other means.
        Names inventory;
    } cases[] = {
        {"a sword beside a left shield goes right",
         PlayerClassCrusader,
         {"Kite Shield"},
         "Sword",
         0,
         1,
         false,
         "",
         {"-", "Kite Shield", "Sword", "-", "-"},
         {}},
        {"a sword into empty hands goes left",
         PlayerClassCrusader,
         {},
         "Sword",
         0,
         1,
         false,
         "",
         {"-", "Sword", "-", "-", "-"},
         {}},
        {"a sword replaces the held sword where it was carried",
         PlayerClassCrusader,
         {"Short Sword"},
         "Sword",
         1,
         3,
         false,
         "",
         {"-", "Sword", "-", "-", "-"},
         {"Pebble", "Short Sword", "Pebble"}},
        {"a two-handed item takes off sword and shield",
         PlayerClassCrusader,
         {"Sword", "Kite Shield"},
         "Great Sword",
         1,
         3,
         false,
         "",
         {"-", "Great Sword", "Great Sword", "-", "-"},
         {"Pebble", "Sword", "Pebble", "Kite Shield"}},
        {"no room for the second item taken off",
         PlayerClassCrusader,
         {"Sword", "Kite Shield"},
         "Great Sword",
         0,
         16,
         false,
         "Inventory Full",
         {"-", "Sword", "Kite Shield", "-", "-"},
         {}},
        {"forced, the inventory overfills",
         PlayerClassCrusader,
         {"Sword", "Kite Shield"},
         "Great Sword",
         0,
         16,
         true,
         "",
         {"-", "Great Sword", "Great Sword", "-", "-"},
         {}},
        {"a sword over a two-handed item returns it once",
         PlayerClassCrusader,
         {"Great Sword"},
         "Sword",
         0,
         1,
         false,
         "",
         {"-", "Sword", "-", "-", "-"},
         {"Great Sword"}},
        {"a two-handed item over another passes with a full inventory",
         PlayerClassCrusader,
         {"Great Sword"},
         "Battle Staff",
         15,
         16,
         false,
         "",
         {"-", "Battle Staff", "Battle Staff", "-", "-"},
         {}},
        {"a third ring replaces the left one",
         PlayerClassWizard,
         {"Copper Ring", "Silver Ring"},
         "Gold Ring",
         0,
         1,
         false,
         "",
         {"-", "-", "-", "Gold Ring", "Copper Ring"},
         {"Silver Ring"}},
        {"armour goes to the armour slot",
         PlayerClassWizard,
         {"Cloth Robes"},
         "Leather Armor",
         0,
         1,
         false,
         "",
         {"Leather Armor", "-", "-", "-", "-"},
         {"Cloth Robes"}},
        {"food is refused by the class rule before its kind is looked at",
         PlayerClassWizard,
         {},
         "Health Potion",
         0,
         1,
         false,
         "Wizard can't equip",
         {"-", "-", "-", "-", "-"},
         {"Health Potion"}},
        {"a Crusader without the skill",
         PlayerClassCrusader,
         {},
         "Plate Mail",
         0,
         1,
         false,
         "Requires Heavy Armaments",
         {"-", "-", "-", "-", "-"},
         {"Plate Mail"}},
        {"armour of heavy arms for another class",
         PlayerClassWizard,
         {},
         "Plate Mail",
         0,
         1,
         false,
         "Crusader Only",
         {"-", "-", "-", "-", "-"},
         {"Plate Mail"}},
        {"a shield of heavy arms for another class",
         PlayerClassScoundrel,
         {},
         "Tower Shield",
         0,
         1,
         false,
         "Crusader Only",
         {"-", "-", "-", "-", "-"},
         {"Tower Shield"}},
        {"a weapon of heavy arms for another class",
         PlayerClassWizard,
         {},
         "Heavy Axe",
         0,
         1,
         false,
         "Requires Heavy Armaments",
         {"-", "-", "-", "-", "-"},
         {"Heavy Axe"}},
        {"a class the item does not admit",
         PlayerClassWizard,
         {},
         "Holy Mace",
         0,
         1,
         false,
         "Wizard can't equip",
         {"-", "-", "-", "-", "-"},
         {"Holy Mace"}},
    };
    for (const auto& c : cases) {
        Player* player = barePlayer(c.playerClass);
        // Order matters here, because each item is placed according to what is already worn: a
        // sword goes left into empty hands but right beside a shield held on the left.
        for (const char* name : c.wornBefore) {
            wear(player, name);
        }
        SuperItem* equipped = carry(player, c.equipped, c.position, c.length);
        // Taken before the call, so that a refusal with a full inventory can be shown to have
        // moved nothing, not even the first of the two items.
        const Names before = inventoryNames(player);
        EXPECT_EQ(player->changeEquipItem(equipped, ItemSlotAutomatic, c.force), c.returned) << c.what;
        EXPECT_EQ(worn(player), c.wornAfter) << c.what;
        if (c.length < 16) {
            EXPECT_EQ(inventoryNames(player), c.inventory) << c.what;
        } else if (*c.returned != '\0') {
            EXPECT_EQ(inventoryNames(player), before) << c.what;
        } else {
            // Sixteen is the limit. Equipping frees one place, leaving 15. Swapping one two-handed
            // item for another puts one back, which makes 16 and needs no force. Taking off both
            // sword and shield puts two back, which makes 17 and passes only when forced.
            EXPECT_EQ(player->getInventory()->count(), static_cast<std::size_t>(c.force ? 17 : 16)) << c.what;
            EXPECT_FALSE(player->getInventory()->containsObject(equipped)) << c.what;
        }
    }
}

TEST_F(PlayerEquipmentTest, RefusalsLogWhatTheRowsSay) {
    // The logged sentence is separate from the returned reason and worded differently: Plate Mail
    // on a Wizard returns "Crusader Only" but logs "Only Crusader can equip". Holy Mace is refused
    // with a returned reason and no log text at all.
    const struct {
        PlayerClass playerClass;
        const char* equipped;
        Names logged;
    } cases[] = {
        {PlayerClassCrusader, "Plate Mail", {"Requires \"Heavy Armaments\" skill."}},
        {PlayerClassWizard, "Plate Mail", {"Only Crusader can equip"}},
        {PlayerClassWizard, "Tower Shield", {"Only Crusader can equip"}},
        {PlayerClassWizard, "Heavy Axe", {"Requires Heavy Armaments to equip."}},
        {PlayerClassWizard, "Holy Mace", {}},
    };
    for (const auto& c : cases) {
        // The tap keeps messages across rows, so without this each row would also see the texts of
        // the rows before it.
        tap->messages.clear();
        // The item is never put in the inventory, so these refusals do not depend on its being
        // carried.
        barePlayer(c.playerClass)->changeEquipItem(item(c.equipped), ItemSlotAutomatic, false);
        EXPECT_EQ(tap->logTexts(), c.logged) << c.equipped;
        EXPECT_EQ(tap->count(MessageTypeEquipmentChanged), 0) << c.equipped;
    }
    tap->messages.clear();
    Player* full = barePlayer(PlayerClassCrusader);
    wear(full, "Sword");
    wear(full, "Kite Shield");
    // Sixteen pebbles fill the inventory, and the Great Sword is not among them, so equipping it
    // would free no place for the sword and shield.
    carry(full, "Pebble", 0, 16);
    full->changeEquipItem(item("Great Sword"), ItemSlotAutomatic, false);
    EXPECT_EQ(tap->logTexts(), Names{"No inventory space free to unequip weapon and shield."});
    // A Bruiser has the skill from birth.
    EXPECT_EQ(setUpPlayer(PlayerClassBruiser)->changeEquipItem(item("Heavy Axe"), ItemSlotAutomatic, false),
              "");
}

TEST_F(PlayerEquipmentTest, EmptyHandsFightWithTheFist) {
    Player* player = barePlayer(PlayerClassCrusader);
    // The fist stands in as the weapon when no hand holds one. With both hands empty it also
    // counts as equipped, although it has not been put in a slot by any call here.
    SuperItem* fist = player->getFist();
    ASSERT_NE(fist, nullptr);
    EXPECT_EQ(player->getWeapon(), fist);
    EXPECT_TRUE(player->isEquipped(fist));
    SuperItem* sword = item("Sword");
    player->changeEquipItem(sword, ItemSlotAutomatic, false);
    EXPECT_EQ(player->getWeapon(), sword);
    EXPECT_FALSE(player->isEquipped(fist));
    wear(player, "Kite Shield");
    EXPECT_EQ(nameOf(player->getShield()), "Kite Shield");
    // Position -1 still returns the sword to the inventory, as the last check of this test shows.
    player->unequipItem(sword, -1);
    EXPECT_EQ(player->getWeapon(), fist);
    // The shield is still worn, so the two questions get different answers: the fist is the weapon
    // to fight with, yet it does not count as equipped.
    EXPECT_FALSE(player->isEquipped(fist));

    // A fist in a hand never enters the inventory, and a new fist takes its hand.
    player->changeEquipItem(fist, ItemSlotAutomatic, false);
    EXPECT_EQ(player->getItemEquippedToSlot(ItemSlotHandLeft), fist);
    SuperItem* dinoFist = item("Dagger");
    // Replacing the fist while the old one sits in a hand must update that slot too, or the hand
    // would go on holding an item that is no longer the fist.
    player->setFist(dinoFist);
    EXPECT_EQ(player->getFist(), dinoFist);
    EXPECT_EQ(player->getItemEquippedToSlot(ItemSlotHandLeft), dinoFist);
    player->unequipItem(dinoFist, 0);
    // The Sword taken off earlier is all there is: neither the first fist nor the Dagger acting as
    // one was added, even though a position was given for it.
    EXPECT_EQ(inventoryNames(player), (Names{"Sword"}));
}

TEST_F(PlayerEquipmentTest, EquippingAnnouncesTheItemAndItsEffects) {
    Player* player = barePlayer(PlayerClassWizard);
    RecordingObserver* observer = RecordingObserver::create();
    // The observer is autoreleased and the test keeps a plain pointer, so the pool must not drain
    // before the last check on it.
    player->setEquipmentObserver(observer);
    SuperItem* sword = item("Sword", true);
    // Stops the test early if the fixture item changes, since the checks below rely on two
    // effects: one equipment message plus two buff messages makes three.
    ASSERT_EQ(sword->getEquipBuffs()->count(), 2u);
    player->getInventory()->addObject(sword);
    player->changeEquipItem(sword, ItemSlotAutomatic, false);
    ASSERT_EQ(tap->messages.size(), 3u);
    EXPECT_EQ(tap->messages[0]->getType(), MessageTypeEquipmentChanged);
    EXPECT_EQ(tap->messages[0]->objectForArg(MessageArgActor), player);
    EXPECT_EQ(tap->messages[0]->objectForArg(MessageArgItem), sword);
    // The equipment message comes first, then one message per effect in the order of the item's
    // own list, so index 0 pairs with message 1 and index 1 with message 2.
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(tap->messages[1 + index]->getType(), MessageTypeBuffModelApplied);
        EXPECT_EQ(tap->messages[1 + index]->objectForArg(MessageArgBuff),
                  sword->getEquipBuffs()->objectAtIndex(index));
    }
    EXPECT_EQ(sword->getEquipSprite(false)->getParent(), player);
    EXPECT_EQ(sword->getEquipSprite(false)->getZOrder(), 1);

    tap->messages.clear();
    // The inventory is empty at this point, since equipping took the sword out of it, so position
    // 7 lies well past the end.
    player->unequipItem(sword, 7);
    EXPECT_EQ(observer->unequipped, std::vector<SuperItem*>{sword});
    EXPECT_EQ(tap->count(MessageTypeBuffModelUnapplied), 2);
    // Taking an item off does not send the equipment message; the observer call and the two
    // unapplied effects are what report it.
    EXPECT_EQ(tap->count(MessageTypeEquipmentChanged), 0);
    // A position past the end appends; the held picture stays where it was.
    EXPECT_EQ(inventoryNames(player), (Names{"Sword"}));
    EXPECT_EQ(sword->getEquipSprite(false)->getParent(), player);
    // Taking off what is not worn does nothing.
    player->unequipItem(sword, 0);
    // The count stays at one because the second call finds the sword in no slot and returns
    // without telling the observer.
    EXPECT_EQ(observer->unequipped.size(), 1u);

    SuperItem* staff = item("Battle Staff");
    player->changeEquipItem(staff, ItemSlotAutomatic, false);
    // A two-handed item fills both hands, so one call has to clear both slots; clearing just one
    // would leave the staff half worn.
    player->unequipItem(staff, -1);
    EXPECT_EQ(player->getItemEquippedToSlot(ItemSlotHandLeft), nullptr);
    EXPECT_EQ(player->getItemEquippedToSlot(ItemSlotHandRight), nullptr);
}

TEST_F(PlayerEquipmentTest, ArmourSetsTheLooksOfTheClass) {
    // The same armour can look different by class: Light Plate gives leather on a Scoundrel, robes
    // on a Wizard and plate on a Crusader. Image and prefix are separate columns because they part
    // for the Crusader, where Cloth Robes and Light Plate share one image and differ only in
    // prefix.
    const struct {
        PlayerClass playerClass;
        const char* armour;
        const char* image;
        const char* prefix;
    } cases[] = {
        {PlayerClassScoundrel, "Chain Mail", "Scoundrel-Chain", "Scoundrel-Chain"},
        {PlayerClassScoundrel, "Light Plate", "Scoundrel-Leather", "Scoundrel-Leather"},
        {PlayerClassScoundrel, "Cloth Robes", "Scoundrel-Robes", "Scoundrel-Robes"},
        {PlayerClassWizard, "Leather Armor", "Wizard-Leather", "Wizard-Leather"},
        {PlayerClassWizard, "Light Plate", "Wizard-Robes", "Wizard-Robes"},
        {PlayerClassCrusader, "Cloth Robes", "Crusader-Robes-Plate", "Crusader-Robes"},
        {PlayerClassCrusader, "Leather Armor", "Crusader-Leather-Chain", "Crusader-Leather"},
        {PlayerClassCrusader, "Light Plate", "Crusader-Robes-Plate", "Crusader-Plate"},
        {PlayerClassBruiser, "Bruiser Robes", "Bruiser-Robes", "Bruiser-Robes"},
    };
    for (const auto& c : cases) {
        // A new player for each row keeps the looks set by the previous armour from hiding a row
        // that sets nothing.
        Player* player = barePlayer(c.playerClass);
        wear(player, c.armour);
        EXPECT_EQ(player->getImageFilename(), c.image) << c.armour;
        EXPECT_EQ(player->getAnimationPrefix(), c.prefix) << c.armour;
        EXPECT_EQ(player->getAnimationFilename(), c.prefix) << c.armour;
    }
}

TEST_F(PlayerEquipmentTest, OnlyAnEngineObjectCanObserve) {
    // Implements the interface without being an engine::Ref and lives on the stack, so nothing
    // could count references to it.
    struct PlainObserver : PlayerEquipmentObserver {
        virtual ~PlainObserver() = default;
        void playerEquippedItem(SuperItem*) override {}
        void playerUnequippedItem(SuperItem*) override { ++told; }
        int told = 0;
    } plain;
    engine::LogCapture log;
    Player* player = barePlayer(PlayerClassCrusader);
    player->setEquipmentObserver(&plain);
    // The refusal shows up only in the log, as the setter is called here for no result.
    EXPECT_TRUE(log.contains("observer must be an engine object"));
    SuperItem* sword = item("Sword");
    player->changeEquipItem(sword, ItemSlotAutomatic, false);
    player->unequipItem(sword, -1);
    // Zero after a real unequip shows that the observer was turned down and not merely warned
    // about. Only unequip calls are counted.
    EXPECT_EQ(plain.told, 0);

    // An observer that has died is not told.
    {
        engine::RefPtr<RecordingObserver> gone = RecordingObserver::create();
        player->setEquipmentObserver(gone.get());
        // Draining gives up the pool's reference while the local handle still holds one. The
        // handle drops the last at the closing brace, so the observer dies there only if the
        // player has not retained it.
        engine::AutoreleasePool::getInstance().drain();
    }
    // Nothing is compared after these calls: the check is that equipping and taking off both
    // finish without reaching the dead observer.
    player->changeEquipItem(sword, ItemSlotAutomatic, false);
    player->unequipItem(sword, -1);
}

}  // namespace

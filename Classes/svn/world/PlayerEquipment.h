#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "svn/core/VTLMessageTypes.h"
#include "svn/items/SuperItem.h"

class Player;
class PlayerEquipmentObserver;

// A player's equipment slot; the automatic value asks for the slot the item's kind chooses.
enum _itemSlot : std::int32_t {
    ItemSlotArmor = 0,
    ItemSlotHandLeft = 1,
    ItemSlotHandRight = 2,
    ItemSlotRingLeft = 3,
    ItemSlotRingRight = 4,
    ItemSlotAutomatic = 5,
};

// The five slots of one player: armour, two hands and two rings. A two-handed item fills both hands
// with the same item. Putting an item on takes what it displaces back into the inventory, announces
// the change (15) and its worn effects (22), shows the item in the player's hands and, for armour,
// changes the player's looks; taking one off tells the observer and withdraws the effects (23). The
// fist is the weapon of empty hands and never enters the inventory.
class PlayerEquipment {
public:
    explicit PlayerEquipment(Player& owner);

    // The item of slot 0 to 4; none for any other value.
    SuperItem* getItemEquippedToSlot(_itemSlot slot) const;
    // Fills a slot as a restore found it; values outside 0 to 4 are ignored.
    void setItemEquippedToSlot(_itemSlot slot, SuperItem* item);
    // The right hand's weapon, else the left hand's, else the fist.
    SuperItem* getWeapon() const;
    // The right hand's shield, else the left hand's, else none.
    SuperItem* getShield() const;
    SuperItem* getArmorItem() const { return getItemEquippedToSlot(ItemSlotArmor); }
    // Armour in the armour slot, a ring on either finger, anything else in either hand; the fist also
    // while both hands are empty.
    bool isEquipped(SuperItem* item) const;
    // The hand holding the item, left first.
    std::optional<_itemSlot> handHolding(SuperItem* item) const;

    // "" on success (and for an item of no equippable kind, which changes nothing); otherwise the
    // refusal, with nothing changed. `force` lets the displaced items overfill the inventory.
    std::string changeEquipItem(SuperItem* item, bool force);
    // Takes a worn item off into the inventory at `position` (the end for a negative position or one
    // past the end); an item that is not worn is ignored. The held sprite stays where it is.
    void unequipItem(SuperItem* item, int position);

    // Only an observer that is also an engine object is kept, weakly; it is told of items taken off.
    void setObserver(PlayerEquipmentObserver* observer);

    // After a restore: each worn item rebuilds its pictures once, then the hands' held sprites go back
    // onto the player.
    void restoreWornItems();

private:
    struct SlotChoice {
        bool equippable = false;
        std::optional<_itemSlot> target;
        std::optional<_itemSlot> second;
    };

    SuperItem* slotItem(std::optional<_itemSlot> slot) const;
    std::optional<std::string> heavyArmsRefusal(const SuperItem& item) const;
    SlotChoice chooseSlots(const SuperItem& item) const;
    std::optional<_itemSlot> handForKind(bool (SuperItem::*isKind)() const,
                                         std::optional<_itemSlot>& second) const;
    int itemsComingOff(const SuperItem& item, const SlotChoice& choice) const;
    void takeOffDisplaced(const SlotChoice& choice, int position);
    _itemSlot freeHand();
    void showInHands(SuperItem* item);
    void postEquipped(SuperItem* item);
    void postItemBuffs(SuperItem* item, _messageType type);
    std::optional<_itemSlot> firstSlotHolding(SuperItem* item, _itemSlot from) const;

    Player& owner_;
    std::array<engine::RefPtr<SuperItem>, 5> slots_;
    PlayerEquipmentObserver* observer_ = nullptr;
    engine::WeakRef<engine::Ref> observerObject_;
};

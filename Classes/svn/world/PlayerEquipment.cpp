/*
 * Moves items between a player's inventory and five equipment slots and keeps messages, buffs and
 * held pictures in step. changeEquipItem makes its checks first and changes state only after the
 * last refusal; then it clears the displaced items, fills the slots, posts, shows the item and
 * removes it from the inventory. A two-handed item is one pointer stored in both hand slots, so
 * counting, removal and restoring compare pointers to treat it once. A restore fills the slots
 * directly and then calls restoreWornItems.
 */
#include "svn/world/PlayerEquipment.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "svn/core/MessagePosting.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/PlayerEquipmentObserver.h"
#include "svn/world/Player.h"

namespace {

// Held pictures are drawn just above the player's body.
constexpr int kHeldSpriteZ = 1;

// Does no range check, so the slot must be 0 to 4; callers with an outside value test it with
// isSlot first.
constexpr std::size_t index(_itemSlot slot) {
    return static_cast<std::size_t>(slot);
}

// Turns away ItemSlotAutomatic, which is 5 and would index past the end of the five-element array.
bool isSlot(_itemSlot slot) {
    return slot >= ItemSlotArmor && slot <= ItemSlotRingRight;
}

}  // namespace

PlayerEquipment::PlayerEquipment(Player& owner) : owner_(owner) {}

SuperItem* PlayerEquipment::getItemEquippedToSlot(_itemSlot slot) const {
    return isSlot(slot) ? slots_[index(slot)].get() : nullptr;
}

// Stores the pointer only: no message, no buff, no picture and no inventory change, unlike
// changeEquipItem.
void PlayerEquipment::setItemEquippedToSlot(_itemSlot slot, SuperItem* item) {
    if (isSlot(slot)) {
        slots_[index(slot)] = item;
    }
}

SuperItem* PlayerEquipment::slotItem(std::optional<_itemSlot> slot) const {
    return slot ? getItemEquippedToSlot(*slot) : nullptr;
}

SuperItem* PlayerEquipment::getWeapon() const {
    for (_itemSlot hand : {ItemSlotHandRight, ItemSlotHandLeft}) {
        SuperItem* held = getItemEquippedToSlot(hand);
        // The kind is tested as well as the presence, so a shield in the right hand is passed over
        // and a weapon in the left is still found.
        if (held != nullptr && held->isWeapon()) {
            return held;
        }
    }
    return owner_.getFist();
}

SuperItem* PlayerEquipment::getShield() const {
    for (_itemSlot hand : {ItemSlotHandRight, ItemSlotHandLeft}) {
        SuperItem* held = getItemEquippedToSlot(hand);
        if (held != nullptr && held->isShield()) {
            return held;
        }
    }
    return nullptr;
}

bool PlayerEquipment::isEquipped(SuperItem* item) const {
    if (item == nullptr) {
        return false;
    }
    if (item->isArmor()) {
        return getArmorItem() == item;
    }
    if (item->isRing()) {
        return getItemEquippedToSlot(ItemSlotRingLeft) == item ||
               getItemEquippedToSlot(ItemSlotRingRight) == item;
    }
    SuperItem* left = getItemEquippedToSlot(ItemSlotHandLeft);
    SuperItem* right = getItemEquippedToSlot(ItemSlotHandRight);
    // The fist counts as worn without being in a slot, but only while both hands are empty; a
    // shield alone is enough to end that.
    return left == item || right == item || (item == owner_.getFist() && left == nullptr && right == nullptr);
}

std::optional<_itemSlot> PlayerEquipment::handHolding(SuperItem* item) const {
    if (item == nullptr) {
        return std::nullopt;
    }
    for (_itemSlot hand : {ItemSlotHandLeft, ItemSlotHandRight}) {
        if (getItemEquippedToSlot(hand) == item) {
            return hand;
        }
    }
    return std::nullopt;
}

void PlayerEquipment::setObserver(PlayerEquipmentObserver* observer) {
    // The raw pointer is used for the call and the weak reference tells whether its object still
    // exists; unequipItem checks both. A null observer passes through and clears the two together.
    auto* object = dynamic_cast<engine::Ref*>(observer);
    if (observer != nullptr && object == nullptr) {
        engine::log("Player: an equipment observer must be an engine object; ignored");
        observer = nullptr;
    }
    observer_ = observer;
    observerObject_ = object;
}

// --- Putting on ---

std::string PlayerEquipment::changeEquipItem(SuperItem* item, bool force) {
    if (item == nullptr) {
        engine::log("Player: asked to equip no item");
        return "";
    }
    // Keeps the item alive until the method returns, whatever the slots and the inventory release
    // on the way.
    const engine::RefPtr<SuperItem> keep(item);
    if (std::optional<std::string> refusal = heavyArmsRefusal(*item)) {
        return *refusal;
    }
    if (!item->playerClassCanEquip(owner_.getPlayerClass())) {
        char text[64];
        std::snprintf(text, sizeof text, "%s can't equip", stringForPlayerClass(owner_.getPlayerClass()));
        return text;
    }
    const SlotChoice choice = chooseSlots(*item);
    if (!choice.equippable) {
        return "";
    }
    engine::Array* inventory = owner_.getInventory();
    // The 1 subtracted is the new item leaving the inventory. With 16 of 16 places used, swapping
    // one sword for another gives 16 + 1 - 1 = 16 and passes; a two-handed item displacing a sword
    // and a shield gives 16 + 2 - 1 = 17 and is refused.
    if (!force &&
        static_cast<int>(inventory->count()) + itemsComingOff(*item, choice) - 1 > owner_.getMaxInvSize()) {
        postLogText("No inventory space free to unequip weapon and shield.");
        return "Inventory Full";
    }
    // The place is looked up before anything moves. With potion, sword, food in the inventory and
    // an axe worn, the sword is at 1; the axe is inserted there, and removing the sword later
    // leaves potion, axe, food. An item that is not in the inventory gives place 0.
    const std::size_t found = inventory->indexOfObject(item);
    takeOffDisplaced(choice, found == engine::Array::kNotFound ? 0 : static_cast<int>(found));
    // Without a target, no hand holds an item of this kind or a two-handed one, so freeHand picks
    // the hand. A weapon added to a shield in the left hand goes to the right.
    const _itemSlot target = choice.target ? *choice.target : freeHand();
    slots_[index(target)] = item;
    postEquipped(item);
    postItemBuffs(item, MessageTypeBuffModelApplied);
    // The second slot has two meanings. For a two-handed item it is the other hand to fill; for a
    // one-handed item replacing a two-handed one it only named the hand to clear, which must stay
    // empty.
    if (item->getTwoHanded() && choice.second) {
        slots_[index(*choice.second)] = item;
    }
    showInHands(item);
    // The armour is already in its slot here, which armorSwitched needs because it chooses the
    // looks from the worn armour.
    if (item->isArmor()) {
        owner_.armorSwitched();
    }
    inventory->removeObject(item);
    return "";
}

// An empty optional means there is no objection, while a text stops the change. The posted log
// text and the returned refusal are worded separately, so changing one leaves the other as it was.
std::optional<std::string> PlayerEquipment::heavyArmsRefusal(const SuperItem& item) const {
    if (!item.getEquipRequiresHeavyArms() || owner_.getHeavyArms() != 0.0f) {
        return std::nullopt;
    }
    if (owner_.getPlayerClass() == PlayerClassCrusader) {
        postLogText("Requires \"Heavy Armaments\" skill.");
        return "Requires Heavy Armaments";
    }
    if (item.isArmor() || item.isShield()) {
        postLogText("Only Crusader can equip");
        return "Crusader Only";
    }
    postLogText("Requires Heavy Armaments to equip.");
    return "Requires Heavy Armaments";
}

// Only reads the slots. An equippable choice without a target leaves the hand to freeHand, after
// the displaced items are off.
PlayerEquipment::SlotChoice PlayerEquipment::chooseSlots(const SuperItem& item) const {
    SlotChoice choice;
    choice.equippable = true;
    if (item.isArmor()) {
        choice.target = ItemSlotArmor;
    } else if (item.getTwoHanded()) {
        choice.target = ItemSlotHandLeft;
        choice.second = ItemSlotHandRight;
    } else if (item.isWeapon()) {
        choice.target = handForKind(&SuperItem::isWeapon, choice.second);
    } else if (item.isShield()) {
        choice.target = handForKind(&SuperItem::isShield, choice.second);
    } else if (item.isRing()) {
        // The right finger is used when free, otherwise the left, filled or not. Of three rings
        // put on in turn, the first goes right, the second left, and the third replaces the
        // second.
        choice.target =
            getItemEquippedToSlot(ItemSlotRingRight) == nullptr ? ItemSlotRingRight : ItemSlotRingLeft;
    } else {
        choice.equippable = false;
    }
    return choice;
}

// The hand already holding an item of the kind (or a two-handed item) is replaced, the left hand
// first; when that item is two-handed, the other hand comes free with it.
std::optional<_itemSlot> PlayerEquipment::handForKind(bool (SuperItem::*isKind)() const,
                                                      std::optional<_itemSlot>& second) const {
    const std::pair<_itemSlot, _itemSlot> hands[] = {{ItemSlotHandLeft, ItemSlotHandRight},
                                                     {ItemSlotHandRight, ItemSlotHandLeft}};
    for (const auto& [hand, otherHand] : hands) {
        SuperItem* held = getItemEquippedToSlot(hand);
        // A two-handed item matches whatever kind is asked for, since it blocks both hands.
        // Putting a shield on over one returns the left hand with the right as second; both are
        // cleared and the shield ends up in the left.
        if (held != nullptr && ((held->*isKind)() || held->getTwoHanded())) {
            if (held->getTwoHanded()) {
                second = otherHand;
            }
            return hand;
        }
    }
    return std::nullopt;
}

// One held two-handed item is one item coming off, whichever of its hands is asked about.
int PlayerEquipment::itemsComingOff(const SuperItem& item, const SlotChoice& choice) const {
    SuperItem* inTarget = slotItem(choice.target);
    SuperItem* inSecond = slotItem(choice.second);
    int count = inTarget != nullptr ? 1 : 0;
    // A held sword and shield count as 2, while a held two-handed item is the same pointer in both
    // slots and counts as 1.
    if (item.getTwoHanded() && inSecond != nullptr && inSecond != inTarget) {
        ++count;
    }
    return count;
}

// The target's item takes the new item's place in the inventory; what else the new item needs free
// goes to the end.
void PlayerEquipment::takeOffDisplaced(const SlotChoice& choice, int position) {
    const engine::RefPtr<SuperItem> old = slotItem(choice.target);
    if (old) {
        // Clears the other hand of a two-handed item early, so the target slot alone still holds
        // it when unequipItem tells the observer.
        if (slotItem(choice.second) == old.get()) {
            slots_[index(*choice.second)] = nullptr;
        }
        unequipItem(old.get(), position);
    }
    // Read again after the first removal: a two-handed item has left both hands by now, so what
    // remains is a separate item in the other hand.
    SuperItem* inSecond = slotItem(choice.second);
    if (inSecond != nullptr && inSecond != old.get()) {
        unequipItem(inSecond, -1);
    }
}

// The left hand when it is empty, else the right. Only a damaged record can leave the right hand
// filled here; its item goes back to the inventory rather than being lost.
_itemSlot PlayerEquipment::freeHand() {
    if (getItemEquippedToSlot(ItemSlotHandLeft) == nullptr) {
        return ItemSlotHandLeft;
    }
    if (SuperItem* held = getItemEquippedToSlot(ItemSlotHandRight)) {
        unequipItem(held, -1);
    }
    return ItemSlotHandRight;
}

void PlayerEquipment::showInHands(SuperItem* item) {
    engine::Sprite* held = item->getEquipSprite(true);
    if (held == nullptr) {
        return;
    }
    owner_.addChild(held, kHeldSpriteZ);
    // The picture is a child of the player and not of the body, so it takes the body's position to
    // line up with it.
    if (engine::Sprite* body = owner_.getSprite()) {
        held->setPosition(body->getPosition());
    }
}

void PlayerEquipment::postEquipped(SuperItem* item) {
    VTLMessage* message = VTLMessage::create(MessageTypeEquipmentChanged);
    message->setObjectForArg(&owner_, MessageArgActor);
    message->setObjectForArg(item, MessageArgItem);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

// Posts one message per buff model, and the type decides between applying and withdrawing. Both
// directions walk the item's own list, so an item with an empty list posts nothing.
void PlayerEquipment::postItemBuffs(SuperItem* item, _messageType type) {
    for (engine::Ref* model : *item->getEquipBuffs()) {
        VTLMessage* message = VTLMessage::create(type);
        message->setObjectForArg(&owner_, MessageArgActor);
        message->setObjectForArg(model, MessageArgBuff);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
}

// --- Taking off ---

std::optional<_itemSlot> PlayerEquipment::firstSlotHolding(SuperItem* item, _itemSlot from) const {
    for (int slot = from; slot <= ItemSlotRingRight; ++slot) {
        // A null item would match the first empty slot, which is why unequipItem tests for null
        // before searching.
        if (slots_[static_cast<std::size_t>(slot)].get() == item) {
            return static_cast<_itemSlot>(slot);
        }
    }
    return std::nullopt;
}

void PlayerEquipment::unequipItem(SuperItem* item, int position) {
    const std::optional<_itemSlot> slot =
        item != nullptr ? firstSlotHolding(item, ItemSlotArmor) : std::nullopt;
    if (!slot) {
        return;
    }
    // The slot may hold the last reference, as for a fist that does not go into the inventory, so
    // the item is kept alive to the end of the method.
    const engine::RefPtr<SuperItem> keep(item);
    // The observer is called while the item is still in its slot and not yet back in the
    // inventory.
    if (observer_ != nullptr && observerObject_) {
        observer_->playerUnequippedItem(item);
    }
    postItemBuffs(item, MessageTypeBuffModelUnapplied);
    if (item != owner_.getFist()) {
        engine::Array* inventory = owner_.getInventory();
        // In an inventory of 3, position 1 inserts before the second item, while -1 and 5 both
        // become 3, the end.
        const std::size_t end = inventory->count();
        const std::size_t at = position < 0 || static_cast<std::size_t>(position) > end
                                   ? end
                                   : static_cast<std::size_t>(position);
        inventory->insertObject(item, at);
    }
    slots_[index(*slot)] = nullptr;
    // The first slot is already cleared, so this search finds the other hand of a two-handed item
    // and nothing for an item worn in a single slot.
    if (std::optional<_itemSlot> otherHand = firstSlotHolding(item, ItemSlotHandLeft)) {
        slots_[index(*otherHand)] = nullptr;
    }
}

// --- Restore ---

void PlayerEquipment::restoreWornItems() {
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        SuperItem* item = slots_[slot].get();
        // Looks for the same pointer in the slots before this one. A two-handed item in slots 1
        // and 2 is not found earlier at 1, but is found at 2, so its postLoadInit runs once.
        const bool seenBefore =
            std::find_if(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(slot),
                         [item](const engine::RefPtr<SuperItem>& earlier) {
                             return earlier.get() == item;
                         }) != slots_.begin() + static_cast<std::ptrdiff_t>(slot);
        if (item != nullptr && !seenBefore) {
            item->postLoadInit();
        }
    }
    SuperItem* left = getItemEquippedToSlot(ItemSlotHandLeft);
    SuperItem* right = getItemEquippedToSlot(ItemSlotHandRight);
    // The pictures are attached only after the loop, because postLoadInit rebuilds them. No
    // messages are posted here, so a restore does not announce the worn items or their buffs
    // again.
    if (left != nullptr) {
        showInHands(left);
    }
    if (right != nullptr && right != left) {
        showInHands(right);
    }
}

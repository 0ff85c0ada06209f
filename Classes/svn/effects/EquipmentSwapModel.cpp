/*
 * Puts a special item in place of an actor's bare fist once the skill is bought. A level change
 * runs through `applyToActor`, which hands the item over only when there is an actor, a level and
 * an item of the right name. Two references track the item: a weak one for looking at it, and an
 * owning one that is dropped at the first hand-over. The flag marking the hand-over is saved, so
 * ownership is settled the same way after loading.
 */
#include "svn/effects/EquipmentSwapModel.h"

#include "svn/core/RecordArchive.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Player.h"

namespace {

constexpr const char* kSuperFistName = "Dino Super-Fist";
constexpr int kSuperPunchPeriod = 100;

}  // namespace

EquipmentSwapModel::EquipmentSwapModel() = default;

// The header only declares SuperItem, so the destructor is placed here, where the full type is
// known for releasing `ownedItem_`.
EquipmentSwapModel::~EquipmentSwapModel() = default;

EquipmentSwapModel* EquipmentSwapModel::createEquipmentSwapModel(SuperItem* item) {
    auto* model = new EquipmentSwapModel();
    const std::string itemName = item != nullptr ? item->getDisplayNameWithoutCount() : "";
    model->initBuffModel(("EquipSwap" + itemName).c_str(), StackTypeStack, -1, kSuperPunchPeriod, "");
    model->ownedItem_ = item;
    model->item_ = item;
    model->autorelease();
    return model;
}

void EquipmentSwapModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    engine::RefPtr<SuperItem> item = item_.get();
    archive.field("item", item);
    archive.field("itemApplied", itemApplied_);
    if (archive.isReading()) {
        item_ = item.get();
        // The flag has been read by now, so it can decide the ownership. After a hand-over this
        // class keeps no strong reference beyond the local `item`; the player must hold the item
        // as well, or `item_` would go empty when this function returns.
        ownedItem_ = itemApplied_ ? nullptr : item;
    }
}

SuperItem* EquipmentSwapModel::getItem() const {
    return item_.get();
}

bool EquipmentSwapModel::holdsSuperFist() const {
    SuperItem* item = item_.get();
    return item != nullptr && item->getDisplayNameWithoutCount() == kSuperFistName;
}

std::string EquipmentSwapModel::displayDescription() {
    return getLevel() > 0 && holdsSuperFist() ? "Unarmed attacks have a greater chance to critical. Unarmed "
                                                "criticals may knock back targets or stun them."
                                              : "";
}

std::string EquipmentSwapModel::displayIconName() {
    return getLevel() > 0 && holdsSuperFist() ? "buffs-superpunch-large.png" : "";
}

std::string EquipmentSwapModel::displayName() {
    return getLevel() > 0 && holdsSuperFist() ? "Super Punch" : "";
}

void EquipmentSwapModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void EquipmentSwapModel::applyToActor(Actor* actor) {
    // The base runs before the check, so a model at level 0 or without the fist still gets the
    // base's handling; only the hand-over is held back.
    BuffModel::applyToActor(actor);
    if (actor == nullptr || getLevel() == 0 || !holdsSuperFist()) {
        return;
    }
    handOver(actor);
}

// The fist is set again at every level change; the model's own reference goes only once, after the
// player holds the item.
void EquipmentSwapModel::handOver(Actor* actor) {
    // Not null here: `holdsSuperFist` in `applyToActor` has just looked at the same item.
    SuperItem* item = item_.get();
    actor->setFist(item);
    auto* player = dynamic_cast<Player*>(actor);
    if (player != nullptr && player->isEquipped(item)) {
        VTLMessage* message = VTLMessage::create(MessageTypeEquipmentChanged);
        message->setObjectForArg(item, MessageArgItem);
        message->setObjectForArg(actor, MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(message);
    }
    if (!itemApplied_) {
        itemApplied_ = true;
        ownedItem_ = nullptr;
    }
}

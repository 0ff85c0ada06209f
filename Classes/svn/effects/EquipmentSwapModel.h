#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "svn/effects/BuffModel.h"

class SuperItem;

// Super Punch, a passive skill: once bought, the player's bare hand becomes the item the model holds,
// the "Dino Super-Fist". The model owns its item until it hands it over to the player and then only
// points at it. A model without an item does nothing and shows no texts. Permanent, Stack, a tick
// every 100 action ends. Saved as type 13.
class EquipmentSwapModel : public BuffModel {
public:
    EquipmentSwapModel();
    // Lets go of an item that was never handed over.
    ~EquipmentSwapModel() override;

    // Named "EquipSwap" followed by the item's display name without count; none gives "EquipSwap".
    static EquipmentSwapModel* createEquipmentSwapModel(SuperItem* item);

    // "Super Punch", its large icon and its description while bought with the super fist; else empty.
    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // Stores the level, then puts the model into effect again.
    void setLevel(int level, Actor* actor) override;
    // Records the model on the actor; bought, makes the super fist the actor's fist, tells the
    // equipment when the fist is in a hand, and hands the item over the first time.
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 13; }

    SuperItem* getItem() const;
    bool isItemApplied() const { return itemApplied_; }

protected:
    // The base keys, then "item" and "itemApplied". A restored item that was handed over is the
    // player's; one that was not is owned again.
    void describe(RecordArchive& archive) override;

private:
    bool holdsSuperFist() const;
    void handOver(Actor* actor);

    engine::RefPtr<SuperItem> ownedItem_;
    engine::WeakRef<SuperItem> item_;
    bool itemApplied_ = false;
};

#pragma once

#include "engine/base/RefPtr.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnAction.h"

// A player's use of a consumable. The item code applies the item's effect; this action only shows the
// item rising from the user with its sound and ends the turn. It holds the item it shows, since the last
// piece may leave the inventory before the use is shown.
class UseItem : public TurnAction {
public:
    static UseItem* create(Actor* actor, TurnActionModel* model);

    void setItem(SuperItem* item) { item_ = item; }
    SuperItem* getItem() const { return item_.get(); }

    // Always 1.0.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // The item over the user, rising, with the consume sound.
    void commonSetup();
    // 20.
    void castFinished();

private:
    friend class TurnAction;
    UseItem() = default;

    engine::RefPtr<SuperItem> item_;
};

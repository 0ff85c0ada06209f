#pragma once

#include "svn/loop/TurnAction.h"

// The Scoundrel's "Pick-Pocket": from an adjacent clever monster not robbed before, he takes one item
// of its loot, with a chance that grows with the skill's level.
class PickPocket : public TurnAction {
public:
    static PickPocket* create(Actor* actor, TurnActionModel* model);

    // The base offsets, kept where a Smart monster, not robbed yet, stands.
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    // 0 with a full inventory, else 1.0.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    // The theft roll on the victim still standing on the target cell, then 20.
    void pick();

private:
    friend class TurnAction;
    PickPocket() = default;

    void takeLootFrom(Actor* victim);
};

#pragma once

#include "engine/base/WeakRef.h"
#include "svn/loop/TurnAction.h"

// A player trades cells with one of its own summons: both walk past each other, then the map swaps
// them. No cost, no facing, no sound.
class SwapPlaces : public TurnAction {
public:
    static SwapPlaces* create(Actor* actor, TurnActionModel* model);

    // Always 1.0.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Swaps the records when the partner is still alive on the target cell; otherwise both nodes go
    // back to their own cells. Then 17 and 20.
    void doneMoving();

private:
    friend class TurnAction;
    SwapPlaces() = default;

    // The partner standing on the target cell now; without one the action only reports.
    bool takePartner();
    void reportAndEnd();

    engine::WeakRef<Actor> partner_;
};

#pragma once

#include "svn/loop/TurnAction.h"

// The assassins' "Ninja Port": a blink to the cell behind the target, or in front of it when that is
// taken. It neither holds the turn engine nor reports a step or a move.
class NinjaPort : public TurnAction {
public:
    static NinjaPort* create(Actor* actor, TurnActionModel* model);

    // 1.0 with the energy and a target more than two cells away, else 0.
    float utilityOfExecution() override;
    // Behind the target, then in front of it: each that can be entered and lies within range.
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays and, when the chosen cell has been taken meanwhile, chooses again; faces the target.
    void commonSetup();
    void materialize();
    // The map and the node move to the chosen cell, then 20.
    void port();

private:
    friend class TurnAction;
    NinjaPort() = default;

    bool targetIsOnMap() const;
    void materializeAndPort();
};

#pragma once

#include "svn/loop/TurnAction.h"

// The Crystal Ball familiar darts at an adjacent foe and back: one magic blow of strength to 4 x strength
// along the ball's own facing, then a report of its own.
class CrystalBallBash : public TurnAction {
public:
    static CrystalBallBash* create(Actor* actor, TurnActionModel* model);

    // Aims at the ball's living target; usable only when it is adjacent.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Nothing to prepare.
    void commonSetup() {}
    void attackConnected();
    void movementFinished();

protected:
    friend class TurnAction;
    CrystalBallBash() = default;
};

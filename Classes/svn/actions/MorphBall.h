#pragma once

#include "svn/loop/TurnAction.h"

// The robots' "Morph Ball": a badly hurt robot rolls up into an armoured, healing ball that flees for
// five turns.
class MorphBall : public TurnAction {
public:
    static MorphBall* create(Actor* actor, TurnActionModel* model);

    // 0 without the energy; 1.0 for a player; 0 while already a ball or at half health or more;
    // otherwise 0.4 + randomInt(3, 8) / 10 + (0.5 - health share), so the lower the health, the more
    // it outbids the robot's other choices.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    // The five buffs of the ball, then 20 a moment later.
    void morph();

private:
    friend class TurnAction;
    MorphBall() = default;
};

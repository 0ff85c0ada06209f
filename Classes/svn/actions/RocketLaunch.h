#pragma once

#include "svn/loop/TurnAction.h"

// A monster spends one "Rocket" from its inventory and launches a guided rocket at its target: the
// rocket flies on as an effect of the actor it was aimed at, after this action has ended. Never at a
// target two cells away or closer. Expects no reports.
class RocketLaunch : public TurnAction {
public:
    static constexpr float kSoundAfter = 1.2f;

    static RocketLaunch* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, turns and spends a rocket.
    void commonSetup();
    // Ends the action, then sends the rocket off.
    void launchRocket();
    void rocketSound();

protected:
    friend class TurnAction;
    RocketLaunch() = default;

private:
    SuperItem* findRocket() const;
};

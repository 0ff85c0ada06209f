#pragma once

#include "svn/loop/TurnAction.h"

// Ends the actor's turn doing nothing: its end is reported 0.01 s after the start, both with and
// without animations. A player's pass may be announced in the log.
class PassAction : public TurnAction {
public:
    static PassAction* create(Actor* actor, TurnActionModel* model);

    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    float utilityOfExecution() override;

    void setAnnouncePass(bool announce) { announcePass_ = announce; }
    bool getAnnouncePass() const { return announcePass_; }
    // Posts the end report.
    void passed();

private:
    friend class TurnAction;
    PassAction() = default;

    bool announcePass_ = false;
};

#pragma once

#include <string>

#include "svn/effects/BuffModel.h"

// Quick Step, a passive skill: a turn in which the player did not move earns a free move at the
// turn's end. The decision is recorded at any level, the move granted only once the skill is bought.
// Permanent, Stack. Saved as type 44.
class QuickStepModel : public BuffModel {
public:
    QuickStepModel() = default;

    // Named "Quick Step", permanent, ticking every action end, no icon, level 0.
    static QuickStepModel* createQuickStepModel();

    // Any decided action other than "Move" leaves a grant pending.
    void playerTurnDecided(const std::string& actionName);
    // A pending grant of a bought skill posts 57 for the actor and is spent.
    void turnEnded(Actor* actor);
    int getSerializeableType() const override { return 44; }

    bool isGrantPending() const { return grantShift_; }

protected:
    // The base keys, then "grantShift".
    void describe(RecordArchive& archive) override;

private:
    bool grantShift_ = false;
};

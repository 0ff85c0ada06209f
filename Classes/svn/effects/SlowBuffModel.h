#pragma once

#include "svn/effects/BuffModel.h"

// Slowness: every period the actor is held in place, silently, until its next action end.
class SlowBuffModel : public BuffModel {
public:
    // Ticks that never come in play.
    static constexpr int kNeverPeriod = 900000;

    SlowBuffModel() = default;

    // The period is 1 / fraction truncated for 0 < fraction < 1, else kNeverPeriod.
    static SlowBuffModel* createSlowBuffModel(float fraction, int dur, _stackType stackType);
    static int periodForFraction(float fraction);

    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 51; }
};

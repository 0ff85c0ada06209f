#pragma once

#include "svn/effects/BuffModel.h"

// Critical Up: each bought level adds 3 to the critical bonus and 1 to the melee bonus.
// Permanent, and never listed in the stats menu. Saved as type 6.
class CritUpModel : public BuffModel {
public:
    CritUpModel() = default;

    // Level 0, named "Critical Up", Stack.
    static CritUpModel* createCritUpModel();

    // Stores the level, then takes effect as `applyToActor` says.
    void setLevel(int level, Actor* actor) override;
    // Level 0 records the model; a bought level posts its gains as instant stat buffs.
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 6; }
};

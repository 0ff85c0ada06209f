#pragma once

#include "svn/effects/BuffModel.h"

// Energy Up: each bought level adds 5 to the maximum energy.
// Permanent, and never listed in the stats menu. Saved as type 12.
class EnergyUpModel : public BuffModel {
public:
    EnergyUpModel() = default;

    // Level 0, named "Energy Up", Stack.
    static EnergyUpModel* createEnergyUpModel();

    // Stores the level, then takes effect as `applyToActor` says.
    void setLevel(int level, Actor* actor) override;
    // Level 0 records the model; a bought level posts its gains as instant stat buffs.
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 12; }
};

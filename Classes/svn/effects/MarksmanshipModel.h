#pragma once

#include "svn/effects/BuffModel.h"

// Marksman: each bought level adds 1 to the marksman value.
// Permanent, and never listed in the stats menu. Saved as type 28.
class MarksmanshipModel : public BuffModel {
public:
    MarksmanshipModel() = default;

    // Level 0, named "Marksman", Stack.
    static MarksmanshipModel* createMarksmanshipModel();

    // Stores the level, then takes effect as `applyToActor` says.
    void setLevel(int level, Actor* actor) override;
    // Level 0 records the model; a bought level posts its gains as instant stat buffs.
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 28; }
};

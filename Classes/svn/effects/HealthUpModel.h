#pragma once

#include "svn/effects/BuffModel.h"

// Health Up: each bought level adds 5 to the maximum health (and so to the health). Permanent; listed
// in the stats menu once bought. Saved as type 22.
class HealthUpModel : public BuffModel {
public:
    // The maximum health each level adds.
    static constexpr int kHealthPerLevel = 5;

    HealthUpModel() = default;

    // Level 0, named "Health Up", Stack, ticking every action end.
    static HealthUpModel* createHealthUpModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    // Stores the level, then takes effect as `applyToActor` says.
    void setLevel(int level, Actor* actor) override;
    // Level 0 records the model; a bought level posts its gain as an instant stat buff.
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 22; }
};

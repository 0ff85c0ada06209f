#pragma once

#include "svn/effects/StatBuffModel.h"

// Power Chew: each bought level adds 1 to the iron stomach value, so that eaten equipment feeds
// the player. A stat buff without a stat of its own: ending it takes nothing back
// and leaves it in the actor's list. Permanent; listed in the stats menu once bought. Saved as type 42.
class PowerChewModel : public StatBuffModel {
public:
    PowerChewModel() = default;

    // Level 0, named "Power Chew", Stack.
    static PowerChewModel* createPowerChewModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // Stores the level, then takes effect as `applyToActor` says.
    void setLevel(int level, Actor* actor) override;
    // Level 0 records the model; a bought level posts its gain as an instant stat buff.
    void applyToActor(Actor* actor) override;
    // A bought skill, never a harm to be cleansed.
    bool isDebuff() override { return false; }
    int getSerializeableType() const override { return 42; }
};

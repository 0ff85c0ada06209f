#pragma once

#include "svn/effects/BuffModel.h"

// Gives an actor back fractions of its maximum health and energy every few action ends. Players put
// two onto themselves at creation (one for energy, one for health); monsters one per regenerating
// stat of their definition. Saved as type 45.
class RegenBuffModel : public BuffModel {
public:
    RegenBuffModel() = default;

    // Named "regen", Stack, permanent.
    static RegenBuffModel* createRegenBuffModel(float energyFraction, float healthFraction, int period);

    // An instant health gain, then an instant energy gain, each posted even when its fraction is 0. A
    // player whose belly is below 10 gets neither; a monster always does.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 45; }

    float getEnergyRegen() const { return energyRegen_; }
    float getHealthRegen() const { return healthRegen_; }

protected:
    // After the base keys: "healthRegen", then "energyRegen".
    void describe(RecordArchive& archive) override;
    void initRegenBuffModel(float energyFraction, float healthFraction);

private:
    float energyRegen_ = 0.0f;
    float healthRegen_ = 0.0f;
};

#pragma once

#include <string>

#include "svn/effects/BuffModel.h"

class AttackInfo;

// The attacker takes a share of every hit it lands: of the damage for health, of the defender's
// maximum energy for energy, of the defender's current value for any other stat.
class StatLeechModel : public BuffModel {
public:
    StatLeechModel() = default;

    // Permanent, Stack, period 100, no icon.
    static StatLeechModel* createStatLeechModel(const char* stat, int percent, bool appliesToWeapon);

    int getSerializeableType() const override { return 54; }

    void attackSucceeded(AttackInfo* info, Actor* attacker, Actor* defender);

    const std::string& getStatName() const { return statName_; }
    int getLeechPercent() const { return leechPercent_; }
    bool getAppliesToWeapon() const { return appliesToWeapon_; }

protected:
    // After the base keys: "leechPercent", "statName", "appliesToWeapon".
    void describe(RecordArchive& archive) override;

private:
    float baseAmount(AttackInfo* info, Actor* defender) const;
    bool leechesHealth() const;

    std::string statName_;
    int leechPercent_ = 0;
    bool appliesToWeapon_ = false;
};

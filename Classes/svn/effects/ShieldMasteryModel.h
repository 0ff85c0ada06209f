#pragma once

#include "svn/effects/StatBuffModel.h"

// Shield Mastery, the Crusader's innate affinity for shields: a plain stat buff of "chanceToBlock"
// +10, applied once at his creation. Permanent. Saved as type 49.
class ShieldMasteryModel : public StatBuffModel {
public:
    ShieldMasteryModel() = default;

    // Named "Shield Mastery", Stack.
    static ShieldMasteryModel* createShieldMasteryModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    int getSerializeableType() const override { return 49; }
};

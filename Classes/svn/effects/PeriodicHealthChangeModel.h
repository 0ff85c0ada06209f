#pragma once

#include "svn/effects/BuffModel.h"

// Health added to the actor every few action ends: healing, poison or burn. Poison never kills and
// does nothing to the undead.
class PeriodicHealthChangeModel : public BuffModel {
public:
    PeriodicHealthChangeModel() = default;

    static PeriodicHealthChangeModel* createPeriodicHealthChangeModel(_HealthChangeBuffType kind, int period,
                                                                      int amount, int dur,
                                                                      _stackType stackType);

    std::string displayDescription() override;
    std::string displayName() override;
    void applyToActor(Actor* actor) override;
    void tickForActor(Actor* actor) override;
    bool isDebuff() override;
    int getSerializeableType() const override { return 39; }

    int getStatAmount() const { return statAmount_; }
    _HealthChangeBuffType getHealthChangeType() const { return healthChangeType_; }

protected:
    // After the base keys: "statAmount", "healthChangeType" (Purify when out of range).
    void describe(RecordArchive& archive) override;

private:
    bool isPoison() const { return healthChangeType_ == HealthChangePoison; }

    int statAmount_ = 0;
    _HealthChangeBuffType healthChangeType_ = HealthChangePurify;
};

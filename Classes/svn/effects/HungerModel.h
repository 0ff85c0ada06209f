#pragma once

#include "svn/effects/BuffModel.h"

// Drains a player's belly at every end of its actions and starves it once the belly is empty. Its icon
// shows while the belly is below 10. Saved as type 25.
class HungerModel : public BuffModel {
public:
    HungerModel() = default;

    // Named "Hunger", Stack, permanent, ticking at every action end.
    static HungerModel* createHungerModel(float bellyPerTick);

    std::string displayDescription() override;
    std::string displayIconName() override;
    // A belly above 0 drops by the drain (it may end below 0); an empty one costs exactly 1 health,
    // uncapped, shown as a damage number and reported with message 27 so that a death is noticed.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 25; }

    float getBellyPerTick() const { return bellyPerTick_; }

protected:
    // After the base keys: "bellyPerTick".
    void describe(RecordArchive& archive) override;

private:
    float bellyPerTick_ = 0.0f;
};

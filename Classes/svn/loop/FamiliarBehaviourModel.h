#pragma once

#include "svn/effects/BuffModel.h"

class Actor;

// Keeps a summoned familiar near its summoner: it walks back once it is more than 2 cells away and
// wanders otherwise, and forgets a target that has died. Saved as type 16 with the buff model's own
// keys.
class FamiliarBehaviourModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 16;
    static constexpr int kLeash = 2;

    // For the object factory: the buff model defaults.
    FamiliarBehaviourModel() = default;

    // Named "FamiliarBehaviour": Stack, never ending, a tick at every action end, no icon.
    static FamiliarBehaviourModel* createFamiliarBehaviourModel();

    // A familiar without a summoner wanders.
    void tickForActor(Actor* actor) override;

    int getSerializeableType() const override { return kSerializeableType; }
};

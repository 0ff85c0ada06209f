#pragma once

#include "svn/effects/BuffModel.h"

// Put on every dead monster: once the players are far enough away, the corpse is taken off the level.
// Saved as type 35.
class MonsterDeathModel : public BuffModel {
public:
    // How far, in grid steps, the averaged player cell must be for the corpse to go.
    static constexpr int kDecayDistance = 12;

    MonsterDeathModel() = default;

    // Named "monsterDeath", Stack, permanent, ticking once per turn.
    static MonsterDeathModel* createMonsterDeathModel();

    // At the decay distance or beyond, and while the corpse's node still has a parent, posts message 36
    // with the corpse and ends the model at once.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 35; }
};

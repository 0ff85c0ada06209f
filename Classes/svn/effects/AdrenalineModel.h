#pragma once

#include "svn/effects/BuffModel.h"

// Adrenaline, a passive skill: kills in a row heal. Every kill credited to the player lengthens the
// chain; each action end heals the chain once it is 2 or more, and an action end without a kill
// shortens it. Permanent, Stack. Saved as type 1.
class AdrenalineModel : public BuffModel {
public:
    AdrenalineModel() = default;

    // Named "Adrenaline", permanent, ticking every action end, no icon, level 0.
    static AdrenalineModel* createAdrenalineModel();

    // One kill credited to the owner; nothing at level 0.
    void actorKilled();
    // The heal of this action end: the chain when it is 2 or more, else 0.
    int calculateRegenForTurn() const;
    // Shortens a chain without a kill, heals in whole points up to the whole maximum, and starts the
    // next count of kills.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 1; }

    int getMonstersKilled() const { return monstersKilled_; }
    int getCurrentChain() const { return currentChain_; }

protected:
    // The base keys, then "monstersKilled" and "currentChain".
    void describe(RecordArchive& archive) override;

private:
    int monstersKilled_ = 0;
    int currentChain_ = 0;
};

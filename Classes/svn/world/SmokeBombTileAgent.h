#pragma once

#include "svn/world/TileAgent.h"

// The Scoundrel's smoke cloud: whoever is in it, on entering and at every turn end, is blinded for a
// turn, an enemy may change sides for two turns, and a level-2 cloud poisons everyone.
class SmokeBombTileAgent : public TileAgent {
public:
    static constexpr int kSerializeableType = 52;

    // For the object factory: the agent defaults only.
    SmokeBombTileAgent() = default;

    static SmokeBombTileAgent* create(_team team, int level);

    void tick(Actor* actor) override;
    // The same steps as a tick, so an actor stepping in goes through them twice in its first turn.
    void actorEnteredTile(Actor* actor) override;
    void acterExitedTile(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }

protected:
    // Tinted yellow at level 2.
    void initSprite() override;

private:
    void smother(Actor* actor);
};

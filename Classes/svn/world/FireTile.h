#pragma once

#include "svn/world/TileAgent.h"

// The fire left on each cell that a fire-stepping actor walks off: it belongs to nobody and burns
// whoever stands on it at a turn end, for six turns.
class FireTile : public TileAgent {
public:
    static constexpr int kSerializeableType = 18;

    // For the object factory: the agent defaults only.
    FireTile() = default;

    static FireTile* create();

    // 3 x (100 - fire resistance) / 100 off the actor's health, unrounded, when it shows as at least 1;
    // then the rounded number over the actor and the indirect damage message (27), whose receiver runs
    // the death check with the actor's lives.
    void tick(Actor* actor) override;
    void actorEnteredTile(Actor* actor) override;
    void acterExitedTile(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }
};

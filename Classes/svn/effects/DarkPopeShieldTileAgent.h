#pragma once

#include "svn/world/TileAgent.h"

// One of the four tiles around the Dark Pope's altar that channel his shield. Saved as type 9 with the tile
// agent keys.
class DarkPopeShieldTileAgent : public TileAgent {
public:
    static constexpr int kSerializeableType = 9;

    // For the object factory: the agent defaults only.
    DarkPopeShieldTileAgent() = default;

    // "DarkPopeShieldTile": drawn below the actors, team 2, permanent, level 0.
    static DarkPopeShieldTileAgent* createDarkPopeShieldTileAgent();

    void tick(Actor* actor) override;
    void actorEnteredTile(Actor* actor) override;
    void acterExitedTile(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }
};

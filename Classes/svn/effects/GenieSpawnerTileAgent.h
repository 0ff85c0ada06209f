#pragma once

#include "svn/world/TileAgent.h"

// The tile of the Genie's arena where beetles crawl out and a player calls the Genie: a player standing
// on it at a turn end posts message 61. Saved as type 21 with the tile agent keys.
class GenieSpawnerTileAgent : public TileAgent {
public:
    static constexpr int kSerializeableType = 21;

    // For the object factory: the agent defaults only.
    GenieSpawnerTileAgent() = default;

    // "Genie Spawner": drawn below the actors, team 2, permanent, level 0.
    static GenieSpawnerTileAgent* create();

    void tick(Actor* actor) override;
    void actorEnteredTile(Actor* actor) override;
    void acterExitedTile(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }
};

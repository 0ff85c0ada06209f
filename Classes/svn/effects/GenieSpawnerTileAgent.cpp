#include "svn/effects/GenieSpawnerTileAgent.h"

GenieSpawnerTileAgent* GenieSpawnerTileAgent::create() {
    auto* agent = new GenieSpawnerTileAgent();
    agent->initTileAgent("Genie Spawner", "tile-geniespawner.png", "tile-geniespawner", false, TeamMonsters,
                         -1, 0);
    agent->autorelease();
    return agent;
}

void GenieSpawnerTileAgent::tick(Actor*) {}

void GenieSpawnerTileAgent::actorEnteredTile(Actor*) {}

void GenieSpawnerTileAgent::acterExitedTile(Actor*) {}

#include "svn/effects/DarkPopeShieldTileAgent.h"

DarkPopeShieldTileAgent* DarkPopeShieldTileAgent::createDarkPopeShieldTileAgent() {
    auto* agent = new DarkPopeShieldTileAgent();
    agent->initTileAgent("DarkPopeShieldTile", "Dark Pope.png", "tile-popeshield", false, TeamMonsters, -1,
                         0);
    agent->autorelease();
    return agent;
}

void DarkPopeShieldTileAgent::tick(Actor*) {}

void DarkPopeShieldTileAgent::actorEnteredTile(Actor*) {}

void DarkPopeShieldTileAgent::acterExitedTile(Actor*) {}

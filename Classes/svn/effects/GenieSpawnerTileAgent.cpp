/*
 * Turns a player standing on the genie spawner tile into a message on the shared router. Only the
 * tick does anything: stepping on or off the tile has no effect.
 */
#include "svn/effects/GenieSpawnerTileAgent.h"

#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/VTLMap.h"

GenieSpawnerTileAgent* GenieSpawnerTileAgent::create() {
    auto* agent = new GenieSpawnerTileAgent();
    agent->initTileAgent("Genie Spawner", "tile-geniespawner.png", "tile-geniespawner", false, TeamMonsters,
                         -1, 0);
    agent->autorelease();
    return agent;
}

void GenieSpawnerTileAgent::tick(Actor* actor) {
    VTLMap* map = VTLMap::getSharedMap();
    // The null tests come first because `isPlayer` needs both; monsters ticking here post nothing.
    if (actor != nullptr && map != nullptr && map->isPlayer(actor)) {
        VTLMessageRouter::sharedMessageController()->addMessage(
            VTLMessage::create(MessageTypeGenieSpawnerOccupied));
    }
}

void GenieSpawnerTileAgent::actorEnteredTile(Actor*) {}

void GenieSpawnerTileAgent::acterExitedTile(Actor*) {}

/*
 * Passes requests on to the shared map, which is looked up anew in each call, so no pointer to a
 * level is kept here that could outlive it when the level changes.
 */
#include "svn/effects/EffectDisplay.h"

#include "svn/world/VTLMap.h"

bool isPlayerActor(Actor* actor) {
    VTLMap* map = VTLMap::getSharedMap();
    return map != nullptr && map->isPlayer(actor);
}

void showEventOverActor(Actor* actor, int event) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->displayEventOverActor(actor, event);
    }
}

void showHealOverActor(Actor* actor, int amount) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->displayHealOverActor(actor, amount, false);
    }
}

void showDamageOverActor(Actor* actor, int amount) {
    if (VTLMap* map = VTLMap::getSharedMap()) {
        map->displayDamageOverActor(actor, amount, false);
    }
}

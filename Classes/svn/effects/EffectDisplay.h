#pragma once

class Actor;

// What effects show over an actor on the current level. Without a level nothing is shown and no actor
// counts as a player.
bool isPlayerActor(Actor* actor);
void showEventOverActor(Actor* actor, int event);
void showHealOverActor(Actor* actor, int amount);
void showDamageOverActor(Actor* actor, int amount);

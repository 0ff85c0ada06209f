#pragma once

#include <string>

class Actor;
class Player;
class SuperItem;

// Evaluates an item's consume condition against the actor's stats. White space is removed; the first
// of ">=", "<=", "==", "=", "<", ">" found splits it at its first occurrence, and each side is a
// number of digits (empty is 0), a stat name the actor reads by name, or else a decimal number; any
// other side reads as 0 with a log line. A text without an operator is false.
bool consumeConditionHolds(const std::string& condition, Actor* actor);

// Applies the item's consume effects to the player and takes one piece off its count. The condition
// picks the If or the Else effects, no condition the Default ones. A skill effect casts the player
// skill of its name for free (a log line "<player> cast <skill>" and the impromptu skill message, 14);
// a name no player skill has logs "unsupported skill: <name>". A buff effect posts its buff controller
// to the player (21); one `buffForName` cannot build posts nothing. When no skill effect was met the
// item use message (10) follows with the player and the item.
void itemConsumed(SuperItem* item, Player* player);

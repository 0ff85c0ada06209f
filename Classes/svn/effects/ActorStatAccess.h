#pragma once

#include <optional>
#include <string>

class Actor;

// Changes and reads of an actor's stats by name. A name the actor does not know by name changes
// nothing: every change asks for the stat's reader first, so an unknown name never reaches the
// writer that the by-name table falls back to.

// The stat's value, or none for a name without a reader.
std::optional<float> readActorStat(Actor* actor, const std::string& statName);
// Sets the stat to its value plus `amount` through the actor's own rules. False, with a log line naming
// the stat, for a name without a reader.
bool addToActorStat(Actor* actor, const std::string& statName, float amount);
// The value truncated toward 0, held within the int range (NaN gives 0).
int truncateStatToInt(float value);

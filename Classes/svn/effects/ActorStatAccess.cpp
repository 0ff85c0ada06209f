/*
 * Reads and changes stats through the getter and setter pointers that Actor hands out by name. A
 * change reads the stat first, so the reader's lookup decides for both, and the narrowing to int
 * stands apart from the two.
 */
#include "svn/effects/ActorStatAccess.h"

#include <cmath>

#include "engine/base/Log.h"
#include "svn/world/Actor.h"

std::optional<float> readActorStat(Actor* actor, const std::string& statName) {
    if (actor == nullptr) {
        return std::nullopt;
    }
    auto getter = Actor::getterForStat(statName);
    if (getter == nullptr) {
        return std::nullopt;
    }
    return (actor->*getter)();
}

bool addToActorStat(Actor* actor, const std::string& statName, float amount) {
    const std::optional<float> value = readActorStat(actor, statName);
    if (!value) {
        engine::log("No stat named \"%s\" to change; it is left alone.", statName.c_str());
        return false;
    }
    auto setter = Actor::setterForStat(statName);
    (actor->*setter)(*value + amount);
    return true;
}

int truncateStatToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // 2147483520 is the largest float below 2^31. From 2^31 up the cast would be undefined, so the
    // limit is returned instead.
    if (value >= 2147483520.0f) {
        return 2147483647;
    }
    if (value <= -2147483648.0f) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

#pragma once

#include "svn/world/Actor.h"

// A creature the game plays against, built from its definition. Saved as type 34.
class Monster : public Actor {
public:
    // For the object factory: the actor defaults.
    Monster() = default;

    // A new autoreleased monster with the actor defaults, not yet on the level.
    static Monster* create();

    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 34; }
};

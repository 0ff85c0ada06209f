#pragma once

#include "svn/Types.h"
#include "svn/world/Actor.h"

// The actor a person controls, one of the four classes. A new player carries up to 16 items, has one
// skill point and an accuracy of 0. Saved as type 40.
class Player : public Actor {
public:
    Player();

    // A new autoreleased player of no class.
    static Player* create();

    PlayerClass getPlayerClass() const { return playerClass_; }
    void setPlayerClass(PlayerClass playerClass) { playerClass_ = playerClass; }

    // Without equipment a player's blows deal nothing.
    float rollMeleeDamage() override { return 0.0f; }
    float rollRangedDamage() override { return 0.0f; }
    int getSerializeableType() const override { return 40; }

private:
    PlayerClass playerClass_ = NoPlayerClass;
};

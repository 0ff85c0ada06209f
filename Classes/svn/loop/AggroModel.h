#pragma once

#include "svn/effects/BuffModel.h"

class Actor;

// Decides whom a monster fights and where it walks: it writes the actor's target and point of interest,
// which the monsters' choice of actions and the monster's move read. Every monster carries one from its
// definition. A point of interest of (0, 0) lies off the map and makes the monster wander. Saved as
// type 2 with the buff model's own keys.
class AggroModel : public BuffModel {
public:
    static constexpr int kSerializeableType = 2;
    // Teams from here on are left alone by everyone, and leave everyone alone.
    static constexpr float kPeacefulTeam = 4.0f;
    // Nothing is decided while no player is this close.
    static constexpr int kAwarenessDistance = 4;
    static constexpr int kRingCount = 4;
    static constexpr int kRangedKeepAway = 2;
    static constexpr int kCowardKeepAway = 10;
    static constexpr int kRangedReach = 3;

    // For the object factory: the buff model defaults.
    AggroModel() = default;

    // Named "aggro": Stack, never ending, a tick at every action end, no icon.
    static AggroModel* createAggroModel();

    // One evaluation: a peaceful actor forgets its target; with a player near, a melee actor fights an
    // enemy beside it or the nearest living player, and any actor searches four square rings around
    // itself for ammunition it lacks, or for an enemy to fight (melee) or to keep at its distance
    // (ranged and cowards).
    void tickForActor(Actor* actor) override;

    int getSerializeableType() const override { return kSerializeableType; }
};

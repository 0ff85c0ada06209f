#pragma once

#include "svn/world/TileAgent.h"

// The crystal caltrops that the Wizard scatters: an enemy that steps on them without flying is hurt
// and held in place. They stay for their ten turns whoever steps on them.
class CrystalCaltropTileAgent : public TileAgent {
public:
    static constexpr int kSerializeableType = 7;

    // For the object factory: the agent defaults only.
    CrystalCaltropTileAgent() = default;

    // The players' caltrops use the set "crystal-caltrops", any other team's "crystal-caltrops-unaligned".
    static CrystalCaltropTileAgent* createCrystalCaltropTileAgent(_team team, int level);

    void tick(Actor* actor) override;
    // An enemy on foot loses 2 x level to 4 x level health and is immobilized for 2 turns.
    void actorEnteredTile(Actor* actor) override;
    void acterExitedTile(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }
};

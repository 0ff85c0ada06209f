#pragma once

#include "engine/base/WeakRef.h"
#include "svn/world/TileAgent.h"

class Monster;

// One of the four tiles around the Dark Pope's altar that channel his shield. A free tile draws every
// monster whose point of interest lies farther away; an "Acolyte" that steps onto it stays there,
// plays its channelling animation and adds 25 to the Pope's armour and to each of his resistances
// until it leaves the tile (dying on it included). The Pope and the acolyte belong to the level and are
// held weakly. Saved as type 9 with the tile agent keys.
class DarkPopeShieldTileAgent : public TileAgent {
public:
    static constexpr int kSerializeableType = 9;
    static constexpr int kShieldStrength = 25;

    // For the object factory: the agent defaults only.
    DarkPopeShieldTileAgent() = default;

    // "DarkPopeShieldTile": drawn below the actors, team 2, permanent, level 0.
    static DarkPopeShieldTileAgent* createDarkPopeShieldTileAgent();

    // The turn end: the tile's frame shows whether an acolyte holds it; an occupied tile releases the
    // monsters it drew, a free one draws the monsters for which it is nearer than their present aim.
    void tick(Actor* actor) override;
    void actorEnteredTile(Actor* actor) override;
    void acterExitedTile(Actor* actor) override;
    int getSerializeableType() const override { return kSerializeableType; }

    // The last monster named "Dark Pope", looked for while none is held.
    Monster* getPope();
    // The acolyte's charge on arrival, then its hold 0.7 s later, each chosen by its cell.
    void chargeAnimation(Actor* actor);
    // The hold; nothing once the acolyte is gone or dead.
    void castHold();
    // The Pope's armour and his three resistances change by n; nothing without a Pope.
    void offsetArmor(int n);

    Actor* getChannelingAcolyte() const { return channelingAcolyte_.get(); }

private:
    engine::WeakRef<Monster> pope_;
    engine::WeakRef<Actor> channelingAcolyte_;
};

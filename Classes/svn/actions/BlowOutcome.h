#pragma once

#include <vector>

#include "engine/base/WeakRef.h"
#include "svn/core/MapPoint.h"

class Actor;
class VTLMap;

// What one blow does to where its defender stands, read once the blow is resolved and before any of
// the defender's timers run: a defender that is alive and whose health the blow changed while it
// carried a landing cell it can move to slides there; one it killed with no extra life left leaves the
// level. Either
// way its cell is about to come free. Actions that land their actor near their victims (a charge, a
// leap) use it so that the mover never shares a cell with someone who stays, and never takes the cell a
// victim slides onto.
class BlowOutcome {
public:
    // Before the blow is sent: the defender (none for an empty cell) and its health now.
    void aim(Actor* defender);
    // After resolution: what the blow did, given the landing cell its record carried.
    void settle(VTLMap* map, MapPoint landing);

    Actor* getDefender() const { return defender_.get(); }
    bool isSettled() const { return settled_; }
    bool killed() const { return killed_; }
    // The defender is about to leave its cell, sliding or dying.
    bool leaves() const { return pushed_ || killed_; }
    // The cell a pushed defender slides onto.
    bool arrivesAt(MapPoint cell) const { return pushed_ && landing_ == cell; }

private:
    engine::WeakRef<Actor> defender_;
    float healthBefore_ = 0.0f;
    MapPoint landing_{-1, -1};
    bool settled_ = false;
    bool pushed_ = false;
    bool killed_ = false;
};

// Whether `mover`, its origin put on the cell, could stand there once the settled blows have played out:
// every cell it would cover is traversable, holds no chest and no actor but the mover itself or a
// defender that leaves, and is no cell a pushed defender slides onto.
bool canStandOnceBlowsSettle(VTLMap* map, Actor* mover, MapPoint origin,
                             const std::vector<BlowOutcome>& blows);

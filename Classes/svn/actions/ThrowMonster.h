#pragma once

#include "engine/base/WeakRef.h"
#include "svn/loop/TurnAction.h"

// The Bruiser's "Throw": he grabs an adjacent enemy and hurls it at a second one, which is struck and
// knocked aside while the thrown one lands in its place.
//
// The thrown actor stays recorded on its own cell until the blow is resolved. It then lands on the
// victim's cell when it can enter it or the victim is leaving it (knocked aside, or killed for good);
// otherwise it goes back to its own cell. So neither cell is ever left looking empty or held twice.
class ThrowMonster : public TurnAction {
public:
    static ThrowMonster* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    // The base offsets without bosses and, for the second target, without the grabbed actor.
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    // The pull toward the Bruiser, then the wind-up.
    void swipeFinished();
    void windup();
    // The flight onto the victim's cell.
    void windupFinished();
    // The blow on the victim, then the landing.
    void throwImpacted();
    // A neighbour of the victim away from the Bruiser that can be entered, tried from a random side;
    // (-1, -1) without one.
    MapPoint findKbLoc();

private:
    friend class TurnAction;
    ThrowMonster() = default;

    // Lands the thrown actor, or sends it home, then 20.
    void land();
    bool victimLeavesItsCell() const;

    engine::WeakRef<Actor> thrown_;
    engine::WeakRef<Actor> victim_;
    float victimHealthBefore_ = 0.0f;
    bool victimHasLanding_ = false;
};

#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "svn/actions/Attack.h"
#include "svn/actions/BlowOutcome.h"
#include "svn/actions/ReportCounter.h"

// The Scoundrel's leap over an adjacent enemy: a melee blow on the way and a landing two cells ahead,
// or on the cell leapt over when the far one is taken (the blow may push the defender there), or back
// where it started. It does not take the player's turn, so it holds the turn engine (53) from its start
// and releases it (54) once 0.2 s have passed since the landing and every report of the run has come
// in, or 3 s after the landing at the latest.
class LeapAttack : public Attack {
public:
    static constexpr float kReleaseAfterLanding = 0.2f;
    static constexpr float kLatestRelease = 3.0f;

    // Reads no parameters and probes no damage.
    static LeapAttack* create(Actor* actor, TurnActionModel* model);
    ~LeapAttack() override;

    // Only enemies with a cell beyond them that can be entered.
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    // Nothing with a ranged weapon in hand.
    float utilityOfExecution() override;
    void attackAnimConnected() override;
    void endAttack() override;
    MapPoint getKBLoc(SuperItem* weapon) override;
    std::string getAttackAnimName() override;

    void land();
    // The landing's short wait is over; the turn engine is released once every report is in.
    void unlock();

protected:
    friend class TurnAction;
    LeapAttack() = default;

private:
    void holdTurns();
    void startJump();
    void settleBlow();
    MapPoint landingCell() const;
    void stopJump();
    void releaseWhenReported();
    void releaseAtLatest();
    void release();

    BlowOutcome blow_;
    MapPoint blowLanding_{-1, -1};
    engine::RefPtr<ReportCounter> reports_;
    engine::RefPtr<engine::Action> jump_;
    engine::RefPtr<engine::Action> shadowJump_;
    engine::Vec2 shadowStart_;
    engine::RefPtr<engine::Action> latestRelease_;
    int expectedReports_ = 0;
    int zBeforeLeap_ = 0;
    bool animated_ = false;
    bool waitedAfterLanding_ = false;
    bool released_ = true;
};

#pragma once

#include <deque>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The Crusader's glowing blade: it leaves toward the target and flies on along the same line to the
// first wall (the edge of the level counts as one), searing every actor it passes, friend or foe, for
// 7 x level magic damage and lowering its armour by 20 for 3 x level turns, then bursts at the wall. It
// flies 600 points a second and each traced cell takes an equal share of the flight. An actor that
// covers several cells of the line is struck at most once, on its origin cell, and shields whatever lies
// behind it. Expects one report per struck cell and one for the burst at the wall.
class SearingBlade : public TurnAction {
public:
    static constexpr float kPointsPerSecond = 600.0f;

    static SearingBlade* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, traces the line and prepares the flight and its blows.
    void commonExec();
    // The blade flies.
    void castFinished();
    // The next blow of the line.
    void attackNextTarget();
    // The burst at the wall and the end.
    void bladeImpacted();

    const std::deque<MapPoint>& getStruckCells() const { return struckCells_; }
    float getFlightSeconds() const { return flightSeconds_; }
    engine::Sprite* getBlade() const { return blade_.get(); }
    const std::vector<engine::RefPtr<engine::Sprite>>& getBurstSprites() const { return bursts_; }

protected:
    friend class TurnAction;
    SearingBlade();

private:
    void growBursts(std::size_t wanted);
    engine::FiniteTimeAction* scheduleOfBlows();

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> blade_;
    engine::RefPtr<engine::Sprite> ball_;
    std::vector<engine::RefPtr<engine::Sprite>> bursts_;
    std::size_t burstCounter_ = 0;
    std::deque<MapPoint> struckCells_;
    engine::Vec2 flight_;
    float flightSeconds_ = 0.0f;
    // The waits between the release, the blows and the end, in order; the last is the end's.
    std::vector<float> waits_;
};

#pragma once

#include <array>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// Satan swipes fire over the three cells below him, as they were when the action was made, one blow per
// cell 0.2 s apart: 10 to 16 fire damage each, and half of the time a knock-back 2 to 5 cells further
// down. Preferred (2.0) whenever a player or a summon of theirs stands on one of the cells. Three
// reports, then the end.
class SatanSwipe : public TurnAction {
public:
    static constexpr int kCells = 3;
    static constexpr float kSecondsBetweenBlows = 0.2f;

    // Fixes the three cells from Satan's cell now.
    static SatanSwipe* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    void commonSetup();
    void animateFireball();
    void animateAllFireballs();
    // The blow on the next cell.
    void attackNextTarget();

    const std::array<MapPoint, kCells>& getSwipeCells() const { return cells_; }

protected:
    friend class TurnAction;
    SatanSwipe() = default;

private:
    std::array<MapPoint, kCells> cells_{};
    int blows_ = 0;
    engine::RefPtr<engine::Sprite> overlay_;
    engine::RefPtr<VTLAnimationSet> animations_;
};

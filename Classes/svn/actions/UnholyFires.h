#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"
#include "svn/world/TileMask.h"

// Satan's fire rain, also a player skill: half of the cells of a wide pattern below the caster (around a
// player caster, the ranged octagon) are picked, and hellfire falls on them 0.03 s apart from the last
// picked back to the second, each striking the actor there for 20 fire damage while the level darkens.
// The first picked cell is never struck. It costs nothing; a monster uses it one turn in five.
class UnholyFires : public TurnAction {
public:
    static constexpr float kSecondsBetweenFireballs = 0.03f;

    static UnholyFires* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Picks the cells and counts the reports.
    void commonSetup();
    void runFireballs();
    void runAllFireballs();
    void nextFireball();

    TileMask* getPattern() const { return pattern_.get(); }
    const std::vector<MapPoint>& getPickedCells() const { return picked_; }

protected:
    friend class TurnAction;
    UnholyFires();

private:
    engine::RefPtr<TileMask> pattern_;
    std::vector<engine::RefPtr<engine::Sprite>> fires_;
    engine::RefPtr<VTLAnimationSet> animations_;
    int fireballs_ = 0;
    std::vector<MapPoint> picked_;
};

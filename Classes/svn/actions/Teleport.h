#pragma once

#include <array>

#include "engine/base/Geometry.h"
#include "svn/loop/TurnAction.h"

// The Wizard's "Teleport": a hop of one to three cells to either side of his facing, through walls and
// actors, that does not use up his turn. It holds the turn engine from its start to its end, so its
// own end (20) is not counted against the turn.
class Teleport : public TurnAction {
public:
    static Teleport* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    // Across the facing (left then right when facing up or down, else up then down), 1, 2 and 3 cells
    // out, each that can be entered.
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, moves the Wizard on the map at once and holds the turns (53).
    void commonSetup();
    // The node follows the map, then 19, 20 and the release (54).
    void materialize();

    const std::array<MapPoint, 6>& getStoredOffsets() const { return offsets_; }

private:
    friend class TurnAction;
    Teleport() = default;

    std::array<MapPoint, 6> offsets_{};
    engine::Vec2 jump_;
};

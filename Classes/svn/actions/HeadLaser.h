#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "svn/core/MapPoint.h"
#include "svn/loop/TurnAction.h"

// A monster's beam from its head along one of the four directions, through walls: every actor on the
// next 20 cells, friend or foe, takes 8 godly damage, once for each of its cells on the line. Cells off
// the level are empty. Expects one report per struck cell.
class HeadLaser : public TurnAction {
public:
    static constexpr int kBeamCells = 20;

    static HeadLaser* create(Actor* actor, TurnActionModel* model);

    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, aims the beam and lists the actors on the line.
    void commonSetup();
    void castFinished();

    engine::Node* getBeam() const { return beam_.get(); }
    // The actors on the line at the aim, each with the cell of the line it stood on.
    struct Struck {
        engine::RefPtr<Actor> actor;
        MapPoint cell;
    };
    const std::vector<Struck>& getStruckActors() const { return struck_; }

protected:
    friend class TurnAction;
    HeadLaser();

private:
    void buildBeam();

    engine::RefPtr<engine::Node> beam_;
    std::vector<Struck> struck_;
};

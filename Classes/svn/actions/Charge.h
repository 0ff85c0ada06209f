#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "svn/actions/Attack.h"
#include "svn/actions/BlowOutcome.h"
#include "svn/core/VTLAnimationSet.h"

class AttackInfo;

// The Bruiser's rush of up to 6 cells straight ahead, 0.2 s a cell, off the level meanwhile so that the
// cells it passes stay free. Each actor in the way takes the melee roll times the cells run and is thrown
// to a free cell beside the run, or, with none free, is crushed: the blow is multiplied by its max health
// and turned godly, and a victim it kills turns into remains. A cleaving Bruiser also strikes the three
// cells around each one. Every cell reports once (four times with a cleave), run or not. The charger
// lands on the end cell when it can stand there once the last blow has played out, else on the farthest
// cell of the run behind it that it can stand on, the start cell at the last.
class Charge : public Attack {
public:
    static constexpr int kMaxCells = 6;
    static constexpr float kSecondsPerCell = 0.2f;

    // Reads no parameters and probes no damage.
    static Charge* create(Actor* actor, TurnActionModel* model);

    // No direction toward a boss or an actor that shrugs off godly blows.
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    float utilityOfExecution() override;

    // Pays, turns, counts the reports, finds the end cell and takes the charger off the level.
    void commonSetup();
    // One cell of the run.
    void tickCharge();

    MapPoint getStartCell() const { return startCell_; }
    MapPoint getCurrentCell() const { return currentCell_; }

protected:
    friend class TurnAction;
    Charge();

private:
    // One charge victim of this run: what the blow did, the landing its record carried, whether it was
    // crushed.
    struct Victim {
        BlowOutcome blow;
        MapPoint landing;
        bool crushed = false;
    };

    int cellsToRun() const;
    int reportsPerCell();
    void chargeInto(Actor* victim);
    AttackInfo* recordFor(float damage);
    void cleaveAround(const AttackInfo* blow, float damage);
    void settle(Victim& victim);
    void settleBlows();
    void finish();
    void land();
    MapPoint landingCell() const;

    engine::RefPtr<VTLAnimationSet> remainsAnimations_;
    MapPoint startCell_{-1, -1};
    MapPoint currentCell_{-1, -1};
    bool animated_ = false;
    engine::RefPtr<engine::Action> rush_;
    std::vector<Victim> victims_;
};

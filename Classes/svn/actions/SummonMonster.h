#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnAction.h"

class Monster;

// The monsters' "SpawnMonster": the summoner calls one of its listed kinds onto a cell near it, out of
// its doorway or from just outside the players' sight, up to the model's level alive at once.
//
// The kinds and the custom offsets come from definitions and saves: a model without kinds summons
// nothing, and an offset that does not read as "x,y" is skipped.
class SummonMonster : public TurnAction {
public:
    // Reads the custom offsets from the model's texts when its placement style is Custom.
    static SummonMonster* createSummonMonster(Actor* actor, TurnActionModel* model);

    // Frees the places of dead summons; 1.0 with the energy and a free place, else 0 (a player is told
    // why).
    float utilityOfExecution() override;
    // By the placement style: the summoner's cross, the rim of the players' sight (relative to the
    // players' mean cell), or the custom offsets as they are (the ranged shape without any).
    std::vector<MapPoint> getTargetingOffsets(int which) override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    // Dresses the new monster once it stands on the level.
    virtual void monsterSpawned(Actor* monster);

    void commonSetup();
    // Makes and places one monster of a listed kind on the target cell; none when the cell cannot
    // take it.
    Monster* spawnMonster();
    void castFinished();
    void noAnimExecute();
    // Shuts the door this cast opened, then 20.
    void summoningFinished();

    const std::vector<MapPoint>& getCustomOffsets() const { return customOffsets_; }
    bool openedDoorThisCast() const { return openedDoor_; }

protected:
    friend class TurnAction;
    SummonMonster() = default;

    SummonTurnActionModel* summonModel() const;

private:
    void readCustomOffsets();
    void dropDeadSummons();
    std::vector<MapPoint> offscreenOffsets();
    std::vector<MapPoint> filteredOffsets(TileMask* mask);
    void walkOutOfDoor(Monster* monster);
    void walkInFromOffscreen(Monster* monster);

    std::vector<MapPoint> customOffsets_;
    bool openedDoor_ = false;
    engine::RefPtr<engine::Sprite> flour_;
    engine::RefPtr<VTLAnimationSet> flourAnimations_;
};

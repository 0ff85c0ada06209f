#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/WeakRef.h"
#include "svn/Types.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"

// The model of a summoning action: the monsters it may summon and how it picks their cells. Saved as
// type 59: the base keys, then the summoned monster names and the placement style (Custom when out of
// range).
class SummonTurnActionModel : public TurnActionModel {
public:
    SummonTurnActionModel() = default;
    explicit SummonTurnActionModel(std::string name) : TurnActionModel(std::move(name)) {}

    // A new autoreleased summoning model, otherwise with every default.
    static SummonTurnActionModel* create(std::string name);

    int getSerializeableType() const override { return 59; }

    std::vector<std::string> summonTypes;
    _spawnerPlacementType spawnTargetStyle = SpawnerPlacementTypeCustom;
    // The summons still counted against the level, not saved; one that died or is gone frees its
    // place at the next utility check.
    std::vector<engine::WeakRef<Actor>> spawnedAgents;

protected:
    void describe(RecordArchive& archive) override;
};

#pragma once

#include <string>
#include <utility>
#include <vector>

#include "svn/Types.h"
#include "svn/loop/TurnActionModel.h"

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

protected:
    void describe(RecordArchive& archive) override;
};

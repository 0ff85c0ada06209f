/*
 * Builds autoreleased summoning models and adds their two keys to the record, after those of the
 * base class, which every summoning model shares with plain ones.
 */
#include "svn/loop/SummonTurnActionModel.h"

SummonTurnActionModel* SummonTurnActionModel::create(std::string name) {
    auto* model = new SummonTurnActionModel(std::move(name));
    model->autorelease();
    return model;
}

void SummonTurnActionModel::describe(RecordArchive& archive) {
    TurnActionModel::describe(archive);
    archive.field("summonTypes", summonTypes);
    archive.field(
        "spawnTargetStyle", spawnTargetStyle,
        within(SpawnerLocationAndAdjacentLocations, SpawnerPlacementTypeCustom, SpawnerPlacementTypeCustom));
}

#include "svn/loop/SummonTurnActionModel.h"

SummonTurnActionModel* SummonTurnActionModel::create(std::string name) {
    auto* model = new SummonTurnActionModel(std::move(name));
    model->autorelease();
    return model;
}

void SummonTurnActionModel::serializeCustomData() {
    TurnActionModel::serializeCustomData();
    serializePrimVec("summonTypes", summonTypes);
    serializeInt("spawnTargetStyle", spawnTargetStyle);
}

void SummonTurnActionModel::initWithArchive(engine::Dictionary* dictionary) {
    TurnActionModel::initWithArchive(dictionary);
    summonTypes.clear();
    deserializePrimVec(dictionary, "summonTypes", summonTypes);
    spawnTargetStyle = static_cast<_spawnerPlacementType>(deserializeInt(dictionary, "spawnTargetStyle"));
}

#include "svn/loop/SummonTurnActionModel.h"

SummonTurnActionModel* SummonTurnActionModel::create(std::string name) {
    auto* model = new SummonTurnActionModel(std::move(name));
    model->autorelease();
    return model;
}

#include "svn/effects/SatanModel.h"

SatanModel* SatanModel::createSatanModel() {
    auto* model = new SatanModel();
    model->initBuffModel("Satan", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

#include "svn/effects/FaithModel.h"

FaithModel* FaithModel::createFaithModel() {
    auto* model = new FaithModel();
    model->initBuffModel("Faith", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

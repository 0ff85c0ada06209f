#include "svn/effects/FireStepModel.h"

FireStepModel* FireStepModel::createFireStepModel() {
    auto* model = new FireStepModel();
    model->initBuffModel("Fire Step", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

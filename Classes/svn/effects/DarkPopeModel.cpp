#include "svn/effects/DarkPopeModel.h"

DarkPopeModel* DarkPopeModel::createDarkPopeModel() {
    auto* model = new DarkPopeModel();
    model->initBuffModel("DarkPope", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

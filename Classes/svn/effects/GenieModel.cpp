#include "svn/effects/GenieModel.h"

GenieModel* GenieModel::createGenieModel() {
    auto* model = new GenieModel();
    model->initBuffModel("GenieBuff", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

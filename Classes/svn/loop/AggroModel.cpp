#include "svn/loop/AggroModel.h"

AggroModel* AggroModel::createAggroModel() {
    auto* model = new AggroModel();
    model->initBuffModel("aggro", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

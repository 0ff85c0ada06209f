#include "svn/meta/TutorialBuffModel.h"

TutorialBuffModel* TutorialBuffModel::createTutorialBuffModel() {
    auto* model = new TutorialBuffModel();
    model->initBuffModel("Tutorial", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

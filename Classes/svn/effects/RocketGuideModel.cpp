#include "svn/effects/RocketGuideModel.h"

RocketGuideModel* RocketGuideModel::createRocketGuideModel(MapPoint start, MapPoint end) {
    auto* model = new RocketGuideModel();
    model->initBuffModel("RocketGuide", StackTypeStack, cheapDistanceBetweenPoints(start, end) + 1, 1, "");
    model->startPoint_ = start;
    model->endPoint_ = end;
    model->autorelease();
    return model;
}

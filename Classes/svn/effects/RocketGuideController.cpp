#include "svn/effects/RocketGuideController.h"

RocketGuideController* RocketGuideController::createRocketGuideController(MapPoint start, MapPoint end) {
    auto* controller = new RocketGuideController();
    controller->initWithInitialModel(RocketGuideModel::createRocketGuideModel(start, end));
    controller->autorelease();
    return controller;
}

#pragma once

#include "svn/core/MapPoint.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/RocketGuideModel.h"

// The controller of the guided rockets on one actor.
class RocketGuideController : public BuffController {
public:
    RocketGuideController() = default;

    // A fresh controller holding one rocket from `start` toward `end`.
    static RocketGuideController* createRocketGuideController(MapPoint start, MapPoint end);
};

#pragma once

#include "svn/core/MapPoint.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/RocketGuideModel.h"

// The controller of the guided rockets on one actor. It goes at once when the players leave the level
// (41), so that a rocket in flight does not follow them.
class RocketGuideController : public BuffController {
public:
    RocketGuideController() = default;

    // A fresh controller holding one rocket from `start` toward `end`.
    static RocketGuideController* createRocketGuideController(MapPoint start, MapPoint end);
    // Restored from the actor and its saved models. A rocket without both of its cells on the level is
    // dropped, with a log line: it neither flies nor blasts.
    static RocketGuideController* createRocketGuideController(Actor* actor, engine::Array* models);

    // The base's 20, then 41.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
};

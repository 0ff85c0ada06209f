#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/PeriodicHealthChangeModel.h"

// One controller holds every heal, poison and burn over time of an actor: they share one name.
class PeriodicHealthChangeController : public BuffController {
public:
    PeriodicHealthChangeController() = default;

    static PeriodicHealthChangeController* createPeriodicHealthChangeController(_HealthChangeBuffType kind,
                                                                                int period, int amount,
                                                                                int dur,
                                                                                _stackType stackType);
    // Restore.
    static PeriodicHealthChangeController* createPeriodicHealthChangeController(Actor* actor,
                                                                                engine::Array* models);
};

#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/EquipmentSwapModel.h"

// The Super Punch models' controller. It hears only the base's action ends: the models do their work
// when their level is set.
class EquipmentSwapController : public BuffController {
public:
    EquipmentSwapController() = default;

    // Without an actor, a fresh controller whose model holds a new item of that name (none, with one
    // log line, when the catalogue has no such item). With an actor, restored from it and its saved
    // models, whose items then finish their own restore.
    static EquipmentSwapController* createEquipmentSwapController(Actor* actor, engine::Array* models,
                                                                  const char* itemName);
};

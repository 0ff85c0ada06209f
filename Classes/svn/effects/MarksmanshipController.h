#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/MarksmanshipModel.h"

class MarksmanshipController : public BuffController {
public:
    MarksmanshipController() = default;

    // With an actor, restored from its saved models; without, holding one fresh model.
    static MarksmanshipController* createMarksmanshipController(Actor* actor, engine::Array* models);
};

#pragma once

#include "engine/data/Array.h"
#include "svn/core/SkillLookups.h"
#include "svn/effects/BuffController.h"

class Actor;

// The last model of a fresh controller; the controller itself is let go with the pool.
inline engine::Ref* lastModelOfFreshController(BuffController* controller) {
    engine::Array* models = controller->getBuffModels();
    return models->count() > 0 ? models->lastObject() : nullptr;
}

// Names a passive skill's model after the model its controller's fresh factory makes.
template <typename Controller>
void registerPassiveSkillController(const char* name, Controller* (*create)(Actor*, engine::Array*)) {
    registerPassiveSkillCreator(name,
                                [create]() { return lastModelOfFreshController(create(nullptr, nullptr)); });
}

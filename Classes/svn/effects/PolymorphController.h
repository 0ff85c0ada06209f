#pragma once

#include <string>

#include "svn/effects/BuffController.h"
#include "svn/effects/PolymorphModel.h"

// The change of look's controller; the model does the changing when it is put into effect and taken
// out again.
class PolymorphController : public BuffController {
public:
    PolymorphController() = default;

    // A fresh controller holding one change into that look for that many turns.
    static PolymorphController* createPolymorphController(int turns, const std::string& image,
                                                          const std::string& animationPrefix,
                                                          const std::string& animationFile);
    // Restored from the actor and its saved models.
    static PolymorphController* createPolymorphController(Actor* actor, engine::Array* models);
};

#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/StatLeechModel.h"

// Hears every hit landed by its actor (message 26) and lets each of its models leech from it.
class StatLeechController : public BuffController {
public:
    StatLeechController() = default;

    static StatLeechController* createStatLeechController(const char* stat, int percent,
                                                          bool appliesToWeapon);
    // Restore.
    static StatLeechController* createStatLeechController(Actor* actor, engine::Array* models);

    // The base's message 20, then 26.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
};

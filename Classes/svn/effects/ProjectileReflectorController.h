#pragma once

#include "svn/effects/BuffController.h"
#include "svn/effects/ProjectileReflectorModel.h"

// The projectile shield: half of the ranged shots aimed at its actor go back to their shooter. It sees
// each blow (25) before the actor's own controller, sends a shot of a ranged attack action back and
// takes the blow out of the message, so that nobody resolves it against the actor.
class ProjectileReflectorController : public BuffController {
public:
    ProjectileReflectorController() = default;

    // A fresh controller holding one shield model of that many turns.
    static ProjectileReflectorController* createProjectileReflectorController(int turns);

    // The base's 20, then 25.
    void initializeDefaultRegistry() override;
    // Registers as the base does and, when that registered it, hears 25 before every normal receiver.
    void registerForMessages() override;
    void updateWithMessage(VTLMessage* message) override;

private:
    void attackConnected(VTLMessage* message);
};

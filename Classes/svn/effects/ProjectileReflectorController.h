#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/ProjectileReflectorModel.h"

// The projectile shield: half of the ranged shots aimed at its actor go back to their shooter. It sees
// each blow (25) before the actor's own controller, sends a shot of a ranged attack action back and
// takes the blow out of the message, so that nobody resolves it against the actor.
class ProjectileReflectorController : public BuffController {
public:
    ProjectileReflectorController();

    // A fresh controller holding one shield model of that many turns.
    static ProjectileReflectorController* createProjectileReflectorController(int turns);
    // Restored from the saved models and their actor (in this order).
    static ProjectileReflectorController* createProjectileReflectorController(engine::Array* models,
                                                                              Actor* actor);

    // The base's 20, then 25.
    void initializeDefaultRegistry() override;
    // Registers as the base does and, when that registered it, hears 25 before every normal receiver.
    void registerForMessages() override;
    void updateWithMessage(VTLMessage* message) override;
    // The base's icon, then the shield shimmering over the actor for as long as the controller lives.
    void initializeGraphicsOnActor() override;
    void uninitializeGraphicsOnActor() override;

    engine::Sprite* getShieldSprite() const { return shieldSprite_.get(); }

private:
    void attackConnected(VTLMessage* message);

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> shieldSprite_;
};

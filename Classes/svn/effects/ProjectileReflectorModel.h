#pragma once

#include "svn/effects/BuffModel.h"

// One turn count of the projectile shield on its actor; the controller does the shielding. Stack, one
// tick a turn, no icon. Saved as type 43.
class ProjectileReflectorModel : public BuffModel {
public:
    ProjectileReflectorModel() = default;

    // Named "ProjectileReflector", lasting the turns given; the flag changes nothing.
    static ProjectileReflectorModel* createProjectileReflectorModel(int turns, bool shown);

    // The shield does nothing as its turns pass.
    void tickForActor(Actor* actor) override;
    // Told after each projectile the shield sent back; nothing follows from it.
    void projectileImpacted();
    int getSerializeableType() const override { return 43; }
};

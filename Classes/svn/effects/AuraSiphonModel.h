#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"

class AttackInfo;

// Aura Siphon, a passive skill: a melee killing blow restores as much energy as it dealt damage, and
// an aura flashes around the player. Permanent, Stack. Saved as type 3 with the base keys.
class AuraSiphonModel : public BuffModel {
public:
    AuraSiphonModel();

    // Named "Aura Siphon", permanent, ticking every action end, no icon, level 0.
    static AuraSiphonModel* createAuraSiphonModel();

    // The energy of one killing blow; at level 0, or when the maximum leaves no gain, nothing.
    void attackSucceeded(Actor* attacker, AttackInfo* info);
    int getSerializeableType() const override { return 3; }

    engine::Sprite* getAuraSprite() const { return auraSprite_.get(); }

private:
    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> auraSprite_;
};

#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/WeaponFocusModel.h"

// Trains its player's proficiency with the wielded weapon at each of its hits (56) and shows a rising
// marker over the player when the proficiency level goes up. While the skill is not bought (the level
// of its last model is 0) it hears nothing at all, not even its action ends.
class WeaponFocusController : public BuffController {
public:
    WeaponFocusController();

    // With an actor, restored from it and its saved models; without, holding one fresh model.
    static WeaponFocusController* createWeaponFocusController(Actor* actor = nullptr,
                                                              engine::Array* models = nullptr);

    // The base's 20, then 56.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;

    engine::Sprite* getMarkerSprite() const { return markerSprite_.get(); }

private:
    int lastModelLevel() const;
    void weaponHit(VTLMessage* message);
    void showMarker(Actor* player);

    engine::RefPtr<engine::Sprite> markerSprite_;
};

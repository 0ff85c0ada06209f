#pragma once

#include <string>

#include "svn/effects/BuffModel.h"

// The Bruiser's Dino Form: for 15 turns he becomes a dinosaur with doubled strength and tripled
// maximum health, may only take actions that affect himself alone, and bites. The look and the stats
// are effects of their own, given when the form is put into effect. Replace. Saved as type 11.
class DinoFormModel : public BuffModel {
public:
    DinoFormModel() = default;

    // Named "Dino Form", lasting 15 action ends, with no icon over the actor.
    static DinoFormModel* createDinoFormModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    std::string displayName() override;
    // Gives the dinosaur's look, the doubled strength, the tripled maximum health and the self-only
    // rule for as long as the form has left, each by message 21 and in this order.
    void applyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 11; }
};

#pragma once

#include "svn/effects/BuffModel.h"

// The turns a summoned familiar has left. When they run out, or the controller is removed, the
// familiar fades and dies; the model stays in the dying actor's list. Saved as type 27.
class LifeSpanModel : public BuffModel {
public:
    LifeSpanModel() = default;

    // Named "Life Span", Replace, lasting `turns` action ends.
    static LifeSpanModel* createLifeSpanModel(int turns);

    // Only a familiar still alive is faded, set to 0 health and reported dead (35): one that died of
    // something else has had its death reported already.
    void unapplyToActor(Actor* actor) override;
    int getSerializeableType() const override { return 27; }
};

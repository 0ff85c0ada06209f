#pragma once

#include "engine/base/RefPtr.h"
#include "engine/data/Array.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"
#include "svn/world/TileMask.h"

// The Crusader's Martyrin aura: when cast and at each of his action ends, every actor around him may
// be pacified for 3 turns, a boss never. Replace. Saved as type 31 with the base keys.
class MartyrinModel : public BuffModel {
public:
    MartyrinModel();
    ~MartyrinModel() override;

    // Named "Martyrin", lasting the turns given.
    static MartyrinModel* createMartyrinModel(int turns);

    void applyToActor(Actor* actor) override;
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 31; }

    // One pacifying roll for each actor in reach, in the order of the ranged mask.
    void martyr(Actor* actor);

    engine::Array* getPeaceSymbols() const { return peaceSymbols_.get(); }

private:
    void pacify(Actor* other);

    engine::RefPtr<TileMask> mask_;
    engine::RefPtr<engine::Array> peaceSymbols_;
    engine::RefPtr<VTLAnimationSet> animations_;
};

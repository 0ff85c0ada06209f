#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/loop/TurnAction.h"

// The monsters' "Teleswap": reading a scroll, a monster trades places with its target in a burst of
// purple flames. Each use spends one scroll.
class Teleswap : public TurnAction {
public:
    static Teleswap* create(Actor* actor, TurnActionModel* model);

    // 2.0 with the energy, a scroll, its own health and a living target within range, which outbids the
    // monster's other choices; else 0.
    float utilityOfExecution() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;

    // Pays, spends the scroll and swaps the records with the target, when it is alive and where it is
    // recorded.
    void commonSetup();
    void runExplosions();
    // The nodes follow the records, then 20.
    void materialize();

    Actor* getPartner() const { return partner_.get(); }

private:
    friend class TurnAction;
    Teleswap();

    void spendScroll();
    void explodeAt(engine::Sprite* explosion, Actor* actor);

    engine::WeakRef<Actor> partner_;
    engine::Vec2 swap_;
    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> ownExplosion_;
    engine::RefPtr<engine::Sprite> partnerExplosion_;
};

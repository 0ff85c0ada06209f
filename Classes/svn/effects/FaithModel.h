#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/effects/BuffModel.h"

class VTLMap;

// Faith, the Crusader's innate effect: while he is in combat and down to half his health, a god hand
// may come down and heal him to full or smite a foe beside him. An attack that involves him gives the
// hand two more of his action ends in which it may come. Permanent, Stack. Saved as type 15.
class FaithModel : public BuffModel {
public:
    FaithModel();

    // Named "Faith", Stack, permanent, ticking every action end.
    static FaithModel* createFaithModel();

    std::string displayDescription() override;
    std::string displayIconName() override;
    // The god-hand roll of one of the Crusader's action ends.
    void tickForActor(Actor* actor) override;
    int getSerializeableType() const override { return 15; }

    // Two more action ends in which the hand may come.
    void resetCombatCounter();
    // The touch-down of the hand: the target, if it still exists, is healed or struck.
    void applyHealing();
    void applyDamage();
    // Gives the turn engine back (54).
    void doneGodHanding();

    int getCombatCounter() const { return combatCounter_; }
    engine::Sprite* getGodHand() const { return godHand_.get(); }
    engine::Sprite* getSpotlight() const { return spotlight_.get(); }
    engine::Sprite* getHealParticles() const { return healParticles_.get(); }

protected:
    // The base keys, then "combatCounter".
    void describe(RecordArchive& archive) override;

private:
    struct HandTimings {
        float descent;
        float pause;
        float ascent;
    };

    void followLevel(VTLMap* map);
    Actor* findFoe(Actor* crusader) const;
    void heal(Actor* crusader, bool fastPlay);
    void smite(Actor* foe, bool fastPlay);
    void showHealingLights(Actor* crusader, engine::Vec2 at);
    void lowerHand(engine::Vec2 start, HandTimings timings, void (FaithModel::*touchDown)());

    engine::RefPtr<VTLAnimationSet> animations_;
    engine::RefPtr<engine::Sprite> godHand_;
    engine::RefPtr<engine::Sprite> spotlight_;
    engine::RefPtr<engine::Sprite> healParticles_;
    int combatCounter_ = 2;
    // Not owned: it may die between the roll and the touch-down.
    engine::WeakRef<Actor> target_;
};

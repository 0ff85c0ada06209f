#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "svn/actions/Attack.h"

class SuperItem;

// The blow of the Bruiser's dino form: a melee attack with the dino fist, which goes on for the blow and
// comes off again, so the player's equipment is the same before and after. A bite always hits or always
// misses (accuracy 200 or 0, by the attacker's own chance), is critical 4 % of the time against anyone
// but a boss (four times the damage, godly) and, when that critical blow outweighs the defender's health
// and really kills it, eats it: the belly fills by 20 and the body vanishes.
class Bite : public Attack {
public:
    // Reads no parameters and probes no damage.
    static Bite* create(Actor* actor, TurnActionModel* model);

    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    void attackAnimConnected() override;
    void endAttack() override;
    float getCritMultiplier(bool backstab) override;
    _dmgType getDamageType() override;
    void shouldCrit(bool* critical, bool* backstab) override;
    float calculateDamageAtLocation(MapPoint cell) override;
    int getAccuracy() override;
    bool isCleavingAttack() override;
    MapPoint getKBLoc(SuperItem* weapon) override;

    // Clears the blow's critical flag, remembers the weapon in hand and puts the dino fist on.
    void equipFist();
    SuperItem* getDinoFist() const { return dinoFist_.get(); }

protected:
    friend class TurnAction;
    Bite();

private:
    void unequipFist();
    void eatWhenDevoured();

    engine::RefPtr<SuperItem> dinoFist_;
    engine::RefPtr<SuperItem> previousWeapon_;
    bool critical_ = false;
    float damage_ = 0.0f;
    int accuracy_ = 0;
    bool animated_ = false;
    // The defender of a blow whose roll outweighed its health, until it is known whether it died.
    engine::WeakRef<Actor> meal_;
};

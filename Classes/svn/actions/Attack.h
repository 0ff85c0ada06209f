#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "svn/Types.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLDirection.h"
#include "svn/loop/TurnAction.h"

class SuperItem;
class TriggeredBuff;

// The melee turn action of every actor: a player's weapon blows (fists included) and a monster's melee
// attack. Its model's parameters give its tile mask, energy cost and triggered buffs; each use strikes
// one or more times, and every strike sends one blow record (25) to the actor on the target cell (and,
// for a cleaving attacker, to each actor around it) or reports an empty cell itself (17). The struck
// actor's controller resolves each blow. Ends with one 20.
class Attack : public TurnAction {
public:
    // Made for the model; may move the model to the pre-move phase (a knock-back attacker acts first)
    // or to ally targeting (a healing attack, or one that hands out a buff that is no debuff).
    static Attack* create(Actor* actor, TurnActionModel* model);

    bool canExecuteTurnAction() override;
    void beginExecution() override;
    void beginExecutionNoAnimation() override;
    float utilityOfExecution() override;

    // One strike at the target cell.
    virtual void attackAnimConnected();
    virtual void endAttack();
    virtual float getCritMultiplier(bool backstab);
    virtual _dmgType getDamageType();
    virtual void shouldCrit(bool* critical, bool* backstab);
    virtual float calculateDamageAtLocation(MapPoint cell);
    virtual int getAccuracy();
    virtual float getTimeUntilAttackConnects();
    virtual bool isCleavingAttack();
    // Where a struck defender lands, or (-1, -1).
    virtual MapPoint getKBLoc(SuperItem* weapon);
    virtual std::string getAttackAnimName();

    // The most hurt ally in range under 75 % health, or none.
    Actor* findFriendlyTarget();
    void commonSetup();
    // The swing of an attacker that shows no weapon, by its name.
    void monsterSwingSound();
    void rodentBite();
    void acidSpit();
    // The hit sound of an attacker without a weapon, by its name; empty for none.
    std::string monsterStrikeSound() const;

    const std::vector<engine::RefPtr<TriggeredBuff>>& getConnectBuffs() const { return connectBuffs_; }
    const std::vector<engine::RefPtr<TriggeredBuff>>& getCritBuffs() const { return critBuffs_; }
    int getStrikeCount() const { return strikeCount_; }
    float getDelayBetweenStrikes() const { return delayBetweenStrikes_; }
    bool getLongReach() const { return longReach_; }
    void setShowsWeaponSwing(bool shows) { showsWeaponSwing_ = shows; }

protected:
    friend class TurnAction;
    Attack() = default;

    // The set-up that `create` runs after the action is initialised.
    void setUpFromModel();

private:
    void readParameter(const std::string& parameter);
    void addTriggeredBuff(_buffTrigger trigger, int chance, const std::string& name,
                          std::vector<std::string> arguments);
    void rollBuffsInto(engine::Array* into, bool critical) const;
    void cleaveAround(float damage, int accuracy, bool critical, _VTLDirection direction, SuperItem* weapon);
    void showFlourOn(Actor* defender);
    void setUpFlour();
    SuperItem* playerWeapon() const;
    void runStrikeTimeline(float connectsAfter);

    std::vector<engine::RefPtr<TriggeredBuff>> connectBuffs_;
    std::vector<engine::RefPtr<TriggeredBuff>> critBuffs_;
    bool showsWeaponSwing_ = true;
    bool longReach_ = false;
    engine::RefPtr<engine::Sprite> flourSprite_;
    engine::RefPtr<VTLAnimationSet> flourAnimations_;
    std::string flourAnimationName_;
    int strikeCount_ = 1;
    float delayBetweenStrikes_ = 0.0f;
};

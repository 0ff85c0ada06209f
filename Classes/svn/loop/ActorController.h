#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "svn/core/MapPoint.h"
#include "svn/core/VTLController.h"

class Actor;
class AttackInfo;
class BuffController;
class BuffModel;
class MoveTurnAction;
class PassAction;
class TurnAction;
class TurnActionModel;
class VTLMap;
class VTLMessage;

// Speaks for one actor on the bus. It owns the actor's turn actions (a move, a pass and one action per
// buildable model), keeps the actor's buff controllers, one per buff name, puts new effects on the
// actor and takes them off as messages arrive, resolves every blow aimed at the actor and cleans the
// actor up when it dies. The actor is not owned: once it is gone the controller ignores every message.
// It does not register itself: its owner does.
//
// Every blow that reaches it for a living actor yields exactly one step report (17): at once for a
// blow that misses, is blocked or does nothing; after the hurt wait; at the end of a knock-back slide;
// or at the end of a monster's return from an extra life. A player's extra life holds the turn engine
// (53) and releases it (54) instead.
class ActorController : public VTLController {
public:
    // Builds the actor's move, pass and model actions and rebuilds its saved buff models as
    // controllers, registering each of them: they hear every message before this controller.
    static ActorController* create(Actor* actor);
    ~ActorController() override;

    // 21, 22, 23, 24, 25, 35, 27.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    // Resolves one blow against the actor.
    virtual void defendAgainstAttack(AttackInfo* record);
    // The actor's death: its effects leave, its actions go, it falls and leaves the map. Runs once per
    // death; subclasses run this first, then their own handling.
    virtual void actorDied(VTLMessage* message);

    // One controller per name of the actor's saved models, in order of each name's first model.
    void loadBuffs();
    // The restore of a controller for models of one name, bound to the actor and registered; none for
    // a name the buff-name registry cannot restore. Only the first model's name is looked at.
    BuffController* loadBuffFromModels(engine::Array* models);
    // One action per model of the actor that the action-name registry can build, in model order.
    void loadTurnActions();
    // The action of the model's class for the actor, or none.
    TurnAction* buildTurnActionFromModel(TurnActionModel* model);
    // Every action of the list forgets its targets.
    void resetTurnActions();

    MoveTurnAction* getMoveAction() const { return moveAction_.get(); }
    PassAction* getPassAction() const { return passAction_.get(); }
    engine::Array* getTurnActions() const { return turnActions_.get(); }

    // Health through the actor's bar-showing setter; energy through its clamping one.
    void changeActorHealth(int delta);
    void changeActorEnergy(int delta);
    // The hurt pose and sound; with `continueTurn` also the death check and the step report after it.
    void playHurtAnimation(bool continueTurn);
    // The end of a knock-back slide: the actor takes its landing cell when it still can.
    void knockbackFinished();
    // The death check: an extra life is spent, or the death is announced once.
    void checkIfDead();
    void resurrect();
    void springToLife();
    // Reports one finished impact (17).
    void respond();

    Actor* getActor() const;
    engine::Array* getBuffControllers() const { return buffControllers_.get(); }
    // The first controller of that name, or none.
    BuffController* buffControllerNamed(const std::string& name) const;
    MapPoint getKnockbackDestination() const { return knockbackDestination_; }
    // Set from the moment its death is posted or heard until an extra life is back in play.
    bool isActorMarkedDead() const { return deathAnnounced_; }

protected:
    explicit ActorController(Actor* actor);

    // True when the message's actor slot holds this controller's actor.
    bool isForOwnActor(VTLMessage* message) const;

private:
    void buffApplied(VTLMessage* message);
    void buffModelApplied(VTLMessage* message);
    void buffModelUnapplied(VTLMessage* message);
    void buffUnapplied(VTLMessage* message);
    void takeBuffController(BuffController* incoming);
    bool refusesBuffController(BuffController* incoming) const;
    void attackConnected(VTLMessage* message);
    void indirectDamageApplied(VTLMessage* message);
    void actorDeathReported(VTLMessage* message);

    // The steps of one resolution, in order.
    Actor* creditedAttacker(const AttackInfo* record, VTLMap* map) const;
    int hitChanceAgainst(const AttackInfo* record) const;
    bool blocks(AttackInfo* record);
    float resistedDamage(const AttackInfo* record) const;
    void takeDamage(AttackInfo* record, Actor* attacker, std::string& logText);
    bool startKnockback(const AttackInfo* record);
    void bleed(AttackInfo* record, Actor* attacker);
    void playHurtSound();
    // Runs the death check after the wait, then the step report unless an extra life will bring it.
    void continueTurnAfter(float wait);
    void checkIfDeadAndRespond();

    engine::WeakRef<Actor> actor_;
    engine::RefPtr<engine::Array> buffControllers_;
    MapPoint knockbackDestination_{-1, -1};
    engine::RefPtr<MoveTurnAction> moveAction_;
    engine::RefPtr<engine::Array> turnActions_;
    engine::RefPtr<PassAction> passAction_;
    // One death, one announcement and one clean-up, however many continuations end in a death check.
    bool deathAnnounced_ = false;
    bool deathHandled_ = false;
};

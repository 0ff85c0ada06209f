#pragma once

#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/scene/Node.h"
#include "svn/core/MapPoint.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"
#include "svn/world/TileMask.h"

// Base of everything an actor does in a turn. An action is built for one actor from one model and is
// reused turn after turn by its owner. The turn engine starts it with `beginExecution` or, when
// animations are switched off, `beginExecutionNoAnimation`; both end in the same game state.
//
// Contract with the turn engine: once started, an action posts the step-finished message (17) exactly
// as many times as its model's number of responses says when its start returns, and its end
// (`announceActorTurnEnded`, 20) exactly once. An action that works its count out itself writes it into
// the model during its start.
//
// The actor is not owned: it may die while its controller still holds the action.
class TurnAction : public engine::Ref {
public:
    ~TurnAction() override;

    // Stores the actor and holds the model, letting go of any model held before.
    virtual void initWithActor(Actor* actor, TurnActionModel* model);
    // The actor can pay the model's energy cost.
    virtual bool canExecuteTurnAction();
    // The offsets, relative to the actor's cell, of the cells that the primary (1) or the secondary
    // (any other value) mask offers for the model's primary targeting type. Asking for the primary
    // offsets forgets the second target.
    virtual std::vector<MapPoint> getTargetingOffsets(int which);
    virtual void beginExecution() = 0;
    virtual void beginExecutionNoAnimation() = 0;
    // The monsters' score and the players' gate: 0 means the action cannot be used now.
    virtual float utilityOfExecution();
    virtual bool takesTurnForPlayer();

    TurnActionModel* getModel() const { return model_.get(); }
    Actor* getActor() const { return actor_.get(); }
    int getEnergyCost() const;

    void setTargetLocation(MapPoint location) { targetLocation_ = location; }
    MapPoint getTargetLocation() const { return targetLocation_; }
    void setTarget2Location(MapPoint location) { target2Location_ = location; }
    MapPoint getTarget2Location() const { return target2Location_; }
    // Both target locations become (-1, -1).
    void resetTargeting();

    TileMask* getPrimaryMask() const { return primaryMask_.get(); }
    void setPrimaryMask(TileMask* mask);
    TileMask* getSecondaryMask() const { return secondaryMask_.get(); }
    void setSecondaryMask(TileMask* mask);

    // Posts the end of this action (20) with its actor and itself.
    void announceActorTurnEnded();

    // Plays the caster's "cast-<facing>" animation once and calls `callback` on `object` after the
    // animation's length times `factor`, as a timed action on the caster's node.
    template <typename T, typename Owner>
    static void cast(Actor* caster, T* object, void (Owner::*callback)(), float factor) {
        if (caster == nullptr || object == nullptr) {
            return;
        }
        const float wait = castDuration(caster) * factor;
        caster->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(wait),
                                                                 engine::CallFunc::create(object, callback)));
    }

protected:
    TurnAction() = default;

    // The factory shape of every action class: makes, initialises and autoreleases.
    template <typename T>
    static T* createAction(Actor* actor, TurnActionModel* model) {
        auto* action = new T();
        action->initWithActor(actor, model);
        action->autorelease();
        return action;
    }

private:
    bool offersTarget(MapPoint offset) const;
    // Plays the cast animation and gives its length.
    static float castDuration(Actor* caster);

    engine::WeakRef<Actor> actor_;
    engine::RefPtr<TurnActionModel> model_;
    MapPoint targetLocation_{-1, -1};
    MapPoint target2Location_{-1, -1};
    engine::RefPtr<TileMask> primaryMask_;
    engine::RefPtr<TileMask> secondaryMask_;
};

#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "svn/core/VTLController.h"

class Actor;
class BuffController;
class BuffModel;
class VTLMessage;

// Speaks for one actor on the bus. It keeps the actor's buff controllers, one per buff name, puts new
// effects on the actor and takes them off as messages arrive, and rebuilds the saved effects when it
// is built. The actor is not owned. It does not register itself: its owner does.
class ActorController : public VTLController {
public:
    // Rebuilds the actor's saved buff models as controllers, registering each of them: they hear every
    // message before this controller, which registers later.
    static ActorController* create(Actor* actor);
    ~ActorController() override;

    // 21, 22, 23, 24, 25, 35, 27.
    void initializeDefaultRegistry() override;
    void updateWithMessage(VTLMessage* message) override;
    virtual void actorDied(VTLMessage* message);

    // One controller per name of the actor's saved models, in order of each name's first model.
    void loadBuffs();
    // The restore of a controller for models of one name, bound to the actor and registered; none for
    // a name the restore table does not know. Only the first model's name is looked at.
    BuffController* loadBuffFromModels(engine::Array* models);

    Actor* getActor() const;
    engine::Array* getBuffControllers() const { return buffControllers_.get(); }
    // The first controller of that name, or none.
    BuffController* buffControllerNamed(const std::string& name) const;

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

    engine::WeakRef<Actor> actor_;
    engine::RefPtr<engine::Array> buffControllers_;
};

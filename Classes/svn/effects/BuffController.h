#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"
#include "engine/data/Array.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLController.h"
#include "svn/effects/BuffModel.h"

class Actor;
class VTLMessage;

// The message listener of all same-named buff models on one actor. It files the models by stack
// type, puts them into effect, merges a same-named controller into itself, counts its models down at
// the end of each action of its actor, shows one icon over the actor and removes itself when its last
// model is gone. The models in effect are the replace model, every stack model and the head of the
// extend queue. The actor is not owned.
class BuffController : public VTLController {
public:
    ~BuffController() override = default;

    // Message 20; subclasses add their own types around it.
    void initializeDefaultRegistry() override;
    // 20 counts down; after any message a controller without models removes itself.
    void updateWithMessage(VTLMessage* message) override;

    virtual void actorActionEnded(VTLMessage* message);
    virtual void initializeGraphicsOnActor();
    virtual void uninitializeGraphicsOnActor();
    // Puts a fresh controller onto the actor: applies, shows the icon, drops what was instant, then
    // registers, or removes itself when nothing is left.
    virtual void setActor(Actor* actor);
    // A new autoreleased array: the replace model, then the stack models, then the extend queue.
    virtual engine::Array* getBuffModels() const;
    // True when `test` holds for one of the models, asked in the order of getBuffModels. It walks the
    // lists in place, for questions asked at every message; `test` must not change the lists.
    template <typename Test>
    bool anyBuffModel(Test test) const {
        if (replaceModel_ && test(replaceModel_.get())) {
            return true;
        }
        for (const engine::Array* models : {stackModels_.get(), extendQueue_.get()}) {
            for (engine::Ref* model : *models) {
                if (test(static_cast<BuffModel*>(model))) {
                    return true;
                }
            }
        }
        return false;
    }

    // Restore: binds the actor, files the saved models (Extend ones into the queue) and registers.
    // Nothing is applied.
    void initWithActor(Actor* actor, engine::Array* models);
    // A fresh controller's one model; Stack and Extend join the stack models. No actor, no registration.
    void initWithInitialModel(BuffModel* model);
    // Files the queued Extend models with the stack models: every one of them was in effect when it
    // was saved, so each counts down and is taken off on its own.
    void fileExtendQueueWithStackModels();
    // Takes one model out of effect; removes the controller when nothing is left.
    void unapplyBuffModel(BuffModel* model);
    // Takes every model in effect off the actor, the icon too, unregisters and posts message 24.
    // Runs once; later calls do nothing.
    void removeSelf();
    // Merges a same-named controller that was never registered; it is dropped afterwards.
    void stack(BuffController* other);
    void refreshBuffIcon();
    // The name of the replace model, else the first stack model, else the queue's head, else "No Name".
    const std::string& getName() const;

    Actor* getActor() const;
    BuffModel* getReplaceModel() const { return replaceModel_.get(); }
    engine::Array* getStackModels() const { return stackModels_.get(); }
    engine::Array* getExtendQueue() const { return extendQueue_.get(); }
    engine::Sprite* getBuffIcon() const { return buffIcon_.get(); }
    bool hasModels() const;
    bool hasRemovedSelf() const { return removedSelf_; }

protected:
    BuffController();

private:
    void fileModel(BuffModel* model, bool queueExtend);
    void applyModelsInEffect();
    void dropInstantModels();
    BuffModel* extendHead() const;
    const std::string& firstIconName() const;
    void stackReplaceModel(BuffModel* incoming);
    void stackStackModel(BuffModel* incoming);
    void stackExtendModel(BuffModel* incoming);

    engine::WeakRef<Actor> actor_;
    engine::RefPtr<BuffModel> replaceModel_;
    engine::RefPtr<engine::Array> stackModels_;
    engine::RefPtr<engine::Array> extendQueue_;
    engine::RefPtr<engine::Sprite> buffIcon_;
    bool removedSelf_ = false;
};

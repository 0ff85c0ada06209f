/*
 * Holds the buff models of one kind for an actor in three places: a single replace model, a list
 * of stacked ones and a queue of extending ones, of which only the head is in effect. setActor
 * puts the models on the actor and registers for messages; each action end of that actor then
 * counts them down and drops those whose duration reached 0. stack merges another controller's
 * models into this one. Once nothing is left, removeSelf takes down the icon, stops the messages
 * and announces the end, and it does so only once.
 */
#include "svn/effects/BuffController.h"

#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Actor.h"

namespace {

// The lists hold nothing but models: they are filed only through fileModel and the stacking.
BuffModel* modelAt(const engine::Array* models, std::size_t index) {
    return static_cast<BuffModel*>(models->objectAtIndex(index));
}

void postBuffUnapplied(Actor* actor, BuffController* controller) {
    VTLMessage* message = VTLMessage::create(MessageTypeBuffUnapplied);
    message->setObjectForArg(actor, MessageArgActor);
    message->setObjectForArg(controller, MessageArgBuff);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

// Both lists exist from here on and are never null; the code walks them without a check, so they
// may be emptied or exchanged but not cleared to null.
BuffController::BuffController()
    : stackModels_(engine::Array::create()), extendQueue_(engine::Array::create()) {}

Actor* BuffController::getActor() const {
    return actor_.get();
}

void BuffController::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypeActorActionEnded);
}

void BuffController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeActorActionEnded) {
        actorActionEnded(message);
    }
    // Checked after every message, not just action ends, so a controller that has become empty
    // goes at the next message it hears.
    if (!hasModels()) {
        removeSelf();
    }
}

void BuffController::actorActionEnded(VTLMessage* message) {
    Actor* actor = actor_.get();
    if (actor == nullptr || message->objectForArg(MessageArgActor) != actor) {
        return;
    }
    // A model may take itself off the actor while counting down, so walk a snapshot.
    std::vector<engine::RefPtr<BuffModel>> inEffect;
    // Room for the stacked models plus the replace model and the queue's head.
    inEffect.reserve(stackModels_->count() + 2);
    if (replaceModel_) {
        inEffect.emplace_back(replaceModel_);
    }
    for (engine::Ref* model : *stackModels_) {
        inEffect.emplace_back(static_cast<BuffModel*>(model));
    }
    if (BuffModel* head = extendHead()) {
        inEffect.emplace_back(head);
    }
    for (const engine::RefPtr<BuffModel>& model : inEffect) {
        model->actorFinishedTurn(actor);
    }
    if (replaceModel_ && replaceModel_->getDuration() == 0) {
        replaceModel_ = nullptr;
    }
    // Walked from the back, so a removal shifts only entries already looked at. Permanent models
    // have a duration of -1 and are never dropped by the test for 0.
    for (std::size_t index = stackModels_->count(); index-- > 0;) {
        if (modelAt(stackModels_.get(), index)->getDuration() == 0) {
            stackModels_->removeObjectAtIndex(index);
        }
    }
    BuffModel* head = extendHead();
    if (head != nullptr && head->getDuration() == 0) {
        extendQueue_->removeObjectAtIndex(0);
        if (BuffModel* next = extendHead()) {
            // The next model takes effect as the old head leaves. It was not in the snapshot, so
            // its own countdown starts with the following action end. With a head at 1 turn and a
            // second model of 3 turns, the second still has all 3 after this.
            next->applyToActor(actor);
        }
    }
}

void BuffController::initializeGraphicsOnActor() {
    refreshBuffIcon();
}

void BuffController::uninitializeGraphicsOnActor() {
    // Without an icon there is nothing to do, so a repeated call does no harm.
    if (!buffIcon_) {
        return;
    }
    if (Actor* actor = actor_.get()) {
        actor->removeBuffIcon(buffIcon_.get());
    }
    buffIcon_ = nullptr;
}

// A controller left with nothing once its instant models have acted never hears a message, so it is
// registered only when something stays.
void BuffController::setActor(Actor* actor) {
    actor_ = actor;
    // Models are applied before the instant ones are dropped, or those would be gone without
    // having acted.
    applyModelsInEffect();
    initializeGraphicsOnActor();
    dropInstantModels();
    if (hasModels()) {
        registerForMessages();
    } else {
        removeSelf();
    }
}

// Returns a new array in the order replace, stacked, queued. Changing the array leaves the
// controller's lists alone, but the models in it are the same objects.
engine::Array* BuffController::getBuffModels() const {
    engine::Array* models = engine::Array::create();
    if (replaceModel_) {
        models->addObject(replaceModel_.get());
    }
    for (engine::Ref* model : *stackModels_) {
        models->addObject(model);
    }
    for (engine::Ref* model : *extendQueue_) {
        models->addObject(model);
    }
    return models;
}

// Restores a controller from saved models. They are only filed, not applied, and no icon is made
// here, unlike in setActor. Entries that are not buff models are skipped.
void BuffController::initWithActor(Actor* actor, engine::Array* models) {
    actor_ = actor;
    if (models != nullptr) {
        for (engine::Ref* entry : *models) {
            if (BuffModel* model = dynamic_cast<BuffModel*>(entry)) {
                fileModel(model, true);
            }
        }
    }
    registerForMessages();
}

void BuffController::initWithInitialModel(BuffModel* model) {
    if (model != nullptr) {
        // A first model of type Extend goes to the stacked list here, while a restored one goes to
        // the queue.
        fileModel(model, false);
    }
}

// Appends the queued models, in their order, to the stacked ones. From then on all of them count
// down at each action end, where before only the head did.
void BuffController::fileExtendQueueWithStackModels() {
    for (engine::Ref* model : *extendQueue_) {
        stackModels_->addObject(model);
    }
    extendQueue_->removeAllObjects();
}

void BuffController::unapplyBuffModel(BuffModel* model) {
    if (model == nullptr) {
        return;
    }
    // Holds the model while it leaves its list, since the list's reference may be the last one and
    // the model is still needed for unapplyToActor.
    engine::RefPtr<BuffModel> removed;
    if (replaceModel_.get() == model) {
        removed = model;
        replaceModel_ = nullptr;
    } else if (stackModels_->containsObject(model)) {
        removed = model;
        stackModels_->removeObject(model);
    } else if (extendQueue_->containsObject(model)) {
        removed = model;
        extendQueue_->removeObject(model);
    }
    if (!removed) {
        return;
    }
    removed->unapplyToActor(actor_.get());
    if (!hasModels()) {
        removeSelf();
    }
}

void BuffController::removeSelf() {
    // Emptied at an action end and then told again by its actor's death, or woken after being emptied:
    // the models are already off the actor and message 24 has gone out once.
    if (removedSelf_) {
        return;
    }
    // Set before any model is taken off, so a call that comes back here during the cleanup returns
    // at once.
    removedSelf_ = true;
    // Unregistering may drop the last outside reference, and `this` is still needed for the
    // message at the end.
    engine::RefPtr<BuffController> keepAlive(this);
    Actor* actor = actor_.get();
    if (replaceModel_) {
        engine::RefPtr<BuffModel> model = replaceModel_;
        replaceModel_ = nullptr;
        model->unapplyToActor(actor);
    }
    // The list is exchanged for an empty one first. A model that reaches back into this controller
    // while being taken off then cannot disturb the walk.
    engine::RefPtr<engine::Array> stacked = stackModels_;
    stackModels_ = engine::Array::create();
    for (engine::Ref* model : *stacked) {
        static_cast<BuffModel*>(model)->unapplyToActor(actor);
    }
    // Only the head was ever applied, so the waiting models are simply discarded and the head
    // alone is taken off the actor.
    engine::RefPtr<BuffModel> head = extendHead();
    extendQueue_->removeAllObjects();
    if (head) {
        head->unapplyToActor(actor);
    }
    uninitializeGraphicsOnActor();
    unregisterForMessages();
    postBuffUnapplied(actor, this);
}

// Merges the other controller's models into this one; its own lists are left as they are. The rule
// used follows from the list a model sits in there, not from its stack type, so an Extend model in
// the stacked list is stacked.
void BuffController::stack(BuffController* other) {
    if (other == nullptr || other == this) {
        return;
    }
    if (BuffModel* incoming = other->replaceModel_.get()) {
        stackReplaceModel(incoming);
    }
    for (engine::Ref* model : *other->stackModels_) {
        stackStackModel(static_cast<BuffModel*>(model));
    }
    for (engine::Ref* model : *other->extendQueue_) {
        stackExtendModel(static_cast<BuffModel*>(model));
    }
    refreshBuffIcon();
}

// Keeps at most one icon on the actor. It is made when a model first names one, stays while any
// model still does, and is taken down when none is left that names one.
void BuffController::refreshBuffIcon() {
    const std::string& iconName = firstIconName();
    Actor* actor = actor_.get();
    if (buffIcon_ && iconName.empty()) {
        uninitializeGraphicsOnActor();
        return;
    }
    if (buffIcon_ || iconName.empty() || actor == nullptr) {
        return;
    }
    // The icon frames live on the "buffs.png" sheet; a missing frame shows the placeholder.
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(iconName);
    if (engine::Texture* texture = icon->getTexture()) {
        texture->setAliasTexParameters();
    }
    buffIcon_ = icon;
    actor->addBuffIcon(icon);
}

const std::string& BuffController::getName() const {
    // Static, because the method returns a reference that must outlive the call.
    static const std::string noName = "No Name";
    if (replaceModel_) {
        return replaceModel_->getName();
    }
    if (stackModels_->count() > 0) {
        return modelAt(stackModels_.get(), 0)->getName();
    }
    if (BuffModel* head = extendHead()) {
        return head->getName();
    }
    return noName;
}

bool BuffController::hasModels() const {
    return replaceModel_ || stackModels_->count() > 0 || extendQueue_->count() > 0;
}

void BuffController::fileModel(BuffModel* model, bool queueExtend) {
    switch (model->getStackType()) {
        case StackTypeReplace:
            replaceModel_ = model;
            break;
        // The one place where `queueExtend` matters: true puts the model in line behind the
        // others, false lets it run beside them.
        case StackTypeExtend:
            (queueExtend ? extendQueue_ : stackModels_)->addObject(model);
            break;
        case StackTypeStack:
        default:
            stackModels_->addObject(model);
            break;
    }
}

void BuffController::applyModelsInEffect() {
    Actor* actor = actor_.get();
    if (replaceModel_) {
        replaceModel_->applyToActor(actor);
    }
    for (engine::Ref* model : *stackModels_) {
        static_cast<BuffModel*>(model)->applyToActor(actor);
    }
    // Models behind the head wait unapplied until their turn comes at an action end.
    if (BuffModel* head = extendHead()) {
        head->applyToActor(actor);
    }
}

// An instant model has acted and leaves nothing behind, whatever its stack type.
void BuffController::dropInstantModels() {
    if (replaceModel_ && replaceModel_->getDuration() == 0) {
        replaceModel_ = nullptr;
    }
    for (std::size_t index = stackModels_->count(); index-- > 0;) {
        if (modelAt(stackModels_.get(), index)->getDuration() == 0) {
            stackModels_->removeObjectAtIndex(index);
        }
    }
    for (std::size_t index = extendQueue_->count(); index-- > 0;) {
        if (modelAt(extendQueue_.get(), index)->getDuration() == 0) {
            extendQueue_->removeObjectAtIndex(index);
        }
    }
}

BuffModel* BuffController::extendHead() const {
    return extendQueue_->count() > 0 ? modelAt(extendQueue_.get(), 0) : nullptr;
}

// In the order of getBuffModels, without building the array: it is asked at every icon refresh.
const std::string& BuffController::firstIconName() const {
    static const std::string none;
    if (replaceModel_ && !replaceModel_->getIconName().empty()) {
        return replaceModel_->getIconName();
    }
    for (const engine::Array* models : {stackModels_.get(), extendQueue_.get()}) {
        for (engine::Ref* model : *models) {
            const std::string& name = static_cast<BuffModel*>(model)->getIconName();
            if (!name.empty()) {
                return name;
            }
        }
    }
    return none;
}

// An instant incoming model acts once and never displaces the model in effect; otherwise the strictly
// longer duration wins and a tie keeps the model already in effect.
void BuffController::stackReplaceModel(BuffModel* incoming) {
    Actor* actor = actor_.get();
    if (incoming->getDuration() == 0) {
        incoming->applyToActor(actor);
        return;
    }
    // With 3 turns in effect, an incoming 3 is turned away and an incoming 5 takes over.
    if (replaceModel_ && !(*incoming > *replaceModel_)) {
        return;
    }
    if (replaceModel_) {
        // The old model is held and the slot cleared before it is taken off, and only then is the
        // new one applied, so the two effects never overlap on the actor.
        engine::RefPtr<BuffModel> old = replaceModel_;
        replaceModel_ = nullptr;
        old->unapplyToActor(actor);
    }
    replaceModel_ = incoming;
    incoming->applyToActor(actor);
}

void BuffController::stackStackModel(BuffModel* incoming) {
    incoming->applyToActor(actor_.get());
    // An instant model has done its work in the line above and is not kept; any other duration, -1
    // included, is.
    if (incoming->getDuration() != 0) {
        stackModels_->addObject(incoming);
    }
}

void BuffController::stackExtendModel(BuffModel* incoming) {
    if (incoming->getDuration() == 0) {
        incoming->applyToActor(actor_.get());
        return;
    }
    // With an empty queue the incoming model becomes the head, so it takes effect now. Otherwise
    // it only joins the line, and actorActionEnded applies it once those before it have run out.
    if (extendQueue_->count() == 0) {
        incoming->applyToActor(actor_.get());
    }
    extendQueue_->addObject(incoming);
}

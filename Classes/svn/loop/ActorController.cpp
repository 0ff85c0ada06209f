#include "svn/loop/ActorController.h"

#include "svn/core/VTLMessage.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffModel.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/world/Actor.h"

ActorController* ActorController::create(Actor* actor) {
    auto* controller = new ActorController(actor);
    controller->autorelease();
    return controller;
}

ActorController::ActorController(Actor* actor) : actor_(actor), buffControllers_(engine::Array::create()) {
    loadBuffs();
}

ActorController::~ActorController() {
    for (engine::Ref* controller : *buffControllers_) {
        static_cast<BuffController*>(controller)->unregisterForMessages();
    }
}

Actor* ActorController::getActor() const {
    return actor_.get();
}

void ActorController::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypeBuffApplied);
    addMessageTypeToRegistry(MessageTypeBuffModelApplied);
    addMessageTypeToRegistry(MessageTypeBuffModelUnapplied);
    addMessageTypeToRegistry(MessageTypeBuffUnapplied);
    addMessageTypeToRegistry(MessageTypeAttackConnected);
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeIndirectDamageApplied);
}

void ActorController::updateWithMessage(VTLMessage* message) {
    switch (message->getType()) {
        case MessageTypeBuffApplied:
            buffApplied(message);
            break;
        case MessageTypeBuffModelApplied:
            buffModelApplied(message);
            break;
        case MessageTypeBuffModelUnapplied:
            buffModelUnapplied(message);
            break;
        case MessageTypeBuffUnapplied:
            buffUnapplied(message);
            break;
        case MessageTypeActorDied:
            actorDied(message);
            break;
        default:
            break;
    }
}

void ActorController::actorDied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    engine::RefPtr<engine::Array> controllers = engine::Array::create();
    for (engine::Ref* controller : *buffControllers_) {
        controllers->addObject(controller);
    }
    for (engine::Ref* controller : *controllers) {
        static_cast<BuffController*>(controller)->removeSelf();
    }
}

void ActorController::loadBuffs() {
    Actor* actor = actor_.get();
    if (actor == nullptr) {
        return;
    }
    std::vector<std::string> names;
    std::vector<engine::RefPtr<engine::Array>> groups;
    for (engine::Ref* entry : *actor->getBuffModels()) {
        auto* model = dynamic_cast<BuffModel*>(entry);
        if (model == nullptr) {
            continue;
        }
        std::size_t index = 0;
        while (index < names.size() && names[index] != model->getName()) {
            ++index;
        }
        if (index == names.size()) {
            names.push_back(model->getName());
            groups.emplace_back(engine::Array::create());
        }
        groups[index]->addObject(model);
    }
    for (const engine::RefPtr<engine::Array>& group : groups) {
        BuffController* controller = loadBuffFromModels(group.get());
        if (controller == nullptr) {
            continue;
        }
        // Every saved Extend model was in effect when it was saved: each is counted and taken off on
        // its own rather than waiting in a queue to be applied again.
        controller->fileExtendQueueWithStackModels();
        controller->initializeGraphicsOnActor();
        buffControllers_->addObject(controller);
    }
}

BuffController* ActorController::loadBuffFromModels(engine::Array* models) {
    if (models == nullptr || models->count() == 0) {
        return nullptr;
    }
    auto* first = dynamic_cast<BuffModel*>(models->objectAtIndex(0));
    if (first == nullptr) {
        return nullptr;
    }
    return BuffNameRegistry::getInstance().restore(first->getName(), actor_.get(), models);
}

BuffController* ActorController::buffControllerNamed(const std::string& name) const {
    for (engine::Ref* entry : *buffControllers_) {
        auto* controller = static_cast<BuffController*>(entry);
        if (controller->getName() == name) {
            return controller;
        }
    }
    return nullptr;
}

bool ActorController::isForOwnActor(VTLMessage* message) const {
    Actor* actor = actor_.get();
    return actor != nullptr && message->objectForArg(MessageArgActor) == actor;
}

void ActorController::buffApplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    if (auto* incoming = dynamic_cast<BuffController*>(message->objectForArg(MessageArgBuff))) {
        takeBuffController(incoming);
    }
}

void ActorController::buffModelApplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    auto* model = dynamic_cast<BuffModel*>(message->objectForArg(MessageArgBuff));
    if (model == nullptr) {
        return;
    }
    engine::RefPtr<engine::Array> models = engine::Array::create();
    models->addObject(model);
    engine::RefPtr<BuffController> controller = loadBuffFromModels(models.get());
    if (!controller) {
        return;
    }
    // The restore registered it; it registers again only if it is set onto the actor, not if it merges.
    controller->unregisterForMessages();
    takeBuffController(controller.get());
}

void ActorController::buffModelUnapplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    auto* model = dynamic_cast<BuffModel*>(message->objectForArg(MessageArgBuff));
    if (model == nullptr) {
        return;
    }
    for (engine::Ref* entry : *buffControllers_) {
        auto* controller = static_cast<BuffController*>(entry);
        engine::RefPtr<engine::Array> models = controller->getBuffModels();
        if (models->containsObject(model)) {
            engine::RefPtr<BuffController> keep(controller);
            controller->unapplyBuffModel(model);
            return;
        }
    }
}

void ActorController::buffUnapplied(VTLMessage* message) {
    if (!isForOwnActor(message)) {
        return;
    }
    if (engine::Ref* controller = message->objectForArg(MessageArgBuff)) {
        buffControllers_->removeObject(controller);
    }
}

void ActorController::takeBuffController(BuffController* incoming) {
    if (refusesBuffController(incoming)) {
        return;
    }
    if (BuffController* existing = buffControllerNamed(incoming->getName())) {
        existing->stack(incoming);
        return;
    }
    buffControllers_->addObject(incoming);
    incoming->setActor(actor_.get());
}

// A boss shrugs off any controller that carries something harmful.
bool ActorController::refusesBuffController(BuffController* incoming) const {
    Actor* actor = actor_.get();
    if (actor == nullptr || !actor->getIsBoss()) {
        return actor == nullptr;
    }
    engine::RefPtr<engine::Array> models = incoming->getBuffModels();
    for (engine::Ref* model : *models) {
        if (static_cast<BuffModel*>(model)->isDebuff()) {
            return true;
        }
    }
    return false;
}

/*
 * Translates bus messages into calls on the Genie models it holds and keeps no state of its own.
 * The registry names the message types, updateWithMessage picks the call for each, and
 * forEachModel carries it to the models. Deaths need a further choice, made in actorDied by
 * comparing the dead actor with the controller's own actor and with each model's lamp.
 */
#include "svn/effects/GenieController.h"

#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/BossStage.h"
#include "svn/effects/GenieModel.h"
#include "svn/world/Monster.h"

GenieController* GenieController::createGenieController(Actor* actor, engine::Array* models) {
    auto* controller = new GenieController();
    if (actor != nullptr) {
        controller->initWithActor(actor, models);
    } else {
        controller->initWithInitialModel(GenieModel::createGenieModel());
    }
    controller->autorelease();
    return controller;
}

void GenieController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    // These three types match the three cases of updateWithMessage; a new case there needs its
    // type here.
    addMessageTypeToRegistry(MessageTypeGenieSpawnerOccupied);
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeTurnEnded);
}

template <typename Step>
void GenieController::forEachModel(Step step) {
    // The reference keeps the array alive while the steps run; entries of another model class are
    // skipped.
    const engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* entry : *models) {
        if (auto* model = dynamic_cast<GenieModel*>(entry)) {
            step(model);
        }
    }
}

void GenieController::updateWithMessage(VTLMessage* message) {
    switch (message->getType()) {
        case MessageTypeGenieSpawnerOccupied:
            forEachModel([](GenieModel* model) { model->genieSpawnerOccupied(); });
            break;
        case MessageTypeTurnEnded:
            forEachModel([](GenieModel* model) { model->turnEnded(); });
            break;
        case MessageTypeActorDied:
            actorDied(message);
            break;
        default:
            BuffController::updateWithMessage(message);
            break;
    }
}

// The lamp's death brings a hidden Genie out, the Genie's own begins the outro, and anyone else who
// falls while the Genie lives plays its way out.
void GenieController::actorDied(VTLMessage* message) {
    auto* dead = dynamic_cast<Actor*>(message->objectForArg(MessageArgActor));
    if (dead == nullptr) {
        return;
    }
    // Holds the controller until the method returns, in case a model's reaction to the death
    // releases it.
    const engine::RefPtr<GenieController> keep(this);
    if (dead == getActor()) {
        forEachModel([](GenieModel* model) { model->genieDied(); });
        return;
    }
    bool wasLamp = false;
    forEachModel([dead, &wasLamp](GenieModel* model) {
        if (model->getLamp() == dead) {
            wasLamp = true;
            model->lampDied();
        }
    });
    VTLAnimationSet* animations = dead->getAnimationSet();
    // The lamp is left out, and the Genie returned earlier, so neither plays "exit" from here.
    if (!wasLamp && animations != nullptr && animations->getAnimation("exit") != nullptr) {
        dead->playAnimation("exit", false);
    }
}

void GenieController::initializeGraphicsOnActor() {
    BuffController::initializeGraphicsOnActor();
    forEachModel([](GenieModel* model) { model->setUpArena(); });
}

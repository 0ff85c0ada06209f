/*
 * Routes deaths and damage from the message bus to the Dark Pope's model. Each handler reports
 * whether the message was its own, and only unhandled messages reach the base class with its
 * countdown. The model does the actual work; this class just decides which event means what.
 */
#include "svn/effects/DarkPopeController.h"

#include "svn/core/VTLMessage.h"
#include "svn/effects/DarkPopeModel.h"
#include "svn/world/Actor.h"

DarkPopeController* DarkPopeController::createDarkPopeController(Actor* actor, engine::Array* models) {
    auto* controller = new DarkPopeController();
    if (actor != nullptr) {
        controller->initWithActor(actor, models);
    } else {
        controller->initWithInitialModel(DarkPopeModel::createDarkPopeModel());
    }
    controller->autorelease();
    return controller;
}

void DarkPopeController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeDamageDealt);
}

template <typename Step>
void DarkPopeController::forEachModel(Step step) {
    // getBuffModels builds a new array, so a step may change the controller's own lists during the
    // walk. Models of another type are skipped.
    const engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* entry : *models) {
        if (auto* model = dynamic_cast<DarkPopeModel*>(entry)) {
            step(model);
        }
    }
}

void DarkPopeController::updateWithMessage(VTLMessage* message) {
    // Holds a reference until the method returns, because the base class may remove this
    // controller while handling the message.
    const engine::RefPtr<DarkPopeController> keep(this);
    bool handled = false;
    if (message->getType() == MessageTypeActorDied) {
        handled = actorDied(message);
    } else if (message->getType() == MessageTypeDamageDealt) {
        handled = damageDealt(message);
    }
    // A handled message also skips the base's check for a controller without models.
    if (!handled) {
        BuffController::updateWithMessage(message);
    }
}

bool DarkPopeController::actorDied(VTLMessage* message) {
    auto* dead = dynamic_cast<Actor*>(message->objectForArg(MessageArgActor));
    if (dead == nullptr) {
        return false;
    }
    // The Pope himself is tested first, so his death during a "cast" animation starts the outro
    // and not a shield pulse.
    if (dead == getActor()) {
        forEachModel([](DarkPopeModel* model) { model->popeDied(); });
        return true;
    }
    // The text may stand anywhere in the animation name. Other deaths return false and go on to
    // the base class.
    if (dead->getCurrentAnimationName().find("cast") != std::string::npos) {
        forEachModel([](DarkPopeModel* model) { model->pulseShield(); });
        return true;
    }
    return false;
}

bool DarkPopeController::damageDealt(VTLMessage* message) {
    Actor* pope = getActor();
    // Without the null test, a message that has no defender could match a controller that has no
    // actor.
    if (pope == nullptr || message->objectForArg(MessageArgDefender) != pope) {
        return false;
    }
    forEachModel([](DarkPopeModel* model) { model->pulseShield(); });
    return true;
}

void DarkPopeController::initializeGraphicsOnActor() {
    BuffController::initializeGraphicsOnActor();
    const engine::RefPtr<engine::Array> models = getBuffModels();
    // An empty array has no last index, so it must be ruled out before count - 1 is used.
    if (models->count() == 0) {
        return;
    }
    if (auto* model = dynamic_cast<DarkPopeModel*>(models->objectAtIndex(models->count() - 1))) {
        model->initializeGraphics();
    }
}

/*
 * Lets aggro models judge afresh: all of them tick once when restored for an actor and again on
 * each decided player turn, while other messages go on to the buff controller.
 */
#include "svn/loop/AggroController.h"

#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessage.h"
#include "svn/loop/AggroModel.h"
#include "svn/world/Actor.h"

AggroController* AggroController::createAggroController(engine::Array* models, Actor* actor) {
    auto* controller = new AggroController();
    controller->autorelease();
    // The new model does not tick here, as there is no actor to decide for.
    if (actor == nullptr) {
        controller->initWithInitialModel(AggroModel::createAggroModel());
        return controller;
    }
    controller->initWithActor(actor, models);
    controller->tickModels();
    return controller;
}

void AggroController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypePlayerTurnDecided);
}

void AggroController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypePlayerTurnDecided) {
        tickModels();
        return;
    }
    BuffController::updateWithMessage(message);
}

void AggroController::tickModels() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    // The strong reference keeps the array alive through the loop, whatever a tick changes.
    engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* model : *models) {
        static_cast<BuffModel*>(model)->tickForActor(actor);
    }
}

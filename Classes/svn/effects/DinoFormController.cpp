/*
 * Gives an actor a bite attack while the form lasts, by posting messages instead of changing the
 * player's controller directly. The graphics hooks carry this exchange: setting up builds and
 * announces a bite, tearing down announces its removal, and a game's beginning runs the set-up
 * again.
 */
#include "svn/effects/DinoFormController.h"

#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Actor.h"

DinoFormController::DinoFormController() = default;

DinoFormController::~DinoFormController() = default;

DinoFormController* DinoFormController::createDinoFormController(Actor* actor, engine::Array* models) {
    // The model's factory is passed as a function, to be used when a fresh model is needed.
    return createRestoredOrFreshController<DinoFormController>(actor, models,
                                                               &DinoFormModel::createDinoFormModel);
}

void DinoFormController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeGameBegan);
}

void DinoFormController::updateWithMessage(VTLMessage* message) {
    // Without the registration above this message would not be asked for. The bite is renewed
    // before the base handles the message.
    if (message->getType() == MessageTypeGameBegan) {
        initializeGraphicsOnActor();
    }
    BuffController::updateWithMessage(message);
}

void DinoFormController::initializeGraphicsOnActor() {
    // Cleared first, so that without an actor no bite from an earlier set-up remains.
    bite_ = nullptr;
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    bite_ = Bite::create(actor, makeBiteTurnActionModel());
    VTLMessage* message = VTLMessage::create(MessageTypeTemporaryAttackGained);
    message->setObjectForArg(bite_.get(), MessageArgSkill);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

void DinoFormController::uninitializeGraphicsOnActor() {
    BuffController::uninitializeGraphicsOnActor();
    VTLMessage* message = VTLMessage::create(MessageTypeTemporaryAttackRemoved);
    // The removal names the actor alone, not the bite.
    message->setObjectForArg(getActor(), MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

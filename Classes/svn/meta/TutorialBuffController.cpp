/*
 * Feeds game events into the tutorial's script. The registry names the messages the controller
 * asks for, and updateWithMessage splits what arrives: script messages go straight to the models
 * it holds, everything else goes to the base controller. The list of script types, the registry
 * and the switch in deliverToModel have to agree, since a type missing from one of them is dropped
 * or takes the other path without any notice.
 */
#include "svn/meta/TutorialBuffController.h"

#include "svn/core/VTLMessage.h"
#include "svn/items/SuperItem.h"
#include "svn/meta/TutorialBuffModel.h"
#include "svn/world/Actor.h"

namespace {

// A type listed here bypasses the base controller's updateWithMessage, so one added without a case
// in deliverToModel would be handled by neither.
constexpr _messageType kScriptTypes[] = {
    MessageTypeGameBegan,          MessageTypeActorDied,        MessageTypeItemEquipped,
    MessageTypeStatsMenuRequested, MessageTypeStatsMenuClosed,  MessageTypeSkillPurchased,
    MessageTypePlayerLeveledUp,    MessageTypeItemUseTriggered, MessageTypeStairsRequested,
};

bool isScriptType(_messageType type) {
    for (_messageType scriptType : kScriptTypes) {
        if (type == scriptType) {
            return true;
        }
    }
    return false;
}

// Only the payload is unpacked here; whether the event matters at the current step is the model's
// decision. The actor and item are passed on unchecked, and the model's handlers test them for
// null.
void deliverToModel(TutorialBuffModel* model, VTLMessage* message) {
    switch (message->getType()) {
        case MessageTypeGameBegan:
            model->gameBegan();
            break;
        case MessageTypeActorDied:
            model->actorDied(engine::refAs<Actor>(message->objectForArg(MessageArgActor)));
            break;
        case MessageTypeItemEquipped:
            model->itemEquipped(engine::refAs<SuperItem>(message->objectForArg(MessageArgItem)));
            break;
        case MessageTypeStatsMenuRequested:
            model->statsMenuOpened();
            break;
        case MessageTypeStatsMenuClosed:
            model->statsMenuClosed();
            break;
        case MessageTypeSkillPurchased:
            model->skillPurchased();
            break;
        case MessageTypePlayerLeveledUp:
            model->playerLeveled();
            break;
        case MessageTypeStairsRequested:
            model->stairsRequested();
            break;
        case MessageTypeItemUseTriggered:
            model->itemUsed(engine::refAs<SuperItem>(message->objectForArg(MessageArgItem)));
            break;
        default:
            break;
    }
}

}  // namespace

// The saved models are used only together with an actor; without one the models argument is
// ignored and the script starts on a fresh model.
TutorialBuffController* TutorialBuffController::createTutorialBuffController(Actor* actor,
                                                                             engine::Array* models) {
    auto* controller = new TutorialBuffController();
    if (actor != nullptr) {
        controller->initWithActor(actor, models);
    } else {
        controller->initWithInitialModel(TutorialBuffModel::createTutorialBuffModel());
    }
    controller->autorelease();
    return controller;
}

void TutorialBuffController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeGameBegan);
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeItemEquipped);
    addMessageTypeToRegistry(MessageTypeStatsMenuRequested);
    addMessageTypeToRegistry(MessageTypeStatsMenuClosed);
    addMessageTypeToRegistry(MessageTypeSkillPurchased);
    addMessageTypeToRegistry(MessageTypePlayerLeveledUp);
    addMessageTypeToRegistry(MessageTypeItemUseTriggered);
    addMessageTypeToRegistry(MessageTypeStairsRequested);
}

void TutorialBuffController::updateWithMessage(VTLMessage* message) {
    // A null message takes the base path as well, so the delivery below can read the type freely.
    if (message == nullptr || !isScriptType(message->getType())) {
        BuffController::updateWithMessage(message);
        return;
    }
    // The models are held for the delivery: a handler may end the level and with it this controller.
    engine::RefPtr<engine::Array> models(getBuffModels());
    for (engine::Ref* object : *models) {
        // Entries that are not tutorial models are skipped.
        if (auto* model = engine::refAs<TutorialBuffModel>(object)) {
            deliverToModel(model, message);
        }
    }
}

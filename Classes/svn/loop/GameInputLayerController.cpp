/*
 * Passes bus messages on to the input layer, one layer method for each registered type.
 * initializeDefaultRegistry and the switch in updateWithMessage list the same four types, so a
 * type added to one needs the other.
 */
#include "svn/loop/GameInputLayerController.h"

#include "engine/base/RefPtr.h"
#include "svn/core/VTLMessage.h"
#include "svn/loop/GameInputLayer.h"

GameInputLayerController::GameInputLayerController(GameInputLayer* layer) : layer_(layer) {}

GameInputLayerController* GameInputLayerController::create(GameInputLayer* layer) {
    auto* controller = new GameInputLayerController(layer);
    controller->autorelease();
    return controller;
}

void GameInputLayerController::initializeDefaultRegistry() {
    addMessageTypeToRegistry(MessageTypePushResponder);
    addMessageTypeToRegistry(MessageTypePopResponder);
    addMessageTypeToRegistry(MessageTypeLevelChangeRequested);
    addMessageTypeToRegistry(MessageTypeTitleSceneRequested);
}

void GameInputLayerController::updateWithMessage(VTLMessage* message) {
    // Taken as a strong reference for the whole call, so the layer cannot be destroyed while one
    // of its methods, such as checkAllPlayersExited, is still running.
    engine::RefPtr<GameInputLayer> layer(layer_.get());
    if (!layer || message == nullptr) {
        return;
    }
    switch (message->getType()) {
        case MessageTypePushResponder:
            layer->pushResponder(message);
            break;
        case MessageTypePopResponder:
            layer->popResponder(message);
            break;
        case MessageTypeLevelChangeRequested:
            layer->checkAllPlayersExited();
            break;
        case MessageTypeTitleSceneRequested:
            layer->requestTitleScene();
            break;
        default:
            break;
    }
}

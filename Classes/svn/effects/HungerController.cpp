/*
 * Restores the hunger controller and keeps its icon in step with the model.
 */
#include "svn/effects/HungerController.h"

HungerController* HungerController::createHungerController(Actor* actor, engine::Array* models) {
    auto* controller = new HungerController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

void HungerController::updateWithMessage(VTLMessage* message) {
    // The base must run first, so that the refresh sees the icon name the model has just set.
    BuffController::updateWithMessage(message);
    refreshBuffIcon();
}

/*
 * Builds the controller from an actor and its saved models and returns it autoreleased.
 */
#include "svn/effects/RegenBuffController.h"

RegenBuffController* RegenBuffController::createRegenBuffController(engine::Array* models, Actor* actor) {
    auto* controller = new RegenBuffController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

/*
 * Makes life span controllers in two ways: around a new model with a given number of turns, or
 * from an actor and its saved models, which take no new turn count.
 */
#include "svn/effects/LifeSpanController.h"

LifeSpanController* LifeSpanController::createLifeSpanController(int turns) {
    auto* controller = new LifeSpanController();
    controller->initWithInitialModel(LifeSpanModel::createLifeSpanModel(turns));
    controller->autorelease();
    return controller;
}

LifeSpanController* LifeSpanController::createLifeSpanController(Actor* actor, engine::Array* models) {
    auto* controller = new LifeSpanController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

/*
 * Makes slow controllers, either around one new model or from an actor and its saved models. Both
 * factories return an autoreleased object, so a caller that wants to keep it must retain it.
 */
#include "svn/effects/SlowBuffController.h"

SlowBuffController* SlowBuffController::createSlowBuffController(float fraction, int dur,
                                                                 _stackType stackType) {
    auto* controller = new SlowBuffController();
    controller->initWithInitialModel(SlowBuffModel::createSlowBuffModel(fraction, dur, stackType));
    controller->autorelease();
    return controller;
}

SlowBuffController* SlowBuffController::createSlowBuffController(engine::Array* models, Actor* actor) {
    auto* controller = new SlowBuffController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

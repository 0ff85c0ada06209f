/*
 * Builds the controller of health changes over time, either around one fresh model or from an
 * actor and an array of models; both ways hand back an autoreleased object, which the caller must
 * retain to keep.
 */
#include "svn/effects/PeriodicHealthChangeController.h"

PeriodicHealthChangeController* PeriodicHealthChangeController::createPeriodicHealthChangeController(
    _HealthChangeBuffType kind, int period, int amount, int dur, _stackType stackType) {
    auto* controller = new PeriodicHealthChangeController();
    controller->initWithInitialModel(
        PeriodicHealthChangeModel::createPeriodicHealthChangeModel(kind, period, amount, dur, stackType));
    controller->autorelease();
    return controller;
}

PeriodicHealthChangeController* PeriodicHealthChangeController::createPeriodicHealthChangeController(
    Actor* actor, engine::Array* models) {
    auto* controller = new PeriodicHealthChangeController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

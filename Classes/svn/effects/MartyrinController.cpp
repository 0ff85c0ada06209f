/*
 * Makes Martyrin controllers, either around a new aura with a given number of turns or from an
 * actor and its saved models, where no new aura is made.
 */
#include "svn/effects/MartyrinController.h"

MartyrinController* MartyrinController::createMartyrinController(int turns) {
    auto* controller = new MartyrinController();
    controller->initWithInitialModel(MartyrinModel::createMartyrinModel(turns));
    controller->autorelease();
    return controller;
}

MartyrinController* MartyrinController::createMartyrinController(Actor* actor, engine::Array* models) {
    auto* controller = new MartyrinController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

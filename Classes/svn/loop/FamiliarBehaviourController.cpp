/*
 * Builds the controller in one of two ways: a null actor gives it one new behaviour model,
 * otherwise it is initialised with the actor and the given models.
 */
#include "svn/loop/FamiliarBehaviourController.h"

#include "svn/loop/FamiliarBehaviourModel.h"

FamiliarBehaviourController* FamiliarBehaviourController::createFamiliarBehaviourController(
    Actor* actor, engine::Array* models) {
    auto* controller = new FamiliarBehaviourController();
    controller->autorelease();
    if (actor == nullptr) {
        controller->initWithInitialModel(FamiliarBehaviourModel::createFamiliarBehaviourModel());
    } else {
        controller->initWithActor(actor, models);
    }
    return controller;
}

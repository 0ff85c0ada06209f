/*
 * Builds the controller of a change of look, either fresh around one new model or from an actor
 * and its saved models; each comes back autoreleased, so the caller must retain it to keep it.
 */
#include "svn/effects/PolymorphController.h"

PolymorphController* PolymorphController::createPolymorphController(int turns, const std::string& image,
                                                                    const std::string& animationPrefix,
                                                                    const std::string& animationFile) {
    auto* controller = new PolymorphController();
    controller->initWithInitialModel(
        PolymorphModel::createPolymorphModel(turns, image, animationPrefix, animationFile));
    controller->autorelease();
    return controller;
}

PolymorphController* PolymorphController::createPolymorphController(Actor* actor, engine::Array* models) {
    auto* controller = new PolymorphController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

/*
 * Builds the Health Up controller through the shared passive factory, handing over the model's
 * maker so that a fresh model is made only without an actor.
 */
#include "svn/effects/HealthUpController.h"

#include "svn/effects/PassiveControllerFactory.h"

HealthUpController* HealthUpController::createHealthUpController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<HealthUpController>(actor, models,
                                                               &HealthUpModel::createHealthUpModel);
}

/*
 * Builds the Energy Up controller through the shared factory, which gets the model's create
 * function for the fresh case.
 */
#include "svn/effects/EnergyUpController.h"

#include "svn/effects/PassiveControllerFactory.h"

EnergyUpController* EnergyUpController::createEnergyUpController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<EnergyUpController>(actor, models,
                                                               &EnergyUpModel::createEnergyUpModel);
}

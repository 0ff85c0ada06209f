/*
 * Hands the model's own factory to the shared restore-or-create helper, so both ways of building
 * live there.
 */
#include "svn/effects/FireStepController.h"

#include "svn/effects/PassiveControllerFactory.h"

FireStepController* FireStepController::createFireStepController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<FireStepController>(actor, models,
                                                               &FireStepModel::createFireStepModel);
}

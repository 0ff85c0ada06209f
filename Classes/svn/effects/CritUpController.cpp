/*
 * Supplies the shared passive-controller template with the controller type and model factory for
 * Critical Up.
 */
#include "svn/effects/CritUpController.h"

#include "svn/effects/PassiveControllerFactory.h"

CritUpController* CritUpController::createCritUpController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<CritUpController>(actor, models, &CritUpModel::createCritUpModel);
}

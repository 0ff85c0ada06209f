/*
 * Gives the shared passive-controller template this controller type and the factory for its model;
 * the template does the restoring or creating.
 */
#include "svn/effects/CleavingAttackController.h"

#include "svn/effects/PassiveControllerFactory.h"

CleavingAttackController* CleavingAttackController::createCleavingAttackController(Actor* actor,
                                                                                   engine::Array* models) {
    return createRestoredOrFreshController<CleavingAttackController>(
        actor, models, &CleavingAttackModel::createCleavingAttackModel);
}

/*
 * Leaves the choice between restoring saved models and starting fresh to the shared factory,
 * handing it this skill's model builder for the fresh case.
 */
#include "svn/effects/PowerChewController.h"

#include "svn/effects/PassiveControllerFactory.h"

PowerChewController* PowerChewController::createPowerChewController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<PowerChewController>(actor, models,
                                                                &PowerChewModel::createPowerChewModel);
}

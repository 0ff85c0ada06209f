/*
 * Builds the controller through the shared passive factory, handing it createShieldMasteryModel as
 * the maker of the fresh model.
 */
#include "svn/effects/ShieldMasteryController.h"

#include "svn/effects/PassiveControllerFactory.h"

ShieldMasteryController* ShieldMasteryController::createShieldMasteryController(Actor* actor,
                                                                                engine::Array* models) {
    return createRestoredOrFreshController<ShieldMasteryController>(
        actor, models, &ShieldMasteryModel::createShieldMasteryModel);
}

/*
 * Passes the actor, the models and the model's factory function to a shared template, which makes
 * the choice between restoring and starting fresh.
 */
#include "svn/effects/WandMasteryController.h"

#include "svn/effects/PassiveControllerFactory.h"

WandMasteryController* WandMasteryController::createWandMasteryController(Actor* actor,
                                                                          engine::Array* models) {
    return createRestoredOrFreshController<WandMasteryController>(actor, models,
                                                                  &WandMasteryModel::createWandMasteryModel);
}

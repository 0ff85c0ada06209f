/*
 * Builds the Heavy Armaments controller through the shared passive factory, passing the model's
 * maker uncalled so that a restore creates no extra model.
 */
#include "svn/effects/HeavyArmamentsController.h"

#include "svn/effects/PassiveControllerFactory.h"

HeavyArmamentsController* HeavyArmamentsController::createHeavyArmamentsController(Actor* actor,
                                                                                   engine::Array* models) {
    return createRestoredOrFreshController<HeavyArmamentsController>(
        actor, models, &HeavyArmamentsModel::createHeavyArmamentsModel);
}

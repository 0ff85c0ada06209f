/*
 * Builds the Fairy Blessing controller through the shared factory; its base is StatBuffController
 * because the model is itself a stat buff.
 */
#include "svn/effects/FairyBlessingController.h"

#include "svn/effects/PassiveControllerFactory.h"

FairyBlessingController* FairyBlessingController::createFairyBlessingController(Actor* actor,
                                                                                engine::Array* models) {
    return createRestoredOrFreshController<FairyBlessingController>(
        actor, models, &FairyBlessingModel::createFairyBlessingModel);
}

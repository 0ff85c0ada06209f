/*
 * Builds the Marksman controller through the shared passive factory; the model's maker is passed
 * uncalled and runs only when there is no actor.
 */
#include "svn/effects/MarksmanshipController.h"

#include "svn/effects/PassiveControllerFactory.h"

MarksmanshipController* MarksmanshipController::createMarksmanshipController(Actor* actor,
                                                                             engine::Array* models) {
    return createRestoredOrFreshController<MarksmanshipController>(
        actor, models, &MarksmanshipModel::createMarksmanshipModel);
}

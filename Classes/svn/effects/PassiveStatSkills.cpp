/*
 * Ties the name of each passive skill that just raises stats to the function that builds its
 * controller. Nothing is built at this point: function pointers are handed to
 * `registerPassiveSkillController`, and the gains themselves live in each skill's own model.
 */
#include "svn/effects/PassiveStatSkills.h"

#include "svn/effects/CleavingAttackController.h"
#include "svn/effects/CritUpController.h"
#include "svn/effects/EnergyUpController.h"
#include "svn/effects/FairyBlessingController.h"
#include "svn/effects/HealthUpController.h"
#include "svn/effects/HeavyArmamentsController.h"
#include "svn/effects/MarksmanshipController.h"
#include "svn/effects/PassiveSkillCreator.h"
#include "svn/effects/PowerChewController.h"

// The strings are lookup keys and must match exactly the name a skill is asked for by. They need
// not follow the class names: "Critical Up" leads to CritUpController and "Marksman" to
// MarksmanshipController.
void registerPassiveStatSkills() {
    registerPassiveSkillController("Heavy Armaments",
                                   &HeavyArmamentsController::createHeavyArmamentsController);
    registerPassiveSkillController("Health Up", &HealthUpController::createHealthUpController);
    registerPassiveSkillController("Energy Up", &EnergyUpController::createEnergyUpController);
    registerPassiveSkillController("Fairy Blessing", &FairyBlessingController::createFairyBlessingController);
    registerPassiveSkillController("Critical Up", &CritUpController::createCritUpController);
    registerPassiveSkillController("Marksman", &MarksmanshipController::createMarksmanshipController);
    registerPassiveSkillController("Power Chew", &PowerChewController::createPowerChewController);
    registerPassiveSkillController("Cleaving Attack",
                                   &CleavingAttackController::createCleavingAttackController);
}

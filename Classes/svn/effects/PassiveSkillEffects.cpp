/*
 * Links passive skill names to builders of their models. Each builder calls a controller factory
 * with no actor, which selects the fresh branch, and returns that controller's last model.
 */
#include "svn/effects/PassiveSkillEffects.h"

#include "svn/effects/AdrenalineController.h"
#include "svn/effects/AuraSiphonController.h"
#include "svn/effects/BloodBaskController.h"
#include "svn/effects/EquipmentSwapController.h"
#include "svn/effects/FaithController.h"
#include "svn/effects/PassiveSkillCreator.h"
#include "svn/effects/QuickStepController.h"
#include "svn/effects/WeaponFocusController.h"

void registerPassiveSkillEffects() {
    // The factory is passed as a pointer, so registering a skill creates no controller yet.
    registerPassiveSkillController("Faith", &FaithController::createFaithController);
    registerPassiveSkillController("Weapon Focus", &WeaponFocusController::createWeaponFocusController);
    registerPassiveSkillController("Aura Siphon", &AuraSiphonController::createAuraSiphonController);
    registerPassiveSkillController("Quick Step", &QuickStepController::createQuickStepController);
    registerPassiveSkillController("Blood Bask", &BloodBaskController::createBloodBaskController);
    registerPassiveSkillController("Adrenaline", &AdrenalineController::createAdrenalineController);
    // This factory takes a third argument, the item name, so it does not fit the helper's
    // two-argument signature and needs its own lambda.
    registerPassiveSkillCreator("Super Punch", []() {
        return lastModelOfFreshController(
            EquipmentSwapController::createEquipmentSwapController(nullptr, nullptr, "Dino Super-Fist"));
    });
}

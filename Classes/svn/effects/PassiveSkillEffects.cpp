#include "svn/effects/PassiveSkillEffects.h"

#include "svn/core/SkillLookups.h"
#include "svn/effects/AdrenalineController.h"
#include "svn/effects/AuraSiphonController.h"
#include "svn/effects/BloodBaskController.h"
#include "svn/effects/EquipmentSwapController.h"
#include "svn/effects/FaithController.h"
#include "svn/effects/QuickStepController.h"
#include "svn/effects/WeaponFocusController.h"

namespace {

// The last model of a fresh controller; the controller itself is let go with the pool.
engine::Ref* lastModelOf(BuffController* controller) {
    engine::Array* models = controller->getBuffModels();
    return models->count() > 0 ? models->lastObject() : nullptr;
}

template <typename Controller>
void registerCreator(const char* name, Controller* (*create)(Actor*, engine::Array*)) {
    registerPassiveSkillCreator(name, [create]() { return lastModelOf(create(nullptr, nullptr)); });
}

}  // namespace

void registerPassiveSkillEffects() {
    registerCreator("Faith", &FaithController::createFaithController);
    registerCreator("Weapon Focus", &WeaponFocusController::createWeaponFocusController);
    registerCreator("Aura Siphon", &AuraSiphonController::createAuraSiphonController);
    registerCreator("Quick Step", &QuickStepController::createQuickStepController);
    registerCreator("Blood Bask", &BloodBaskController::createBloodBaskController);
    registerCreator("Adrenaline", &AdrenalineController::createAdrenalineController);
    registerPassiveSkillCreator("Super Punch", []() {
        return lastModelOf(
            EquipmentSwapController::createEquipmentSwapController(nullptr, nullptr, "Dino Super-Fist"));
    });
}

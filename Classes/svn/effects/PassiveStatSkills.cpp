#include "svn/effects/PassiveStatSkills.h"

#include "svn/core/SkillLookups.h"
#include "svn/effects/CleavingAttackController.h"
#include "svn/effects/CritUpController.h"
#include "svn/effects/EnergyUpController.h"
#include "svn/effects/FairyBlessingController.h"
#include "svn/effects/HealthUpController.h"
#include "svn/effects/HeavyArmamentsController.h"
#include "svn/effects/MarksmanshipController.h"
#include "svn/effects/PowerChewController.h"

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

void registerPassiveStatSkills() {
    registerCreator("Heavy Armaments", &HeavyArmamentsController::createHeavyArmamentsController);
    registerCreator("Health Up", &HealthUpController::createHealthUpController);
    registerCreator("Energy Up", &EnergyUpController::createEnergyUpController);
    registerCreator("Fairy Blessing", &FairyBlessingController::createFairyBlessingController);
    registerCreator("Critical Up", &CritUpController::createCritUpController);
    registerCreator("Marksman", &MarksmanshipController::createMarksmanshipController);
    registerCreator("Power Chew", &PowerChewController::createPowerChewController);
    registerCreator("Cleaving Attack", &CleavingAttackController::createCleavingAttackController);
}

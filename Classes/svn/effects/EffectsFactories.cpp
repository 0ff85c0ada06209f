/*
 * Fills the shared registry with rows that pair an effect's name with a function building its
 * controller from an actor and its models. Nothing is built while the rows are added; a controller
 * comes into being when the registry calls a row's function. One public function adds the rows,
 * handing part of the work to a helper that writes into the same registry. It has to run before
 * the first name is looked up, because until then these effects have no rows.
 */
#include "svn/effects/EffectsFactories.h"

#include "svn/effects/AdrenalineController.h"
#include "svn/effects/AuraSiphonController.h"
#include "svn/effects/BloodBaskController.h"
#include "svn/effects/CleavingAttackController.h"
#include "svn/effects/CritUpController.h"
#include "svn/effects/DarkPopeController.h"
#include "svn/effects/DinoFormController.h"
#include "svn/effects/EnergyUpController.h"
#include "svn/effects/EquipmentSwapController.h"
#include "svn/effects/FairyBlessingController.h"
#include "svn/effects/FaithController.h"
#include "svn/effects/FireStepController.h"
#include "svn/effects/GenieController.h"
#include "svn/effects/HealthUpController.h"
#include "svn/effects/HeavyArmamentsController.h"
#include "svn/effects/HungerController.h"
#include "svn/effects/LifeSpanController.h"
#include "svn/effects/MarksmanshipController.h"
#include "svn/effects/MartyrinController.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/PolymorphController.h"
#include "svn/effects/PowerChewController.h"
#include "svn/effects/ProjectileReflectorController.h"
#include "svn/effects/QuickStepController.h"
#include "svn/effects/RegenBuffController.h"
#include "svn/effects/RocketGuideController.h"
#include "svn/effects/SatanController.h"
#include "svn/effects/ScaleArmorController.h"
#include "svn/effects/ShieldMasteryController.h"
#include "svn/effects/SlowBuffController.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatLeechController.h"
#include "svn/effects/WandMasteryController.h"
#include "svn/effects/WeaponFocusController.h"
#include "svn/loop/BuffNameRegistry.h"

namespace {
// Declared ahead because the public function calls it before its definition below. Both stand in
// unnamed namespaces of the same source file, so they are one function, invisible to other files.
void registerPassiveSkillRows(BuffNameRegistry& registry);
}  // namespace

// A new effect that must come back from a save needs its header above and a row here or in the
// helper. The lambdas capture nothing, so they can be kept and called long after this function has
// returned. Their written return type gives all rows one signature, although each builds a
// controller of its own class.
void registerEffectsFactories() {
    BuffNameRegistry& registry = BuffNameRegistry::getInstance();
    // Takes the models before the actor, the reverse of the lambda's own order. "Slow", "regen",
    // "monsterDeath" and "ProjectileReflector" do the same, while the other rows pass the actor
    // first. The two pointer types do not convert into each other, so a swapped pair fails to
    // compile.
    registry.registerFactory("stat-", [](Actor* actor, engine::Array* models) -> BuffController* {
        return StatBuffController::createStatBuffController(models, actor);
    });
    registry.registerFactory(
        "PeriodicHealthChange", [](Actor* actor, engine::Array* models) -> BuffController* {
            return PeriodicHealthChangeController::createPeriodicHealthChangeController(actor, models);
        });
    registry.registerFactory("Stat Leech", [](Actor* actor, engine::Array* models) -> BuffController* {
        return StatLeechController::createStatLeechController(actor, models);
    });
    registry.registerFactory("Slow", [](Actor* actor, engine::Array* models) -> BuffController* {
        return SlowBuffController::createSlowBuffController(models, actor);
    });
    // Case and spacing are part of a key: this one and "monsterDeath" begin with a small letter,
    // while most others are written as titles.
    registry.registerFactory("regen", [](Actor* actor, engine::Array* models) -> BuffController* {
        return RegenBuffController::createRegenBuffController(models, actor);
    });
    registry.registerFactory("monsterDeath", [](Actor* actor, engine::Array* models) -> BuffController* {
        return MonsterDeathController::createMonsterDeathController(models, actor);
    });
    registry.registerFactory("Heavy Armaments", [](Actor* actor, engine::Array* models) -> BuffController* {
        return HeavyArmamentsController::createHeavyArmamentsController(actor, models);
    });
    registry.registerFactory("Shield Mastery", [](Actor* actor, engine::Array* models) -> BuffController* {
        return ShieldMasteryController::createShieldMasteryController(actor, models);
    });
    registry.registerFactory("Health Up", [](Actor* actor, engine::Array* models) -> BuffController* {
        return HealthUpController::createHealthUpController(actor, models);
    });
    registry.registerFactory("Energy Up", [](Actor* actor, engine::Array* models) -> BuffController* {
        return EnergyUpController::createEnergyUpController(actor, models);
    });
    registry.registerFactory("Life Span", [](Actor* actor, engine::Array* models) -> BuffController* {
        return LifeSpanController::createLifeSpanController(actor, models);
    });
    registry.registerFactory("Wand Mastery", [](Actor* actor, engine::Array* models) -> BuffController* {
        return WandMasteryController::createWandMasteryController(actor, models);
    });
    registry.registerFactory("Fairy Blessing", [](Actor* actor, engine::Array* models) -> BuffController* {
        return FairyBlessingController::createFairyBlessingController(actor, models);
    });
    // The key is the effect's name, not the class's: here "Critical Up" stands for
    // CritUpController, and below "Marksman" for MarksmanshipController. Renaming a class leaves
    // saves alone, but changing a key cuts off the effects saved under the old name.
    registry.registerFactory("Critical Up", [](Actor* actor, engine::Array* models) -> BuffController* {
        return CritUpController::createCritUpController(actor, models);
    });
    registry.registerFactory("Marksman", [](Actor* actor, engine::Array* models) -> BuffController* {
        return MarksmanshipController::createMarksmanshipController(actor, models);
    });
    registry.registerFactory("Power Chew", [](Actor* actor, engine::Array* models) -> BuffController* {
        return PowerChewController::createPowerChewController(actor, models);
    });
    registry.registerFactory("Cleaving Attack", [](Actor* actor, engine::Array* models) -> BuffController* {
        return CleavingAttackController::createCleavingAttackController(actor, models);
    });
    registry.registerFactory("Hunger", [](Actor* actor, engine::Array* models) -> BuffController* {
        return HungerController::createHungerController(actor, models);
    });
    // Uses the reference already held, so these rows join the same registry, after "Hunger" and
    // before "GenieBuff".
    registerPassiveSkillRows(registry);
    registry.registerFactory("GenieBuff", [](Actor* actor, engine::Array* models) -> BuffController* {
        return GenieController::createGenieController(actor, models);
    });
    // Written as one word, exactly as the model names itself; the Pope's monster name, "Dark
    // Pope", has a space and is a different string.
    registry.registerFactory("DarkPope", [](Actor* actor, engine::Array* models) -> BuffController* {
        return DarkPopeController::createDarkPopeController(actor, models);
    });
    registry.registerFactory("Satan", [](Actor* actor, engine::Array* models) -> BuffController* {
        return SatanController::createSatanController(actor, models);
    });
}

namespace {

// The passive skills in combat, Faith, the guards, the changes of look, the fire trail and the rocket. Super
// Punch's row matches any name holding "EquipSwap"; its restored models keep the items they saved.
void registerPassiveSkillRows(BuffNameRegistry& registry) {
    registry.registerFactory("Faith", [](Actor* actor, engine::Array* models) -> BuffController* {
        return FaithController::createFaithController(actor, models);
    });
    registry.registerFactory("Weapon Focus", [](Actor* actor, engine::Array* models) -> BuffController* {
        return WeaponFocusController::createWeaponFocusController(actor, models);
    });
    registry.registerFactory("Aura Siphon", [](Actor* actor, engine::Array* models) -> BuffController* {
        return AuraSiphonController::createAuraSiphonController(actor, models);
    });
    registry.registerFactory("Quick Step", [](Actor* actor, engine::Array* models) -> BuffController* {
        return QuickStepController::createQuickStepController(actor, models);
    });
    registry.registerFactory("Blood Bask", [](Actor* actor, engine::Array* models) -> BuffController* {
        return BloodBaskController::createBloodBaskController(actor, models);
    });
    registry.registerFactory("Adrenaline", [](Actor* actor, engine::Array* models) -> BuffController* {
        return AdrenalineController::createAdrenalineController(actor, models);
    });
    // The models come first here too, unlike in the rows around it.
    registry.registerFactory(
        "ProjectileReflector", [](Actor* actor, engine::Array* models) -> BuffController* {
            return ProjectileReflectorController::createProjectileReflectorController(models, actor);
        });
    registry.registerFactory("Martyrin", [](Actor* actor, engine::Array* models) -> BuffController* {
        return MartyrinController::createMartyrinController(actor, models);
    });
    registry.registerFactory("Scale Armor", [](Actor* actor, engine::Array* models) -> BuffController* {
        return ScaleArmorController::createScaleArmorController(actor, models);
    });
    // This overload takes the actor and its models. The Dino Form starts its change of look
    // through another one, which takes a number of turns and three looks.
    registry.registerFactory("Polymorph", [](Actor* actor, engine::Array* models) -> BuffController* {
        return PolymorphController::createPolymorphController(actor, models);
    });
    // The key must stay equal to the name that DinoFormModel gives itself when created. The
    // controller is restored from the models passed in, and it posts a new bite when its graphics
    // are set up, so the bite itself need not be saved.
    registry.registerFactory("Dino Form", [](Actor* actor, engine::Array* models) -> BuffController* {
        return DinoFormController::createDinoFormController(actor, models);
    });
    registry.registerFactory("RocketGuide", [](Actor* actor, engine::Array* models) -> BuffController* {
        return RocketGuideController::createRocketGuideController(actor, models);
    });
    registry.registerFactory("Fire Step", [](Actor* actor, engine::Array* models) -> BuffController* {
        return FireStepController::createFireStepController(actor, models);
    });
    // A row's function receives just an actor and models, so the third argument this factory needs
    // is supplied here as a constant. It is the one row that passes more than those two.
    registry.registerFactory("EquipSwap", [](Actor* actor, engine::Array* models) -> BuffController* {
        return EquipmentSwapController::createEquipmentSwapController(actor, models, "");
    });
}

}  // namespace

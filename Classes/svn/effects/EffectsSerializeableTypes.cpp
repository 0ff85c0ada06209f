/*
 * Teaches the object factory which class stands behind each type number of the effects' saved
 * models and tiles. One function goes through a fixed list and hands class, number and class name
 * to a small template, which asks the factory first and registers a number only while it is still
 * free. Nothing is kept here, since the factory holds the whole result. The calls must have run
 * before the factory is asked for one of these numbers; their order has no effect while the
 * numbers differ.
 */
#include "svn/effects/EffectsSerializeableTypes.h"

#include "svn/core/ObjectFactory.h"
#include "svn/effects/AdrenalineModel.h"
#include "svn/effects/AuraSiphonModel.h"
#include "svn/effects/BloodBaskModel.h"
#include "svn/effects/CleavingAttackModel.h"
#include "svn/effects/CritUpModel.h"
#include "svn/effects/DarkPopeModel.h"
#include "svn/effects/DarkPopeShieldTileAgent.h"
#include "svn/effects/DarkPopeShieldTileListenerModel.h"
#include "svn/effects/DinoFormModel.h"
#include "svn/effects/EnergyUpModel.h"
#include "svn/effects/EquipmentSwapModel.h"
#include "svn/effects/FairyBlessingModel.h"
#include "svn/effects/FaithModel.h"
#include "svn/effects/FireStepModel.h"
#include "svn/effects/GenieModel.h"
#include "svn/effects/GenieSpawnerTileAgent.h"
#include "svn/effects/HealthUpModel.h"
#include "svn/effects/HeavyArmamentsModel.h"
#include "svn/effects/HungerModel.h"
#include "svn/effects/LifeSpanModel.h"
#include "svn/effects/MarksmanshipModel.h"
#include "svn/effects/MartyrinModel.h"
#include "svn/effects/MonsterDeathModel.h"
#include "svn/effects/PeriodicHealthChangeModel.h"
#include "svn/effects/PolymorphModel.h"
#include "svn/effects/PowerChewModel.h"
#include "svn/effects/ProjectileReflectorModel.h"
#include "svn/effects/QuickStepModel.h"
#include "svn/effects/RegenBuffModel.h"
#include "svn/effects/RocketGuideModel.h"
#include "svn/effects/SatanModel.h"
#include "svn/effects/ScaleArmorModel.h"
#include "svn/effects/ShieldMasteryModel.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/effects/StatLeechModel.h"
#include "svn/effects/WandMasteryModel.h"
#include "svn/effects/WeaponFocusModel.h"

namespace {

// `T` appears in no parameter, so a call has to name the class itself, and nothing here checks
// that class, number and string belong together. The number must equal what the class returns from
// `getSerializeableType`: EnergyUpModel returns 12 and is registered under 12. If the two drifted
// apart, a saved model would be looked up under a number that means another class or none.
template <typename T>
void registerModel(int type, const char* className) {
    ObjectFactory& factory = ObjectFactory::getInstance();
    // The first class to take a number keeps it. A new model given 12 by mistake and listed after
    // EnergyUpModel would be dropped here without a word, and 12 would go on meaning
    // EnergyUpModel.
    if (!factory.isRegistered(type)) {
        factory.registerEngineType<T>(type, className);
    }
}

}  // namespace

void registerEffectsSerializeableTypes() {
    registerModel<CleavingAttackModel>(5, "CleavingAttackModel");
    registerModel<CritUpModel>(6, "CritUpModel");
    registerModel<EnergyUpModel>(12, "EnergyUpModel");
    // FairyBlessingModel derives from StatBuffModel, which has 53 below, but needs a number of its
    // own: saved under 53 it would come back as a plain stat buff, without its own texts and level
    // handling.
    registerModel<FairyBlessingModel>(14, "FairyBlessingModel");
    registerModel<HealthUpModel>(22, "HealthUpModel");
    registerModel<HeavyArmamentsModel>(23, "HeavyArmamentsModel");
    registerModel<HungerModel>(25, "HungerModel");
    registerModel<LifeSpanModel>(27, "LifeSpanModel");
    registerModel<MarksmanshipModel>(28, "MarksmanshipModel");
    registerModel<MonsterDeathModel>(35, "MonsterDeathModel");
    registerModel<PeriodicHealthChangeModel>(39, "PeriodicHealthChangeModel");
    registerModel<PowerChewModel>(42, "PowerChewModel");
    registerModel<RegenBuffModel>(45, "RegenBuffModel");
    registerModel<ShieldMasteryModel>(49, "ShieldMasteryModel");
    registerModel<SlowBuffModel>(51, "SlowBuffModel");
    registerModel<StatBuffModel>(53, "StatBuffModel");
    registerModel<StatLeechModel>(54, "StatLeechModel");
    registerModel<WandMasteryModel>(61, "WandMasteryModel");
    // The passive skills in combat and Faith.
    registerModel<AdrenalineModel>(1, "AdrenalineModel");
    registerModel<AuraSiphonModel>(3, "AuraSiphonModel");
    registerModel<BloodBaskModel>(4, "BloodBaskModel");
    registerModel<EquipmentSwapModel>(13, "EquipmentSwapModel");
    registerModel<FaithModel>(15, "FaithModel");
    registerModel<QuickStepModel>(44, "QuickStepModel");
    registerModel<WeaponFocusModel>(62, "WeaponFocusModel");
    // The guards and the transformations.
    registerModel<DinoFormModel>(11, "DinoFormModel");
    registerModel<MartyrinModel>(31, "MartyrinModel");
    registerModel<PolymorphModel>(41, "PolymorphModel");
    registerModel<ProjectileReflectorModel>(43, "ProjectileReflectorModel");
    registerModel<RocketGuideModel>(46, "RocketGuideModel");
    registerModel<ScaleArmorModel>(48, "ScaleArmorModel");
    // The monsters' own models and the boss arenas' tiles.
    registerModel<DarkPopeModel>(DarkPopeModel::kSerializeableType, "DarkPopeModel");
    // The entries of this group take their number from a constant of the class instead of a
    // literal, so a change of the constant reaches this list by itself.
    registerModel<DarkPopeShieldTileAgent>(DarkPopeShieldTileAgent::kSerializeableType,
                                           "DarkPopeShieldTileAgent");
    registerModel<DarkPopeShieldTileListenerModel>(DarkPopeShieldTileListenerModel::kSerializeableType,
                                                   "DarkPopeShieldTileListenerModel");
    registerModel<FireStepModel>(FireStepModel::kSerializeableType, "FireStepModel");
    registerModel<GenieModel>(GenieModel::kSerializeableType, "GenieModel");
    registerModel<GenieSpawnerTileAgent>(GenieSpawnerTileAgent::kSerializeableType, "GenieSpawnerTileAgent");
    registerModel<SatanModel>(SatanModel::kSerializeableType, "SatanModel");
}

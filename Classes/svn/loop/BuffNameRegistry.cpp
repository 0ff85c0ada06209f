/*
 * Finds the controller factory for a buff name and runs it. A constant table holds the names and
 * class names, and the single registry instance holds an array of factories, joined to the table
 * by row index. Registration looks for a row's exact text while restoring applies the row's match
 * rule, so a row must be registered before a name that matches it can be restored.
 */
#include "svn/loop/BuffNameRegistry.h"

#include "engine/base/Log.h"

namespace {

using Row = BuffNameRegistry::Row;

// The table must hold exactly kRowCount rows: with fewer, the rest would be zero-filled, and their
// null names cannot be compared with a string. Order matters where a name fits two rows:
// "stat-EquipSwap" would take the first. "Stat Leech" does not contain "stat-", so it reaches its
// own row.
const std::array<Row, BuffNameRegistry::kRowCount> kRows = {{
    {"stat-", true, "StatBuffController"},
    {"regen", false, "RegenBuffController"},
    {"aggro", false, "AggroController"},
    {"monsterDeath", false, "MonsterDeathController"},
    {"ProjectileReflector", false, "ProjectileReflectorController"},
    {"Martyrin", false, "MartyrinController"},
    {"Faith", false, "FaithController"},
    {"Weapon Focus", false, "WeaponFocusController"},
    {"Heavy Armaments", false, "HeavyArmamentsController"},
    {"Shield Mastery", false, "ShieldMasteryController"},
    {"Health Up", false, "HealthUpController"},
    {"Energy Up", false, "EnergyUpController"},
    {"PeriodicHealthChange", false, "PeriodicHealthChangeController"},
    {"Life Span", false, "LifeSpanController"},
    {"FamiliarBehaviour", false, "FamiliarBehaviourController"},
    {"Wand Mastery", false, "WandMasteryController"},
    {"Fairy Blessing", false, "FairyBlessingController"},
    {"Aura Siphon", false, "AuraSiphonController"},
    {"Quick Step", false, "QuickStepController"},
    {"Blood Bask", false, "BloodBaskController"},
    {"Critical Up", false, "CritUpController"},
    {"Marksman", false, "MarksmanshipController"},
    {"Scale Armor", false, "ScaleArmorController"},
    {"Power Chew", false, "PowerChewController"},
    {"Cleaving Attack", false, "CleavingAttackController"},
    {"Adrenaline", false, "AdrenalineController"},
    {"EquipSwap", true, "EquipmentSwapController"},
    {"Polymorph", false, "PolymorphController"},
    {"Dino Form", false, "DinoFormController"},
    {"RocketGuide", false, "RocketGuideController"},
    {"GenieBuff", false, "GenieController"},
    {"Stat Leech", false, "StatLeechController"},
    {"DarkPope", false, "DarkPopeController"},
    {"Fire Step", false, "FireStepController"},
    {"Satan", false, "SatanController"},
    {"Hunger", false, "HungerController"},
    {"Tutorial", false, "TutorialBuffController"},
    {"Slow", false, "SlowBuffController"},
}};

bool rowMatches(const Row& row, const std::string& buffName) {
    return row.matchesContained ? buffName.find(row.name) != std::string::npos : buffName == row.name;
}

}  // namespace

BuffNameRegistry& BuffNameRegistry::getInstance() {
    static BuffNameRegistry registry;
    return registry;
}

const std::array<Row, BuffNameRegistry::kRowCount>& BuffNameRegistry::rows() {
    return kRows;
}

std::size_t BuffNameRegistry::rowIndexForName(const std::string& buffName) {
    for (std::size_t index = 0; index < kRows.size(); ++index) {
        if (rowMatches(kRows[index], buffName)) {
            return index;
        }
    }
    return kRowCount;
}

// Contained matching does not apply here: "stat-x" finds no row, though rowIndexForName gives 0
// for it.
std::size_t BuffNameRegistry::rowIndexForRowName(const std::string& rowName) {
    for (std::size_t index = 0; index < kRows.size(); ++index) {
        if (rowName == kRows[index].name) {
            return index;
        }
    }
    return kRowCount;
}

bool BuffNameRegistry::registerFactory(const std::string& rowName, RestoreFactory factory) {
    const std::size_t index = rowIndexForRowName(rowName);
    if (index == kRowCount || factory == nullptr) {
        VTL_ASSERT(false);
        return false;
    }
    // Registering a row again replaces its earlier factory without notice.
    factories_[index] = factory;
    return true;
}

bool BuffNameRegistry::isFilled(const std::string& rowName) const {
    const std::size_t index = rowIndexForRowName(rowName);
    // kRowCount is one past the last factory, so the index has to be tested before the array is
    // read.
    return index != kRowCount && factories_[index] != nullptr;
}

BuffController* BuffNameRegistry::restore(const std::string& buffName, Actor* actor,
                                          engine::Array* models) const {
    const std::size_t index = rowIndexForName(buffName);
    if (index == kRowCount) {
        engine::log("No buff controller for the buff name \"%s\"", buffName.c_str());
        return nullptr;
    }
    if (factories_[index] == nullptr) {
        engine::log("The buff name \"%s\" has no %s in this build", buffName.c_str(),
                    kRows[index].controllerClass);
        return nullptr;
    }
    // The factory's result is passed on unchecked, so a null from it reaches the caller without a
    // log line.
    return factories_[index](actor, models);
}

/*
 * Turns a model's name into a new turn action. A fixed table lists the known names, and an array
 * of factories of the same length runs beside it, so one row index serves both. Registration puts
 * a factory into a slot; build looks up the name and calls what the slot holds. A slot has to be
 * filled before the first build that needs it.
 */
#include "svn/loop/TurnActionNameRegistry.h"

#include "engine/base/Log.h"
#include "svn/loop/TurnActionModel.h"

namespace {

using Row = TurnActionNameRegistry::Row;

// The number of rows must equal kRowCount: too many do not compile, and too few would leave null
// names for the lookup to compare. The name picks the slot, not the class: "Smoke Bomb" and
// "RangedAttack" share a class, yet each needs its own registration.
const std::array<Row, TurnActionNameRegistry::kRowCount> kRows = {{
    {"Attack", "Attack"},
    {"RangedAttack", "RangedAttack"},
    {"Holy Fires", "HolyFires"},
    {"Martyrin'", "Martyrin"},
    {"Whack of Glory", "WhackOfGlory"},
    {"Healing", "Healing"},
    {"Searing Blade", "SearingBlade"},
    {"Purify", "Purify"},
    {"Teleport", "Teleport"},
    {"Confuse", "Confuse"},
    {"Crystal Ball", "SummonFamiliar"},
    {"Crystal Ball Bash", "CrystalBallBash"},
    {"Swap Places", "SwapPlaces"},
    {"Magic Crystals", "MagicCrystals"},
    {"Amafyst", "Amafyst"},
    {"Skelly Vengeance", "SkellyVengeance"},
    {"Leap Attack", "LeapAttack"},
    {"Smoke Bomb", "RangedAttack"},
    {"Pick-Pocket", "PickPocket"},
    {"Scales", "ScaleArmor"},
    {"Charge", "Charge"},
    {"Throw", "ThrowMonster"},
    {"Dino Form", "DinoForm"},
    {"Use Item", "UseItem"},
    {"Bite", "Bite"},
    {"Teleswap", "Teleswap"},
    {"RocketLauncher", "RocketLaunch"},
    {"Morph Ball", "MorphBall"},
    {"Ninja Port", "NinjaPort"},
    {"SpawnMonster", "SummonMonster"},
    {"Pope Lightning", "DarkPopeLightning"},
    {"Head Laser", "HeadLaser"},
    {"Unholy Fires", "UnholyFires"},
    {"Satan Swipe", "SatanSwipe"},
}};

}  // namespace

TurnActionNameRegistry& TurnActionNameRegistry::getInstance() {
    static TurnActionNameRegistry registry;
    return registry;
}

const std::array<Row, TurnActionNameRegistry::kRowCount>& TurnActionNameRegistry::rows() {
    return kRows;
}

// The result for no match is one past the last valid index, so test for it before indexing:
// "Attack" gives 0, "attack" gives 34.
std::size_t TurnActionNameRegistry::rowIndexForName(const std::string& modelName) {
    for (std::size_t index = 0; index < kRows.size(); ++index) {
        if (modelName == kRows[index].name) {
            return index;
        }
    }
    return kRowCount;
}

bool TurnActionNameRegistry::registerFactory(const std::string& rowName, Factory factory) {
    const std::size_t index = rowIndexForName(rowName);
    if (index == kRowCount || factory == nullptr) {
        VTL_ASSERT(false);
        return false;
    }
    // Registering a name again replaces its earlier factory.
    factories_[index] = factory;
    return true;
}

bool TurnActionNameRegistry::isFilled(const std::string& rowName) const {
    const std::size_t index = rowIndexForName(rowName);
    return index != kRowCount && factories_[index] != nullptr;
}

TurnAction* TurnActionNameRegistry::build(Actor* actor, TurnActionModel* model) const {
    if (model == nullptr) {
        VTL_ASSERT(false);
        return nullptr;
    }
    const std::size_t index = rowIndexForName(model->getName());
    if (index == kRowCount) {
        engine::log("No turn action for the model name \"%s\"", model->getName().c_str());
        return nullptr;
    }
    // Logged apart from an unknown name, so the log shows which action class has not registered.
    if (factories_[index] == nullptr) {
        engine::log("The model name \"%s\" has no %s in this build", model->getName().c_str(),
                    kRows[index].actionClass);
        return nullptr;
    }
    return factories_[index](actor, model);
}

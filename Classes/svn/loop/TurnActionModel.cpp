/*
 * Turns skill and ability names into the models that actions run from. One constant table serves
 * players and another monsters: a lookup finds the row, newModelForRow picks the plain or the
 * summoning class, and buildModelForRow copies in the costs and flags. Smoke Bomb and Bite have
 * makers of their own, tried before the player table. The remaining methods look after a model's
 * own state: its level, its parameters, its once-per-level use and the keys it is saved under.
 */
#include "svn/loop/TurnActionModel.h"

#include <cstring>

#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"

namespace {

// One row of the built-in skill and ability tables. `alias` is a second accepted spelling; the model
// always takes the row's `name`.
struct ModelRow {
    const char* name;
    const char* alias = nullptr;
    // The number of step-finished messages the action owes the turn engine, unless the action
    // writes its own count into the model when it starts.
    int numResponses = 0;
    // Read by TurnAction::offersTarget: 1 is a cell that can be entered or is occupied, 2 one that
    // can be entered, 3 an enemy, 4 an ally. 0 offers no cell.
    int targetingType = 0;
    int phaseType = TurnActionPhaseAction;
    int energyCost = 0;
    bool onlyAffectingSelf = false;
    bool oneUsePerLevel = false;
    bool takesTurnForPlayer = true;
    bool requiresLineOfSight = true;
    int bellyCost = 0;
    int secondaryTargetingType = 0;
    bool summons = false;
    // Read only when summons is set. Null leaves the model's list of monsters empty, as for
    // SpawnMonster.
    const char* summonType = nullptr;
};

constexpr int kPreMove = TurnActionPhasePreMove;
constexpr int kAction = TurnActionPhaseAction;

// Designated initialisers have to follow the order of the fields in ModelRow, and a field left out
// takes its default there. Skelly Vengeance therefore costs no energy, needs a line of sight and
// takes the player's turn.
const ModelRow kPlayerSkills[] = {
    {.name = "Holy Fires", .alias = "HolyFires", .numResponses = 5, .phaseType = kAction, .energyCost = 8},
    {.name = "Martyrin'",
     .numResponses = 1,
     .phaseType = kAction,
     .energyCost = 10,
     .onlyAffectingSelf = true},
    {.name = "Whack of Glory", .numResponses = 2, .targetingType = 3, .phaseType = kPreMove, .energyCost = 8},
    {.name = "Healing",
     .numResponses = 1,
     .phaseType = kAction,
     .energyCost = 12,
     .onlyAffectingSelf = true,
     .oneUsePerLevel = true},
    {.name = "Searing Blade", .numResponses = 20, .targetingType = 3, .phaseType = kAction, .energyCost = 10},
    {.name = "Purify", .numResponses = 1, .phaseType = kAction, .energyCost = 12, .onlyAffectingSelf = true},
    {.name = "Teleport",
     .numResponses = 1,
     .targetingType = 1,
     .phaseType = kPreMove,
     .energyCost = 6,
     .onlyAffectingSelf = true,
     .takesTurnForPlayer = false},
    {.name = "Confuse", .numResponses = 1, .targetingType = 3, .phaseType = kAction, .energyCost = 10},
    {.name = "Crystal Ball",
     .numResponses = 1,
     .targetingType = 2,
     .phaseType = kPreMove,
     .energyCost = 10,
     .onlyAffectingSelf = true,
     .summons = true,
     .summonType = "Crystal Ball"},
    {.name = "Magic Crystals", .numResponses = 5, .targetingType = 1, .phaseType = kAction, .energyCost = 18},
    {.name = "Amafyst", .numResponses = 1, .targetingType = 3, .phaseType = kAction, .energyCost = 10},
    {.name = "Skelly Vengeance", .numResponses = 1, .targetingType = 3, .phaseType = kAction},
    {.name = "Leap Attack",
     .numResponses = 1,
     .targetingType = 3,
     .phaseType = kAction,
     .energyCost = 5,
     .takesTurnForPlayer = false},
    {.name = "Pick-Pocket", .targetingType = 3, .phaseType = kAction},
    {.name = "Scales", .phaseType = kAction, .energyCost = 8, .bellyCost = 8},
    {.name = "Charge", .targetingType = 1, .phaseType = kPreMove, .energyCost = 8},
    {.name = "Throw",
     .numResponses = 1,
     .targetingType = 3,
     .phaseType = kPreMove,
     .energyCost = 4,
     .secondaryTargetingType = 3},
    {.name = "Dino Form", .phaseType = kAction, .energyCost = 8, .bellyCost = 8},
    {.name = "Unholy Fires", .alias = "UnholyFires", .numResponses = 1, .phaseType = kAction},
};

// Unholy Fires has a row in both tables, but only the player's row has an alias, so "UnholyFires"
// finds nothing here.
const ModelRow kMonsterAbilities[] = {
    {.name = "Crystal Ball Bash", .numResponses = 2, .targetingType = 3, .phaseType = kAction},
    {.name = "Teleswap", .targetingType = 3, .phaseType = kPreMove},
    {.name = "RocketLauncher", .targetingType = 3, .phaseType = kAction},
    {.name = "Morph Ball", .phaseType = kAction, .onlyAffectingSelf = true},
    {.name = "Ninja Port", .targetingType = 1, .phaseType = kPreMove, .energyCost = 6},
    {.name = "SpawnMonster", .numResponses = 1, .targetingType = 2, .phaseType = kPreMove, .summons = true},
    {.name = "Pope Lightning", .numResponses = 1, .targetingType = 3, .phaseType = kAction, .energyCost = 1},
    {.name = "Head Laser",
     .numResponses = 1,
     .targetingType = 3,
     .phaseType = kAction,
     .energyCost = 5,
     .requiresLineOfSight = false},
    {.name = "Unholy Fires", .numResponses = 1, .phaseType = kAction},
    {.name = "Satan Swipe", .numResponses = 3, .phaseType = kAction},
};

// The comparison is exact, including case and spaces, which is why a spelling without the space
// needs an alias.
bool rowMatches(const ModelRow& row, const char* name) {
    return std::strcmp(row.name, name) == 0 || (row.alias != nullptr && std::strcmp(row.alias, name) == 0);
}

// The array's size is deduced, so a row can be added without updating a count. The first match
// wins, which means a second row with the same name would not be reached. A null name is turned
// away before it gets to strcmp.
template <std::size_t N>
const ModelRow* findRow(const ModelRow (&rows)[N], const char* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const ModelRow& row : rows) {
        if (rowMatches(row, name)) {
            return &row;
        }
    }
    return nullptr;
}

// Sets the name, response count, targeting type and phase; the other fields are left to
// buildModelForRow. A summoning row needs the subclass because only that has a list of monsters:
// Crystal Ball gets one entry in it.
TurnActionModel* newModelForRow(const ModelRow& row) {
    if (!row.summons) {
        return makeTurnActionModel(row.name, row.numResponses, row.targetingType, row.phaseType, 0);
    }
    SummonTurnActionModel* model = SummonTurnActionModel::create(row.name);
    model->numResponses = row.numResponses;
    model->targetingType = row.targetingType;
    model->phaseType = static_cast<TurnActionPhaseType>(row.phaseType);
    if (row.summonType != nullptr) {
        model->summonTypes.emplace_back(row.summonType);
    }
    return model;
}

TurnActionModel* buildModelForRow(const ModelRow& row) {
    TurnActionModel* model = newModelForRow(row);
    // The row has the last word on these fields, whatever the maker or the class defaults put
    // there. Healing ends up costing 12 energy, affecting only its user and limited to one use per
    // level.
    model->energyCost = row.energyCost;
    model->onlyAffectingSelf = row.onlyAffectingSelf;
    model->oneUsePerLevel = row.oneUsePerLevel;
    model->takesTurnForPlayer = row.takesTurnForPlayer;
    model->targetingRequiresLineOfSight = row.requiresLineOfSight;
    model->bellyCost = row.bellyCost;
    model->secondaryTargetingType = row.secondaryTargetingType;
    return model;
}

bool isNamed(const char* name, const char* expected) {
    return name != nullptr && std::strcmp(name, expected) == 0;
}

}  // namespace

TurnActionModel::TurnActionModel() : name_("Turn Action") {}

TurnActionModel::TurnActionModel(std::string name) : name_(std::move(name)) {}

void TurnActionModel::setLevel(int newLevel) {
    // A negative level is ignored and the old one stays.
    if (newLevel >= 0) {
        level = newLevel;
    }
}

void TurnActionModel::addParam(const char* param) {
    // A null parameter still takes up a place, as an empty string, so those added after it keep
    // their positions.
    params.emplace_back(param != nullptr ? param : "");
}

void TurnActionModel::useForThisLevel(int levelNum) {
    if (!oneUsePerLevel) {
        return;
    }
    // The flag and the level number belong together: getUsedThisLevel trusts the flag only while
    // the level matches.
    usedThisLevel = true;
    lastLevelUsed = levelNum;
}

bool TurnActionModel::getUsedThisLevel(int levelNum) {
    if (!oneUsePerLevel) {
        return false;
    }
    // The flag is cleared by the first query for another level. After a use on level 3, asking
    // about 3 gives true and asking about 4 gives false; asking about 3 again then gives false
    // too, because the flag is already cleared.
    if (levelNum != lastLevelUsed) {
        usedThisLevel = false;
    }
    return usedThisLevel;
}

TurnActionModel* TurnActionModel::buildPlayerSkillTaM(const char* name) {
    if (isNamed(name, "Smoke Bomb")) {
        return buildSmokeBombTurnActionModel();
    }
    // A bite is a plain melee attack, so its model is named "Attack".
    if (isNamed(name, "Bite")) {
        return makeBiteTurnActionModel();
    }
    const ModelRow* row = findRow(kPlayerSkills, name);
    // An unknown or null name gives the pass model, so a player's skill always gets some model
    // from the table lookup.
    return row != nullptr ? buildModelForRow(*row) : makePassTurnActionModel();
}

TurnActionModel* TurnActionModel::buildMonsterAbilityTaM(const char* name) {
    const ModelRow* row = findRow(kMonsterAbilities, name);
    // Unlike the player's version this has no fallback: an unknown or null name gives null, and
    // the caller has to check.
    return row != nullptr ? buildModelForRow(*row) : nullptr;
}

TurnActionModel* TurnActionModel::buildSmokeBombTurnActionModel() {
    TurnActionModel* model =
        makeRangedAttackTurnActionModel("attack", "4", "Smoke Bomb", false, "", "Smoke Bomb", "3x3", false);
    // These lines must follow the maker, since they replace what it put in the model. Targeting
    // type 1 lets the bomb be aimed at empty floor as well as at an actor.
    model->setName("Smoke Bomb");
    model->targetingType = 1;
    model->numResponses = 0;
    model->energyCost = 8;
    return model;
}

// Subclasses call this before adding their own keys, as SummonTurnActionModel does. A new field
// that should survive saving needs a line here, and the strings, not the member names, identify
// the values in a record.
void TurnActionModel::describe(RecordArchive& archive) {
    archive.field("name", name_);
    archive.field("targetingType", targetingType);
    archive.field("secondaryTargetingType", secondaryTargetingType);
    archive.field("numResponses", numResponses);
    // A phase outside PreMove to Pass falls back to Action.
    archive.field("phaseType", phaseType,
                  within(TurnActionPhasePreMove, TurnActionPhasePass, TurnActionPhaseAction));
    archive.field("takesTurnForPlayer", takesTurnForPlayer);
    archive.field("level", level);
    archive.field("params", params);
    archive.field("energyCost", energyCost);
    archive.field("healthCost", healthCost);
    archive.field("bellyCost", bellyCost);
    archive.field("usedThisLevel", usedThisLevel);
    archive.field("lastLevelUsed", lastLevelUsed);
    archive.field("oneUsePerLevel", oneUsePerLevel);
    archive.field("targetingRequiresLineOfSight", targetingRequiresLineOfSight);
    archive.field("onlyAffectingSelf", onlyAffectingSelf);
}

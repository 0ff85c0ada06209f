/*
 * Checks the two tables that turn a name into a buff controller or a turn action: their rows and
 * order, how a name finds its row, what a filled row builds and what an unknown name gives. The
 * expected tables are written out by hand and compared index by index with the registries' own, so
 * a changed row has to be changed in both places. Lookup tests use positions in those tables, with
 * kRowCount as the answer for no match. The registries are shared instances, so the tests only
 * attempt registrations that must be refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/data/Array.h"
#include "support/TurnTestSupport.h"
#include "svn/actions/Attack.h"
#include "svn/effects/PeriodicHealthChangeController.h"
#include "svn/effects/PeriodicHealthChangeModel.h"
#include "svn/effects/SlowBuffController.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/effects/StatLeechController.h"
#include "svn/effects/StatLeechModel.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/TurnActionNameRegistry.h"

using namespace turn_test;

namespace {

// Holds the parts of a registry row that the comparison needs. With contained set, a name matches
// when it holds the row's name anywhere; otherwise the two have to be equal.
struct BuffRow {
    std::string name;
    bool contained;
    std::string controllerClass;
};

// Order matters here because the first matching row wins. Counting from zero, "stat-" is 0,
// "EquipSwap" is 26 and "Slow" is 37, and the lookup test repeats these numbers, so inserting or
// moving a row shifts them. Only "stat-" and "EquipSwap" match by containment.
const std::vector<BuffRow> kBuffRows = {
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
};

// The class name is no key to a row: "Crystal Ball" leads to SummonFamiliar, and both
// "RangedAttack" and "Smoke Bomb" lead to RangedAttack. Lookups go by the first string of the
// pair.
const std::vector<std::pair<std::string, std::string>> kActionRows = {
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
};

class NameRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { VTLMessageRouter::sharedMessageController()->clear(); }
    // The router is cleared before the pool is drained, so registrations left by a test are gone
    // by the time its autoreleased objects are let go.
    void TearDown() override {
        VTLMessageRouter::sharedMessageController()->clear();
        engine::AutoreleasePool::getInstance().drain();
    }

    // restore() takes a list of models, so a single model has to be wrapped even where a buff
    // needs just one.
    static engine::Array* modelsOf(BuffModel* model) {
        engine::Array* models = engine::Array::create();
        models->addObject(model);
        return models;
    }
    // The result is null when no row builds the name. Callers put it through dynamic_cast, which
    // gives null for a null pointer and for the wrong class, so one check covers both failures.
    static BuffController* restore(const std::string& name, BuffModel* model, Actor* actor) {
        return BuffNameRegistry::getInstance().restore(name, actor, modelsOf(model));
    }
};

TEST_F(NameRegistryTest, TheBuffNameRowsAreTheGamesInTheirOrder) {
    const auto& rows = BuffNameRegistry::rows();
    // A size mismatch has to stop the test here. The loop runs to the registry's length and would
    // read past the end of kBuffRows if the registry had more rows.
    ASSERT_EQ(kBuffRows.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(kBuffRows[index].name, rows[index].name) << index;
        EXPECT_EQ(kBuffRows[index].contained, rows[index].matchesContained) << index;
        EXPECT_EQ(kBuffRows[index].controllerClass, rows[index].controllerClass) << index;
    }
}

// An added or missing row stops at the size check, while two swapped rows show up as failures at
// both of their indexes.
TEST_F(NameRegistryTest, TheActionNameRowsAreTheGamesInTheirOrder) {
    const auto& rows = TurnActionNameRegistry::rows();
    ASSERT_EQ(kActionRows.size(), rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        EXPECT_EQ(kActionRows[index].first, rows[index].name) << index;
        EXPECT_EQ(kActionRows[index].second, rows[index].actionClass) << index;
    }
}

TEST_F(NameRegistryTest, BuffNamesMatchInRowOrderByContainmentOrWhole) {
    // "EquipSwapLong Sword" finds row 26 because it only has to contain "EquipSwap", while
    // "Slowly" misses row 37 because that row needs the whole name. Case counts both ways: "slow"
    // isn't "Slow", and "Stat-armor" doesn't contain "stat-". The empty name matches no row.
    const std::vector<std::tuple<std::string, std::size_t>> cases = {
        {"stat-armor", 0},
        {"EquipSwap", 26},
        {"EquipSwapLong Sword", 26},
        // The first match wins: "stat-" comes before "EquipSwap".
        {"EquipSwapstat-armor", 0},
        {"Slow", 37},
        {"slow", BuffNameRegistry::kRowCount},
        {"Slowly", BuffNameRegistry::kRowCount},
        {"Stat-armor", BuffNameRegistry::kRowCount},
        {"", BuffNameRegistry::kRowCount},
    };
    for (const auto& [name, row] : cases) {
        EXPECT_EQ(row, BuffNameRegistry::rowIndexForName(name)) << name;
    }
}

TEST_F(NameRegistryTest, ActionNamesMatchWholeAndCaseSensitively) {
    EXPECT_EQ(0u, TurnActionNameRegistry::rowIndexForName("Attack"));
    // "Satan Swipe" is the last of the 34 rows, so its index is 33.
    EXPECT_EQ(33u, TurnActionNameRegistry::rowIndexForName("Satan Swipe"));
    // The misses are near ones: another case, a trailing space, the beginning of "Bite", and
    // "Martyrin" without the apostrophe that its action row has. That last name does exist as a
    // buff row, but the two tables are looked up separately.
    for (const char* name : {"attack", "Attack ", "Bit", "Martyrin"}) {
        EXPECT_EQ(TurnActionNameRegistry::kRowCount, TurnActionNameRegistry::rowIndexForName(name)) << name;
    }
}

// "stat-armor" is no row's own name and gets to StatBuffController by containing "stat-"; the
// other three match whole. Each name comes with the model type that belongs to its controller.
TEST_F(NameRegistryTest, AFilledBuffRowRestoresItsClass) {
    Actor* actor = TestActor::create();
    EXPECT_NE(nullptr, dynamic_cast<StatBuffController*>(restore(
                           "stat-armor",
                           StatBuffModel::createStatBuffModel("armor", 1, 2, StackTypeStack, 1, ""), actor)));
    EXPECT_NE(nullptr, dynamic_cast<SlowBuffController*>(restore(
                           "Slow", SlowBuffModel::createSlowBuffModel(0.5f, 3, StackTypeReplace), actor)));
    EXPECT_NE(nullptr, dynamic_cast<PeriodicHealthChangeController*>(
                           restore("PeriodicHealthChange",
                                   PeriodicHealthChangeModel::createPeriodicHealthChangeModel(
                                       HealthChangePoison, 2, -1, 3, StackTypeStack),
                                   actor)));
    EXPECT_NE(nullptr, dynamic_cast<StatLeechController*>(restore(
                           "Stat Leech", StatLeechModel::createStatLeechModel("health", 10, false), actor)));
}

TEST_F(NameRegistryTest, AFilledActionRowBuildsItsClass) {
    // build() is given no name of its own and goes by the one in the model, so the model made here
    // has to carry the name "Attack".
    TurnAction* built =
        TurnActionNameRegistry::getInstance().build(TestActor::create(), makeAttackTurnActionModel("0"));
    EXPECT_NE(nullptr, dynamic_cast<Attack*>(built));
    EXPECT_TRUE(TurnActionNameRegistry::getInstance().isFilled("Attack"));
}

// A row whose class is not in this build yet; empty once every row is filled.
std::string unfilledActionRow() {
    // Stops at the first row without a factory, so the caller tries one such row and not all of
    // them.
    for (const TurnActionNameRegistry::Row& row : TurnActionNameRegistry::rows()) {
        if (!TurnActionNameRegistry::getInstance().isFilled(row.name)) {
            return row.name;
        }
    }
    return "";
}

TEST_F(NameRegistryTest, AnUnfilledRowAnswersNoneLikeAnUnknownNameWithOneLogLine) {
    BuffModel* model = StatBuffModel::createStatBuffModel("armor", 1, 2, StackTypeStack, 1, "");
    Actor* actor = TestActor::create();
    for (const char* name : {"Not a buff"}) {
        engine::LogCapture log;
        EXPECT_EQ(nullptr, restore(name, model, actor)) << name;
        EXPECT_EQ(1u, log.lines().size()) << name;
    }
    const std::string unfilled = unfilledActionRow();
    TurnActionModel* model2 = makeTurnActionModel("attack", 3, 0, 1, 0);
    // "attack" differs from the row "Attack" only in case and so counts as unknown. Once all rows
    // are filled the other name is empty and skipped, which leaves just the unknown one to test.
    for (const std::string& name : {unfilled, std::string("attack")}) {
        if (name.empty()) {
            continue;
        }
        // One model serves both names, because renaming it is enough to lead build() to another
        // row.
        model2->setName(name);
        // A new capture for each name keeps the counts apart; a shared one would hold two lines by
        // the second name.
        engine::LogCapture log;
        EXPECT_EQ(nullptr, TurnActionNameRegistry::getInstance().build(actor, model2)) << name;
        EXPECT_EQ(1u, log.lines().size()) << name;
    }
}

TEST_F(NameRegistryTest, OnlyARowCanBeRegistered) {
    // The factory's null result never matters, since the registrations below are refused and
    // nothing calls it.
    auto factory = [](Actor*, engine::Array*) -> BuffController* { return nullptr; };
    // "stat-armor" is the telling case. restore() accepts it through the "stat-" row, but a
    // factory can only be registered under the row's own name. isFilled() is just as strict and
    // answers false although that row has a factory.
    for (const char* name : {"stat-armor", "slow", "Not a buff", ""}) {
        engine::LogCapture log;
        EXPECT_FALSE(BuffNameRegistry::getInstance().registerFactory(name, factory)) << name;
        EXPECT_TRUE(log.contains("line:")) << name;
        EXPECT_FALSE(BuffNameRegistry::getInstance().isFilled(name)) << name;
    }
    auto action = [](Actor*, TurnActionModel*) -> TurnAction* { return nullptr; };
    engine::LogCapture log;
    EXPECT_FALSE(TurnActionNameRegistry::getInstance().registerFactory("attack", action));
    EXPECT_TRUE(log.contains("line:"));
}

}  // namespace

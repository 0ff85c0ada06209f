/*
 * Pins the field values that turn action models carry, whether they come from the small maker
 * functions, the player skill table or the monster ability table. The table tests hold the
 * expected values as Shape rows and let expectShape compare them with freshly built models; fields
 * outside Shape are checked directly. Built models belong to the autorelease pool, which the
 * fixture drains after a test, so their raw pointers must not outlive the test that asked for
 * them. Further tests cover how energy text is read and how use per level is remembered.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/WeakRef.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"

namespace {

using Params = std::vector<std::string>;

// The fields that the makers and builders set, for comparing a model with a table row.
struct Shape {
    // Rows fill these fields by position, so their order matters: {"Pass", 0, 0, 3, 0, true} means
    // no responses, targeting type 0, phase 3, energy 0 and the self flag set. A row without the
    // last value expects that flag to be false.
    std::string name;
    int numResponses;
    int targetingType;
    int phaseType;
    int energyCost;
    bool onlyAffectingSelf = false;
};

// A null model ends this helper, not the test that called it, so a table loop goes on to its next
// row. The row name is streamed because a bare number would not tell which row failed.
void expectShape(const TurnActionModel* model, const Shape& shape) {
    ASSERT_NE(model, nullptr) << shape.name;
    EXPECT_EQ(model->getName(), shape.name);
    EXPECT_EQ(model->getNumResponses(), shape.numResponses) << shape.name;
    EXPECT_EQ(model->getTargetingType(), shape.targetingType) << shape.name;
    EXPECT_EQ(model->phaseType, shape.phaseType) << shape.name;
    EXPECT_EQ(model->energyCost, shape.energyCost) << shape.name;
    EXPECT_EQ(model->onlyAffectingSelf, shape.onlyAffectingSelf) << shape.name;
    EXPECT_EQ(model->level, 0) << shape.name;
}

class TurnActionModelTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

TEST_F(TurnActionModelTest, DefaultsOfANewModel) {
    TurnActionModel unnamed;
    EXPECT_EQ(unnamed.getName(), "Turn Action");
    EXPECT_EQ(unnamed.targetingType, 0);
    EXPECT_EQ(unnamed.secondaryTargetingType, 0);
    EXPECT_TRUE(unnamed.targetingRequiresLineOfSight);
    EXPECT_EQ(unnamed.phaseType, TurnActionPhaseAction);
    EXPECT_TRUE(unnamed.takesTurnForPlayer);
    EXPECT_TRUE(unnamed.params.empty());
    EXPECT_FALSE(unnamed.oneUsePerLevel);
    EXPECT_EQ(unnamed.bellyCost + unnamed.healthCost + unnamed.energyCost + unnamed.lastLevelUsed, 0);
    SummonTurnActionModel summon;
    EXPECT_EQ(summon.getName(), "Turn Action");
    EXPECT_EQ(summon.spawnTargetStyle, SpawnerPlacementTypeCustom);
    EXPECT_TRUE(summon.summonTypes.empty());
}

TEST_F(TurnActionModelTest, MakersBuildTheStandardModels) {
    expectShape(makeTurnActionModel("Attack", 1, 3, 1, 0), {"Attack", 1, 3, 1, 0});
    expectShape(makePassTurnActionModel(), {"Pass", 0, 0, 3, 0, true});
    expectShape(makeMoveTurnActionModel(), {"Move", 0, 0, 2, 0, true});
    expectShape(makeAttackTurnActionModel("12"), {"Attack", 1, 3, 1, 12});
    // A bite is named Attack as well. Its row differs from that of an attack costing 0 only in the
    // self flag.
    expectShape(makeBiteTurnActionModel(), {"Attack", 1, 3, 1, 0, true});
    expectShape(makeSwapPlacesTurnActionModel(), {"Swap Places", 1, 4, 0, 0, true});
    expectShape(makeUseItemTurnActionModel(), {"Use Item", 0, 0, 1, 0});
    expectShape(makeRangedAttackTurnActionModel("bow", "5", "P", true, "Arrow", "", "", false),
                {"RangedAttack", 1, 3, 1, 5});
    // The last argument is the level and not the energy cost. expectShape insists on level 0, so
    // this model is checked on its own.
    EXPECT_EQ(makeTurnActionModel("Charge", 0, 1, 0, 3)->level, 3);
}

TEST_F(TurnActionModelTest, RangedMakerWritesItsSevenParameters) {
    // Eight arguments give seven entries: the energy text "5" goes to the energy cost instead, the
    // two booleans become "1" and "0", and empty strings keep their place so that later entries do
    // not shift.
    EXPECT_EQ(makeRangedAttackTurnActionModel("bow", "5", "P", true, "Arrow", "", "", false)->params,
              (Params{"bow", "P", "1", "Arrow", "", "", "0"}));
    EXPECT_EQ(makeRangedAttackTurnActionModel("", "0", "", false, "", "", "", true)->params,
              (Params{"", "", "0", "", "", "", "1"}));
}

TEST_F(TurnActionModelTest, EnergyTextIsReadLikeAtoiButClamped) {
    // Reading skips leading white space, takes a sign and stops at the first character that is no
    // digit, so "3a" gives 3 and "x" gives 0. Text beyond the range of int ends at the nearer
    // limit, and a null pointer counts as 0.
    const struct {
        const char* text;
        int energy;
    } cases[] = {{" 7", 7},
                 {"3a", 3},
                 {"-2", -2},
                 {"x", 0},
                 {"", 0},
                 {"\t+4", 4},
                 {"99999999999", INT_MAX},
                 {"-99999999999", INT_MIN},
                 {nullptr, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(makeAttackTurnActionModel(c.text)->energyCost, c.energy) << (c.text ? c.text : "(null)");
    }
}

TEST_F(TurnActionModelTest, EveryMakerCallGivesANewAutoreleasedModel) {
    TurnActionModel* first = makePassTurnActionModel();
    TurnActionModel* second = makePassTurnActionModel();
    EXPECT_NE(first, second);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance().contains(first));
    // The one reference is the pool's, so a caller that needs the model beyond the next drain has
    // to take its own.
    EXPECT_EQ(first->getReferenceCount(), 1u);

    engine::WeakRef<TurnActionModel> unkept(makeMoveTurnActionModel());
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(unkept.get(), nullptr);
}

TEST_F(TurnActionModelTest, PlayerSkillTable) {
    const Shape rows[] = {
        {"Holy Fires", 5, 0, 1, 8},
        {"Martyrin'", 1, 0, 1, 10, true},
        {"Whack of Glory", 2, 3, 0, 8},
        {"Healing", 1, 0, 1, 12, true},
        {"Searing Blade", 20, 3, 1, 10},
        {"Purify", 1, 0, 1, 12, true},
        {"Teleport", 1, 1, 0, 6, true},
        {"Confuse", 1, 3, 1, 10},
        {"Crystal Ball", 1, 2, 0, 10, true},
        {"Magic Crystals", 5, 1, 1, 18},
        {"Amafyst", 1, 3, 1, 10},
        {"Skelly Vengeance", 1, 3, 1, 0},
        {"Leap Attack", 1, 3, 1, 5},
        {"Smoke Bomb", 0, 1, 1, 8},
        {"Pick-Pocket", 0, 3, 1, 0},
        {"Scales", 0, 0, 1, 8},
        {"Charge", 0, 1, 0, 8},
        {"Throw", 1, 3, 0, 4},
        {"Dino Form", 0, 0, 1, 8},
        {"Unholy Fires", 1, 0, 1, 0},
    };
    for (const Shape& row : rows) {
        // The row's name is both the key to look up and the name expected back, so a skill whose
        // model is named differently cannot stand in this table.
        expectShape(TurnActionModel::buildPlayerSkillTaM(row.name.c_str()), row);
    }
}

TEST_F(TurnActionModelTest, PlayerSkillRowsWithFurtherFields) {
    TurnActionModel* healing = TurnActionModel::buildPlayerSkillTaM("Healing");
    EXPECT_TRUE(healing->oneUsePerLevel);
    EXPECT_FALSE(TurnActionModel::buildPlayerSkillTaM("Teleport")->takesTurnForPlayer);
    EXPECT_FALSE(TurnActionModel::buildPlayerSkillTaM("Leap Attack")->takesTurnForPlayer);
    // These two charge belly as well as energy: 8 here and 8 in the table's energy column.
    EXPECT_EQ(TurnActionModel::buildPlayerSkillTaM("Scales")->bellyCost, 8);
    EXPECT_EQ(TurnActionModel::buildPlayerSkillTaM("Dino Form")->bellyCost, 8);
    EXPECT_EQ(TurnActionModel::buildPlayerSkillTaM("Throw")->secondaryTargetingType, 3);

    auto* crystalBall =
        dynamic_cast<SummonTurnActionModel*>(TurnActionModel::buildPlayerSkillTaM("Crystal Ball"));
    ASSERT_NE(crystalBall, nullptr);
    EXPECT_EQ(crystalBall->summonTypes, (Params{"Crystal Ball"}));
    EXPECT_EQ(crystalBall->spawnTargetStyle, SpawnerPlacementTypeCustom);

    TurnActionModel* smokeBomb = TurnActionModel::buildSmokeBombTurnActionModel();
    EXPECT_EQ(smokeBomb->params, (Params{"attack", "Smoke Bomb", "0", "", "Smoke Bomb", "3x3", "0"}));
}

TEST_F(TurnActionModelTest, PlayerSkillNamesOutsideTheTable) {
    // Kept out of the table because the key Bite gives a model named Attack.
    expectShape(TurnActionModel::buildPlayerSkillTaM("Bite"), {"Attack", 1, 3, 1, 0, true});
    // The wheel has a slot for it, but no action is built from it.
    expectShape(TurnActionModel::buildPlayerSkillTaM("Magic Hymnal"), {"Pass", 0, 0, 3, 0, true});
    // An unknown name, a null pointer included, yields a pass model instead of null. Matching
    // heeds case, which is why "healing" ends up here too.
    expectShape(TurnActionModel::buildPlayerSkillTaM("Fireball"), {"Pass", 0, 0, 3, 0, true});
    expectShape(TurnActionModel::buildPlayerSkillTaM("healing"), {"Pass", 0, 0, 3, 0, true});
    expectShape(TurnActionModel::buildPlayerSkillTaM(nullptr), {"Pass", 0, 0, 3, 0, true});
    // The unspaced spellings build the actions that the action table knows by the spaced names.
    expectShape(TurnActionModel::buildPlayerSkillTaM("HolyFires"), {"Holy Fires", 5, 0, 1, 8});
    expectShape(TurnActionModel::buildPlayerSkillTaM("UnholyFires"), {"Unholy Fires", 1, 0, 1, 0});
}

TEST_F(TurnActionModelTest, MonsterAbilityTable) {
    const Shape rows[] = {
        {"Crystal Ball Bash", 2, 3, 1, 0}, {"Teleswap", 0, 3, 0, 0},   {"RocketLauncher", 0, 3, 1, 0},
        {"Morph Ball", 0, 0, 1, 0, true},  {"Ninja Port", 0, 1, 0, 6}, {"SpawnMonster", 1, 2, 0, 0},
        {"Pope Lightning", 1, 3, 1, 1},    {"Head Laser", 1, 3, 1, 5}, {"Unholy Fires", 1, 0, 1, 0},
        {"Satan Swipe", 3, 0, 1, 0},
    };
    for (const Shape& row : rows) {
        expectShape(TurnActionModel::buildMonsterAbilityTaM(row.name.c_str()), row);
    }
    EXPECT_FALSE(TurnActionModel::buildMonsterAbilityTaM("Head Laser")->targetingRequiresLineOfSight);
    EXPECT_TRUE(TurnActionModel::buildMonsterAbilityTaM("Pope Lightning")->targetingRequiresLineOfSight);
    auto* spawner =
        dynamic_cast<SummonTurnActionModel*>(TurnActionModel::buildMonsterAbilityTaM("SpawnMonster"));
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->summonTypes.empty());
    EXPECT_EQ(spawner->spawnTargetStyle, SpawnerPlacementTypeCustom);

    // Here an unknown name gives null, where the player builder falls back to a pass, so callers
    // must test the result. The cast gives the last element the same type as the others, which the
    // braced list needs for its type to be deduced.
    for (const char* unknown :
         {"Fireball", "UnholyFires", "Holy Fires", "", static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(TurnActionModel::buildMonsterAbilityTaM(unknown), nullptr)
            << (unknown ? unknown : "(null)");
    }
}

TEST_F(TurnActionModelTest, OncePerLevelBookkeeping) {
    TurnActionModel* healing = TurnActionModel::buildPlayerSkillTaM("Healing");
    EXPECT_FALSE(healing->getUsedThisLevel(2));
    healing->useForThisLevel(2);
    EXPECT_TRUE(healing->getUsedThisLevel(2));
    // Asking about another level is no plain read: it clears the stored use, so afterwards even
    // level 2 counts as unused. The order of these calls therefore matters.
    EXPECT_FALSE(healing->getUsedThisLevel(3));
    EXPECT_FALSE(healing->usedThisLevel);
    EXPECT_FALSE(healing->getUsedThisLevel(2));

    TurnActionModel* purify = TurnActionModel::buildPlayerSkillTaM("Purify");
    // For Purify a use leaves no mark, so asking about the same level at once still gives false.
    purify->useForThisLevel(2);
    EXPECT_FALSE(purify->usedThisLevel);
    EXPECT_FALSE(purify->getUsedThisLevel(2));
}

TEST_F(TurnActionModelTest, SetLevelIgnoresNegativeValues) {
    TurnActionModel* model = makeAttackTurnActionModel("0");
    model->setLevel(2);
    // A negative level is dropped and the old one stays, while 0 is a real value and is stored.
    model->setLevel(-1);
    EXPECT_EQ(model->level, 2);
    model->setLevel(0);
    EXPECT_EQ(model->level, 0);
    model->addParam("Connect Poison 3 2 stack");
    // A null text is stored as an empty string rather than skipped, and the text above stays one
    // entry despite its spaces.
    model->addParam(nullptr);
    EXPECT_EQ(model->params, (Params{"Connect Poison 3 2 stack", ""}));
}

}  // namespace

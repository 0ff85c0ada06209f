/*
 * Checks the name and parameter list of the turn action models that a SuperItem makes for melee,
 * ranged and thrown attacks. itemOfKind restores an item from a small record, a test adds triggers
 * to it where needed, and the model's params are then compared by position. Which values appear
 * depends on the item's name, its kind and its buff triggers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/items/SuperItem.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/loop/TurnActionModel.h"

namespace {

// Items for the models are restored from a record, which sets name and kind without any definition.
SuperItem* itemOfKind(const std::string& name, _equipmentType type) {
    // The kind is stored as the text of its number. Each item gets both an ammo and a thrown
    // effect, so a test can see which of them a model uses: Arrow goes into ranged params,
    // Explosion into thrown ones.
    engine::Dictionary* record = engine::Dictionary::create();
    record->setObject(engine::String::create(name), "name");
    record->setObject(engine::String::create(std::to_string(type)), "equipmentType");
    record->setObject(engine::String::create("Arrow"), "weaponAmmo");
    record->setObject(engine::String::create("Explosion"), "thrownEffectName");
    auto* item = new SuperItem();
    item->autorelease();
    item->initWithArchive(record);
    return item;
}

class SuperItemModelsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items"); }
    // Items are autoreleased, so a test can use them without owning them until this drain.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }
};

// Capital letters count: Long Bow contains Bow and gets the bow prefix, but Longbow doesn't and
// falls to attack. Wand may stand anywhere in the name.
TEST_F(SuperItemModelsTest, RangedModelNamesAreMatchedWithCase) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* projectile;
    };
    for (const Case& c :
         {Case{"Wand", "attack", "Wand-Blast"}, Case{"Long Bow", "bow", ""}, Case{"Bow of Fire", "bow", ""},
          Case{"Longbow", "attack", ""}, Case{"Burning Wand of Ice", "attack", "Wand-Blast"}}) {
        TurnActionModel* model = itemOfKind(c.name, EquipmentTypeWeapon)->makeRangedAttackModel();
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_EQ(model->getName(), "RangedAttack");
        EXPECT_EQ(model->params,
                  (std::vector<std::string>{c.prefix, c.projectile, "1", "Arrow", "", "", "1"}))
            << c.name;
    }
    EXPECT_EQ(itemOfKind("Ring", EquipmentTypeRing)->makeRangedAttackModel(), nullptr);
    EXPECT_EQ(itemOfKind("Health Potion", EquipmentTypeNone)->makeRangedAttackModel(), nullptr);
}

TEST_F(SuperItemModelsTest, TriggersFollowTheAttackCriticalOnesFirst) {
    SuperItem* sword = itemOfKind("Sword", EquipmentTypeWeapon);
    // The arguments are name, trigger, duration, stack type and chance. In the model's text the
    // chance moves forward and added arguments precede the duration, so Poison reads 25 for
    // chance, then 3 for its argument and 6 for its duration.
    TriggeredBuff* poison = TriggeredBuff::create("Poison", BuffTriggerConnect, 6, StackTypeStack, 25);
    poison->addArg("3");
    sword->getAttackConnectBuffTriggers()->addObject(poison);
    sword->getAttackConnectBuffTriggers()->addObject(
        TriggeredBuff::create("Burn", BuffTriggerConnect, 2, StackTypeExtend, 5));
    sword->getCritSuccessBuffTriggers()->addObject(
        TriggeredBuff::create("Slow", BuffTriggerCrit, 3, StackTypeReplace, 10));

    const std::vector<std::string> triggers{"Crit|10|Slow|3|replace", "Connect|25|Poison|3|6|stack",
                                            "Connect|5|Burn|2|extend"};
    TurnActionModel* melee = sword->makeMeleeWeaponTurnActionModel();
    EXPECT_EQ(melee->getName(), "Attack");
    EXPECT_EQ(melee->energyCost, 0);
    EXPECT_EQ(melee->params, triggers);

    std::vector<std::string> ranged{"attack", "", "1", "Arrow", "", "", "1"};
    ranged.insert(ranged.end(), triggers.begin(), triggers.end());
    EXPECT_EQ(sword->makeRangedAttackModel()->params, ranged);

    // A throw carries no triggers.
    EXPECT_EQ(sword->makeThrownRangedAttackModel()->params,
              (std::vector<std::string>{"attack", "", "0", "", "Explosion", "", "0"}));
}

TEST_F(SuperItemModelsTest, ThrowsOfKnivesAndDaggersUseMarksmanship) {
    struct Case {
        const char* name;
        const char* marksman;
    };
    for (const Case& c : {Case{"Throwing Knife", "1"}, Case{"Dagger of Ice", "1"}, Case{"Rock", "0"},
                          Case{"throwing knife", "0"}}) {
        // These items have no equipment type, which rules out a ranged attack model but not a
        // thrown one.
        TurnActionModel* model = itemOfKind(c.name, EquipmentTypeNone)->makeThrownRangedAttackModel();
        ASSERT_EQ(model->params.size(), 7u);
        EXPECT_EQ(model->params[6], c.marksman) << c.name;
        EXPECT_EQ(model->params[2], "0");
    }
}

}  // namespace

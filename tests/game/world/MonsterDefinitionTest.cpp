/*
 * Builds monsters from property-list definitions and checks what each key of a definition turned
 * into: numbers, flags, sprite names, attack models, traits, buffs, ammunition and loot. Most
 * tests ask Monster::createMonsterWithName for a fixture such as Rat, Tiny or Ogre and compare
 * getters with literals, so the fixture numbers and the assertions have to change together. Odd
 * input goes as text straight to MonsterDefinitionReader or Monster::stringForBuff. A definition
 * is kept in a shared dictionary after its first read, which the removed-file test relies on.
 * Values rolled during creation are checked by reseeding srand48 before each creation and
 * collecting the results in a set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "engine/data/PropertyList.h"
#include "svn/effects/RegenBuffModel.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatLeechModel.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/world/MonsterDefinitionReader.h"

namespace {

// Adds to the common monster fixture a way to build from inline text, for definitions that have no
// fixture file.
class MonsterDefinitionTest : public MonsterTest {
protected:
    // A definition read from property-list text, built into a fresh monster.
    static Monster* monsterFromText(const std::string& body) {
        // readData takes a whole document, so callers pass just the root element and the plist
        // element is put round it here.
        const std::string text = "<plist version=\"1.0\">" + body + "</plist>";
        // The cast gives null when the root is of another kind, so a body passed in has to be a
        // single dict element.
        auto* definition =
            dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
        Monster* monster = Monster::create();
        // The reader fills the monster it is given, so no lookup by name comes before it.
        MonsterDefinitionReader(*monster, definition).read();
        return monster;
    }
};

// No seed is set and the floats are compared exactly: a range gives its midpoint here, not a draw,
// so each run sees the same numbers.
TEST_F(MonsterDefinitionTest, NumbersComeFromTheMiddleOfTheirRanges) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    EXPECT_EQ(rat->getHealth(), 12.0f);
    EXPECT_EQ(rat->getMaxHealth(), 12.0f);
    EXPECT_EQ(rat->getEnergy(), 5.0f);
    EXPECT_EQ(rat->getMaxEnergy(), 5.0f);
    EXPECT_EQ(Monster::createMonsterWithName("Tiny")->getMaxHealth(), 3.0f);
    EXPECT_EQ(rat->getArmor(), 2.0f);
    EXPECT_EQ(rat->getResistance(), 3.0f);
    EXPECT_EQ(rat->getGodlyResistance(), 4.0f);
    EXPECT_EQ(rat->getFireResistance(), 5.0f);
    EXPECT_EQ(rat->getAccuracy(), 80.0f);
    EXPECT_EQ(rat->getXpValue(), 7);
    EXPECT_EQ(rat->getBehaviour(), BehaviourMelee);
    EXPECT_EQ(rat->getIntLevel(), IntLevelSmart);
    EXPECT_EQ(rat->getOriginalTeam(), TeamMonsters);
    EXPECT_EQ(rat->getTeam(), 2.0f);
}

// A flag is its text read as an integer and compared with 1. Words such as YES give no number, so
// a definition that uses them leaves the flag off.
TEST_F(MonsterDefinitionTest, OnlyTheIntegerOneIsAFlag) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    EXPECT_FALSE(rat->getExplodesOnDeath());  // "YES"
    EXPECT_FALSE(rat->isFlying());            // "true"
    EXPECT_TRUE(rat->getIsBeast());
    EXPECT_TRUE(rat->getBleeds());
    EXPECT_TRUE(rat->getPlayerCanTarget());
    Monster* tiny = Monster::createMonsterWithName("Tiny");
    EXPECT_TRUE(tiny->getExplodesOnDeath());
    EXPECT_FALSE(tiny->getBleeds());  // no key
    // Four spellings that differ as text but parse to 1; comparing strings would lose the last
    // three.
    for (const char* text : {"1", "01", "+1", " 1"}) {
        EXPECT_TRUE(MonsterDefinitionReader::flagForText(text)) << text;
    }
    // 2 stands here because a test for nonzero would let it through.
    for (const char* text : {"YES", "true", "2", "0", ""}) {
        EXPECT_FALSE(MonsterDefinitionReader::flagForText(text)) << text;
    }
}

// The names fall back one by one: Rat's sheet has a name of its own while its animation file and
// prefix are still Rat.
TEST_F(MonsterDefinitionTest, TheSpriteNamesFallBackOnTheMonstersName) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    EXPECT_EQ(rat->getImageFilename(), "rat-sheet");
    EXPECT_EQ(rat->getAnimationFilename(), "Rat");
    EXPECT_EQ(rat->getAnimationPrefix(), "Rat");
    Monster* tiny = Monster::createMonsterWithName("Tiny");
    EXPECT_EQ(tiny->getImageFilename(), "Tiny");
    ASSERT_NE(tiny->getSprite(), nullptr);
}

// -1, 128, 300 and 200 come out as 255, 128, 44 and 200.
TEST_F(MonsterDefinitionTest, TheTintIsTakenRoundIntoAColour) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    // The monster keeps the tint as read, here -1. Wrapping happens on the way to the sprite's
    // colour bytes, modulo 256, so 300 becomes 300 - 256 = 44.
    EXPECT_EQ(rat->getTintR(), -1);
    EXPECT_EQ(rat->getSprite()->getColor(), (engine::Color3B{255, 128, 44}));
    EXPECT_EQ(rat->getSprite()->getOpacity(), 200);
    Monster* tiny = Monster::createMonsterWithName("Tiny");
    // White at opacity 255 leaves the sheet's own colours unchanged, which is what a monster
    // without a tint needs.
    EXPECT_EQ(tiny->getSprite()->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(tiny->getSprite()->getOpacity(), 255);
}

// The melee numbers sit on the monster itself, while the tile mask and the buff texts travel as
// strings inside its one Attack model.
TEST_F(MonsterDefinitionTest, TheMeleeAttackCarriesItsMaskAndBuffTexts) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    EXPECT_EQ(rat->getMeleeDamageMin(), 3);
    EXPECT_EQ(rat->getMeleeDamageMax(), 5);
    EXPECT_TRUE(rat->getMeleeBackstab());
    EXPECT_EQ(rat->getMeleeCritMultiplier(), 2);
    EXPECT_EQ(rat->getMeleeCritChance(), 15);
    EXPECT_EQ(rat->getMeleeDamageType(), DmgTypeFire);
    EXPECT_EQ(rat->getMeleeKnockbackRange().location, 1);
    EXPECT_EQ(rat->getMeleeKnockbackRange().length, 2);
    EXPECT_EQ(rat->getMeleeKnockbackChance(), 40);
    EXPECT_FLOAT_EQ(rat->getDelayBetweenMeleeAttacks(), 0.25f);
    EXPECT_EQ(rat->getMeleeAttackCount().getTotalMarbles(), 4);
    ASSERT_EQ(modelNames(rat), (std::vector<std::string>{"Attack"}));
    TurnActionModel* attack = modelNamed(rat, "Attack");
    // Each entry is a keyword followed by fields parted by bars. Crit has no buff in this
    // definition: its keyword and bar are followed by the lone bar that stringForBuff gives for a
    // missing buff, which makes Crit with two bars.
    EXPECT_EQ(attack->params,
              (std::vector<std::string>{"TileMask|Cross", "Connect|25|Poison|2|Stack", "Crit||"}));
    EXPECT_EQ(attack->energyCost, 2);
    EXPECT_EQ(attack->numResponses, 1);
    EXPECT_EQ(attack->targetingType, 3);
}

// Without a melee attack there is no model and the damage stays 0, yet the attack count still
// rolls 1, so code that asks for a count gets a number it can loop on.
TEST_F(MonsterDefinitionTest, AMeleeAttackSwitchedOffAddsNothing) {
    Monster* tiny = Monster::createMonsterWithName("Tiny");
    EXPECT_TRUE(modelNames(tiny).empty());
    EXPECT_EQ(tiny->getMeleeDamageMax(), 0);
    EXPECT_EQ(tiny->getMeleeAttackCount().rollAttackCount(), 1);
}

TEST_F(MonsterDefinitionTest, TheMeleeAttackAbilityWritesItsParameters) {
    Monster* ogre = Monster::createMonsterWithName("Ogre");
    ASSERT_EQ(modelNames(ogre), (std::vector<std::string>{"Attack"}));
    TurnActionModel* attack = modelNamed(ogre, "Attack");
    // The order of the entries is checked too, since vectors compare element by element. The
    // energy cost is a parameter here, whereas Rat's attack has it in the model's energyCost
    // field, and no empty Crit entry is written.
    EXPECT_EQ(attack->params, (std::vector<std::string>{"TileMask|3x3", "EnergyCost|5", "Knockback|50|1-2",
                                                        "Connect|100|Stun|1|Replace"}));
    EXPECT_EQ(attack->numResponses, 1);
    EXPECT_EQ(attack->targetingType, 3);
    EXPECT_EQ(attack->phaseType, TurnActionPhaseAction);
}

// Some traits change the monster at once (cells, shadow, boss flag, immobility), some add a buff
// model, and others, such as Love, are just kept as names for later use.
TEST_F(MonsterDefinitionTest, TraitsChangeTheActorOrBecomeNames) {
    Monster* ogre = Monster::createMonsterWithName("Ogre");
    // A body of two cells: the monster's own and the next one in x.
    EXPECT_EQ(ogre->getMapPoints(), (std::vector<MapPoint>{{0, 0}, {1, 0}}));
    EXPECT_FALSE(ogre->getHasShadow());
    EXPECT_EQ(buffNames(ogre), (std::vector<std::string>{"Slow", "aggro"}));
    auto* slow = dynamic_cast<SlowBuffModel*>(ogre->getBuffModels()->objectAtIndex(0));
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->getPeriod(), 2);
    EXPECT_EQ(slow->getDuration(), -1);
    EXPECT_EQ(slow->getStackType(), StackTypeStack);
    Monster* archer = Monster::createMonsterWithName("Skeleton Archer");
    EXPECT_TRUE(archer->getIsBoss());
    EXPECT_EQ(archer->getImmobilized(), 1.0f);
    EXPECT_EQ(archer->getTraitNames(), (std::vector<std::string>{"Love"}));
}

// Buff abilities and action abilities go to two separate lists, so order is kept within each list
// but not between them.
TEST_F(MonsterDefinitionTest, AbilitiesKeepTheirOrderAmongTheModels) {
    Monster* archer = Monster::createMonsterWithName("Skeleton Archer");
    EXPECT_EQ(buffNames(archer), (std::vector<std::string>{"Fire Step", "aggro"}));
    EXPECT_EQ(modelNames(archer), (std::vector<std::string>{"SpawnMonster", "RangedAttack"}));
    auto* summon = dynamic_cast<SummonTurnActionModel*>(modelNamed(archer, "SpawnMonster"));
    ASSERT_NE(summon, nullptr);
    // A type wanted twice is written out twice, so the list has one entry for each monster to
    // summon. It is not sorted: Rat stands before Bat.
    EXPECT_EQ(summon->summonTypes, (std::vector<std::string>{"Rat", "Rat", "Bat"}));
    EXPECT_EQ(summon->energyCost, 3);
    EXPECT_EQ(summon->level, 1);
    EXPECT_EQ(summon->spawnTargetStyle, SpawnerPlacementTypeOffscreen);
    EXPECT_EQ(summon->params, (std::vector<std::string>{"extra"}));
}

// The buff list is built in a fixed order: energy regeneration, health regeneration, abilities,
// then aggro. The indexes used below depend on it, so a new built-in buff would shift them.
TEST_F(MonsterDefinitionTest, RegenerationComesFirstAndAggroLast) {
    Monster* necromancer = Monster::createMonsterWithName("Necromancer");
    EXPECT_EQ(buffNames(necromancer), (std::vector<std::string>{"regen", "regen", "Stat Leech", "aggro"}));
    // Both regeneration buffs are named regen, so their place in the list is what tells them
    // apart.
    auto* energy = dynamic_cast<RegenBuffModel*>(necromancer->getBuffModels()->objectAtIndex(0));
    auto* health = dynamic_cast<RegenBuffModel*>(necromancer->getBuffModels()->objectAtIndex(1));
    ASSERT_TRUE(energy != nullptr && health != nullptr);
    // Each of the two carries one rate and leaves the other at zero, with a period of its own.
    EXPECT_FLOAT_EQ(energy->getEnergyRegen(), 0.1f);
    EXPECT_EQ(energy->getHealthRegen(), 0.0f);
    EXPECT_EQ(energy->getPeriod(), 3);
    EXPECT_EQ(health->getEnergyRegen(), 0.0f);
    EXPECT_FLOAT_EQ(health->getHealthRegen(), 0.05f);
    EXPECT_EQ(health->getPeriod(), 2);
    auto* leech = dynamic_cast<StatLeechModel*>(necromancer->getBuffModels()->objectAtIndex(2));
    ASSERT_NE(leech, nullptr);
    EXPECT_EQ(leech->getStatName(), "health");
    EXPECT_EQ(leech->getLeechPercent(), 30);
    EXPECT_FALSE(leech->getAppliesToWeapon());
    EXPECT_EQ(necromancer->getTraitNames(), (std::vector<std::string>{"Peace"}));
    // Tiny has neither regeneration nor buff abilities and still gets aggro.
    EXPECT_EQ(buffNames(Monster::createMonsterWithName("Tiny")), (std::vector<std::string>{"aggro"}));
}

TEST_F(MonsterDefinitionTest, TheRangedAttackPicksItsAnimationByName) {
    Monster* archer = Monster::createMonsterWithName("Skeleton Archer");
    EXPECT_EQ(archer->getAmmoName(), "Arrow");
    EXPECT_EQ(archer->getRangedDamageMin(), 2);
    EXPECT_EQ(archer->getRangedDamageMax(), 4);
    EXPECT_EQ(archer->getRangedCritMultiplier(), 3);
    EXPECT_EQ(archer->getRangedCritPercent(), 10);
    TurnActionModel* bow = modelNamed(archer, "RangedAttack");
    ASSERT_NE(bow, nullptr);
    // The parameters are read by position: the animation comes first and the two buff texts last,
    // twelve entries in all. Empty strings and zeros hold the places of absent values, so leaving
    // one out would move those after it.
    EXPECT_EQ(bow->params, (std::vector<std::string>{"bow", "Arrow", "0", "Arrow", "", "", "0", "", "", "0",
                                                     "Connect||", "Crit|50|Stun|1"}));
    EXPECT_EQ(bow->energyCost, 1);
    Monster* necromancer = Monster::createMonsterWithName("Necromancer");
    // The ammo name is empty and yet the second parameter is Bolt, so that place does not depend
    // on the monster carrying ammunition.
    EXPECT_EQ(necromancer->getAmmoName(), "");
    EXPECT_EQ(necromancer->getRangedDamageType(), DmgTypeMagic);
    EXPECT_EQ(modelNamed(necromancer, "RangedAttack")->params.front(), "cast");
    EXPECT_EQ(modelNamed(necromancer, "RangedAttack")->params[1], "Bolt");
}

// Forty fixed seeds make the outcome repeatable. The set must match exactly, so a count outside 3
// to 5 fails the test, and so does one of the three that never comes up.
TEST_F(MonsterDefinitionTest, AmmunitionGoesLastWithARolledCount) {
    std::set<int> counts;
    for (long seed = 1; seed <= 40; ++seed) {
        // The count is rolled while the monster is built, so the seed has to be set before
        // creation.
        srand48(seed);
        Monster* archer = Monster::createMonsterWithName("Skeleton Archer");
        engine::Array* inventory = archer->getInventory();
        ASSERT_GE(inventory->count(), 1u);
        // The cast is unchecked and leans on the order of the inventory: ammunition is added after
        // other items.
        auto* arrows = static_cast<SuperItem*>(inventory->lastObject());
        EXPECT_EQ(arrows->getName(), "Arrow");
        counts.insert(arrows->getCount());
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
}

// The monster has one life of its own and a roll at creation adds none, one or two, so 1, 2 and 3
// must all turn up over the sixty seeds.
TEST_F(MonsterDefinitionTest, ResurrectionGivesAtMostTwoExtraLives) {
    std::set<float> lives;
    for (long seed = 1; seed <= 60; ++seed) {
        srand48(seed);
        lives.insert(Monster::createMonsterWithName("Skeleton Archer")->getLives());
    }
    EXPECT_EQ(lives, (std::set<float>{1.0f, 2.0f, 3.0f}));
}

// An entry without a name is left out altogether, so the indexes count named entries. A chance of
// 0 is no reason to leave one out: Bone has that chance and stays in the list.
TEST_F(MonsterDefinitionTest, TheLootTableSkipsEntriesWithoutAName) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    ASSERT_EQ(rat->getItemDrops().size(), 2u);
    EXPECT_EQ(rat->getItemDrops()[0].itemName, "Bone");
    EXPECT_EQ(rat->getItemDrops()[1].itemName, "Health Potion");
    EXPECT_EQ(rat->getItemDrops()[1].chanceToDrop, 50);
    // Whether anything drops is a separate number from the chances of the single entries.
    EXPECT_EQ(rat->getChanceToDropItem(), 100);
}

TEST_F(MonsterDefinitionTest, StringForBuffLeavesMissingPartsEmpty) {
    struct Case {
        const char* body;
        const char* text;
    };
    // In the last case the parameters are 2, a dict and 3. The dict is not text, so it leaves its
    // place empty and the result is 5|Poison|2||3; skipping it would turn 3 into the second
    // parameter.
    const Case cases[] = {
        {"<dict/>", "|"},
        {"<dict><key>Chance to Apply</key><string>25</string></dict>", "25|"},
        {"<dict><key>Buff</key><dict><key>Name</key><string>Burn</string></dict></dict>", "|Burn"},
        {"<dict><key>Chance to "
         "Apply</key><string>5</string><key>Buff</key><dict><key>Name</key><string>Poison</"
         "string><key>Parameters</key><array><string>2</string><dict/><string>3</string></array></dict></"
         "dict>",
         "5|Poison|2||3"},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("<plist version=\"1.0\">") + c.body + "</plist>";
        auto* buff =
            dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
        EXPECT_EQ(Monster::stringForBuff(buff), c.text) << c.body;
    }
    // A null buff reads like an empty dict, so the result of a failed lookup can be passed on
    // unchecked.
    EXPECT_EQ(Monster::stringForBuff(nullptr), "|");
}

TEST_F(MonsterDefinitionTest, ValuesOfTheWrongKindReadAsMissing) {
    Monster* broken = Monster::createMonsterWithName("Broken");
    EXPECT_EQ(broken->getName(), "");
    EXPECT_EQ(broken->getMaxHealth(), 0.0f);
    EXPECT_EQ(broken->getImageFilename(), "");
    EXPECT_TRUE(modelNames(broken).empty());
    EXPECT_TRUE(broken->getTraitNames().empty());
    EXPECT_TRUE(broken->getItemDrops().empty());
    // The aggro buff is added last, so finding it shows that building ran to its end in spite of
    // the bad values.
    EXPECT_EQ(buffNames(broken), (std::vector<std::string>{"aggro"}));
}

// A missing file does not make creation return null: the caller gets a monster with defaults, an
// empty name and the aggro buff. The second creation adds no log line.
TEST_F(MonsterDefinitionTest, AMissingDefinitionBuildsAPlainMonsterAndLogsOnce) {
    engine::LogCapture log;
    Monster* ghost = Monster::createMonsterWithName("Ghost");
    Monster::createMonsterWithName("Ghost");
    EXPECT_EQ(log.count("\"Ghost Def.plist\""), 1);
    EXPECT_EQ(ghost->getName(), "");
    EXPECT_EQ(ghost->getOriginalTeam(), TeamMonsters);
    EXPECT_EQ(buffNames(ghost), (std::vector<std::string>{"aggro"}));
    // The monster itself does not tell a missing definition from a sparse one; this query does.
    EXPECT_FALSE(hasMonsterDefinition("Ghost"));
    Monster::createMonsterWithName("Tiny");
    EXPECT_TRUE(hasMonsterDefinition("Tiny"));
}

TEST_F(MonsterDefinitionTest, ANameWithAFolderPartReadsNoFile) {
    engine::LogCapture log;
    for (const char* name : {"../monsters/Rat", "monsters/Rat", "..\\Rat"}) {
        // Rat's own maximum is 12, so 0 shows that its file was not reached by a longer path.
        EXPECT_EQ(Monster::createMonsterWithName(name)->getMaxHealth(), 0.0f) << name;
        EXPECT_FALSE(hasMonsterDefinition(name)) << name;
    }
    // Three different names, so three failed lookups with a line each.
    EXPECT_EQ(log.count("no readable definition"), 3);
}

TEST_F(MonsterDefinitionTest, EachDefinitionIsReadOncePerProcess) {
    // The test deletes a definition file, so it works on copies in the build tree and leaves the
    // fixtures alone.
    const std::filesystem::path root = std::filesystem::path(VTL_BINARY_DIR) / "monster-definition-cache";
    // A run that stopped halfway may have left the folder behind, and copy_file fails when its
    // target exists.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    const std::filesystem::path fixtures(VTL_FIXTURES_DIR "/monsters");
    std::filesystem::copy_file(fixtures / "Rat Def.plist", root / "Rat Def.plist");
    std::filesystem::copy_file(fixtures / "Miscellaneous.plist", root / "Miscellaneous.plist");
    useResourceRoot(root.string());
    EXPECT_EQ(Monster::createMonsterWithName("Rat")->getMaxHealth(), 12.0f);
    // With the file gone, the second Rat can come from nothing but the definition kept in memory.
    std::filesystem::remove(root / "Rat Def.plist");
    Monster* second = Monster::createMonsterWithName("Rat");
    EXPECT_EQ(second->getMaxHealth(), 12.0f);
    // The first build did not use up the kept definition: the second monster has its attack model
    // as well.
    EXPECT_EQ(modelNames(second), (std::vector<std::string>{"Attack"}));
    // The key is the bare monster name, not the file name.
    EXPECT_NE(sharedMonsterDefinitions()->objectForKey("Rat"), nullptr);
    std::filesystem::remove_all(root);
}

TEST_F(MonsterDefinitionTest, ReadersToleratePartialDefinitions) {
    // One definition with several gaps: an ability given as bare text, an empty dict, Proxies with
    // a single parameter, a melee attack without parameters, and a summon with one count that is
    // far too large and one that is not text.
    Monster* monster = monsterFromText(
        "<dict><key>Name</key><string>Odd</string><key>Abilities</key><array><string>Love</string><dict/>"
        "<dict><key>Name</key><string>Proxies</string><key>Parameters</key><array><string>1</string></"
        "array></dict>"
        "<dict><key>Name</key><string>Melee Attack</string></dict>"
        "<dict><key>Name</key><string>SpawnMonster</string><key>Parameters</key><array><dict><key>Rat</key>"
        "<string>5000000000</string><key>Bat</key><dict/></dict></array></dict></array></dict>");
    // A lone Proxies parameter adds no cell, so the body stays at one.
    EXPECT_EQ(monster->getNumMapPoints(), 1u);
    EXPECT_EQ(modelNames(monster), (std::vector<std::string>{"Attack", "SpawnMonster"}));
    // Without parameters the three entries are still written, with empty values and the range 0-0.
    EXPECT_EQ(modelNamed(monster, "Attack")->params,
              (std::vector<std::string>{"TileMask|", "EnergyCost|", "Knockback||0-0"}));
    auto* summon = dynamic_cast<SummonTurnActionModel*>(modelNamed(monster, "SpawnMonster"));
    ASSERT_NE(summon, nullptr);
    // 5000000000 does not fit 32 bits and is held to the limit. Bat, whose count is a dict, adds
    // nothing beyond that, so the size equals the limit exactly.
    EXPECT_EQ(summon->summonTypes.size(), static_cast<std::size_t>(MonsterDefinitionReader::kMaxSummonCount));
    EXPECT_EQ(summon->spawnTargetStyle, SpawnerLocationAndAdjacentLocations);
}

}  // namespace

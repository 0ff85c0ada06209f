/*
 * Builds a sword from a property list, archives it, and checks that the restored item behaves the
 * same and produces the same text. The definition is parsed by PropertyList, turned into a
 * SuperItem, written by ArchiveWriter and rebuilt through the archive reader; postLoadInit then
 * finishes the item before it is compared. A second test reads key names out of the raw text to
 * check their order. A third skips the reader and feeds a damaged record straight to
 * initWithArchive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/data/PropertyList.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/loop/TurnActionModel.h"

namespace {

// A sword with two triggers, an equip buff and consume and impact effects.
const char* kSword = R"(<plist><dict>
<key>Name</key><string>Sword</string>
<key>Description</key><string>Sharp.</string>
<key>Sprite Indices</key><dict><key>Items.png Index</key><string>4</string>
  <key>items-dropped.png Index</key><string>11</string></dict>
<key>Consume Effects</key><dict><key>Target</key><string>Actor</string>
  <key>Allowed Player Classes</key><array><string>Wizard</string></array>
  <key>Condition</key><string>health &lt;= 10</string>
  <key>EffectsIf</key><dict><key>Number of Effects to Grab</key><dict><key>Min</key><string>1</string>
    <key>Max</key><string>1</string></dict><key>Effects in Sack</key><array><dict>
    <key>Number of Marbles</key><string>1</string><key>Type of Marble</key><dict>
    <key>Effect Name</key><string>Poison</string><key>Summary</key><string>Hurts %0</string>
    <key>Primary Adjective</key><string>Vile</string>
    <key>Arguments</key><array><string>2</string></array></dict></dict></array></dict></dict>
<key>Equip Data</key><dict><key>Type</key><string>Weapon</string>
  <key>Allowed Classes</key><array><string>Crusader</string><string>Scoundrel</string></array>
  <key>Weapon Data</key><dict><key>Damage</key><dict><key>Min</key><string>2</string><key>Max</key><string>6</string></dict>
    <key>Crit Multiplier</key><string>3</string><key>Damage Type</key><string>Fire</string>
    <key>Attack Success Buffs</key><dict><key>Number of Effects to Grab</key><dict><key>Min</key><string>1</string>
      <key>Max</key><string>1</string></dict><key>Effects in Sack</key><array><dict>
      <key>Number of Marbles</key><string>1</string><key>Type of Marble</key><dict>
      <key>Effect Name</key><string>Poison</string><key>Chance to Occur</key><string>25</string>
      <key>Duration</key><string>6</string><key>Summary</key><string>Poisons</string>
      <key>Arguments</key><array><string>3</string></array></dict></dict></array></dict>
    <key>Critical Attack Buffs</key><dict><key>Number of Effects to Grab</key><dict><key>Min</key><string>1</string>
      <key>Max</key><string>1</string></dict><key>Effects in Sack</key><array><dict>
      <key>Number of Marbles</key><string>1</string><key>Type of Marble</key><dict>
      <key>Effect Name</key><string>Slow</string><key>Stack Type</key><string>Replace</string>
      <key>Duration</key><string>3</string></dict></dict></array></dict></dict>
  <key>Equip Effects</key><dict><key>Number of Effects to Grab</key><dict><key>Min</key><string>1</string>
    <key>Max</key><string>1</string></dict><key>Effects in Sack</key><array><dict>
    <key>Number of Marbles</key><string>1</string><key>Type of Marble</key><dict>
    <key>Effect Name</key><string>Immobilization</string><key>Duration</key><string>9</string>
    <key>Summary</key><string>Roots</string><key>Secondary Adjective</key><string>Rooted</string>
    </dict></dict></array></dict></dict>
<key>Stack Size</key><dict><key>Min</key><string>2</string><key>Max</key><string>2</string></dict>
</dict></plist>)";

class ItemRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        registerCoreSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        // Keeps the archive text out of the test output.
        ArchiveWriter::setEchoToStandardOutput(false);
        // Item creation draws from sacks and ranges. In kSword each sack holds one kind of marble,
        // and each minimum equals its maximum where a number of effects or a stack size is drawn,
        // so the sword comes out the same; the seed fixes whatever else is drawn.
        srand48(3);
    }
    // Items and dictionaries are autoreleased, so plain pointers in a test are valid up to this
    // drain and not beyond it.
    void TearDown() override { engine::AutoreleasePool::getInstance().drain(); }

    static SuperItem* sword() {
        const std::string text = kSword;
        // The cast gives null if the text doesn't parse to a dictionary at the top level.
        auto* definition =
            dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(text.data(), text.size()));
        return SuperItem::create(definition, true);
    }
    static std::string archiveOf(VTLSerializeableObject* root) {
        ArchiveWriter writer;
        return writer.buildArchiveText(root);
    }
    static SuperItem* restore(const std::string& text) {
        // 55 is the number on the item's own record, the one keysOfItemRecord searches for as
        // ":55{". The list holds the further numbers given to the policy for this archive.
        const ArchivePolicy policy(55, {29, 30, 37, 53, 56, 57});
        return dynamic_cast<SuperItem*>(restoreObjectFromArchiveText(text, policy));
    }
};

// The key names of the item's own record (the last one, as the root is written last).
std::vector<std::string> keysOfItemRecord(const std::string& text) {
    // Collects each key once, in the order written, with the numbering of list elements removed.
    std::vector<std::string> keys;
    std::istringstream lines(text.substr(text.rfind(":55{")));
    std::string line;
    // Skips the rest of the header line, so the loop starts at the first field.
    std::getline(lines, line);
    // A closing brace in the first column ends the record; the nested closing line starts with "#"
    // and is handled below.
    while (std::getline(lines, line) && line[0] != '}') {
        // Lines with a double "#" belong to a nested value, and "#}" closes it, so neither names a
        // field of the item.
        if (line.rfind("##", 0) == 0 || line == "#}") {
            continue;
        }
        // List elements are written as KEY1, KEY2, …
        std::string key = line.substr(1, line.find_first_of(":>[") - 1);
        // Cuts trailing digits, so "classesAbleToEquip1" and "classesAbleToEquip2" both become
        // "classesAbleToEquip".
        key.erase(key.find_last_not_of("0123456789") + 1);
        // Only neighbours are merged. A key that came back later, after a different one, would be
        // listed twice and fail the order check.
        if (keys.empty() || keys.back() != key) {
            keys.push_back(key);
        }
    }
    return keys;
}

TEST_F(ItemRecordTest, RoundTripKeepsTheItemAndWritesTheSameText) {
    SuperItem* original = sword();
    ASSERT_EQ(original->getEquipBuffs()->count(), 1u);
    const std::string text = archiveOf(original);

    SuperItem* restored = restore(text);
    ASSERT_NE(restored, nullptr) << text;
    // Has to run before the comparisons, as it completes the item after its fields have been read.
    restored->postLoadInit();
    // The name combines the equip effect's secondary adjective in front with the consume effect's
    // primary adjective behind. It is stored in finished form, so it comes back although effect
    // records leave the adjectives out.
    EXPECT_EQ(restored->getName(), "Rooted Sword of Vile");
    EXPECT_EQ(restored->getName(), original->getName());
    EXPECT_EQ(restored->getCount(), 2);
    // Sprite indices are held one higher than in the definition: 4 becomes 5, and the dropped
    // index 11 becomes 12.
    EXPECT_EQ(restored->getInvIndex(), 5);
    EXPECT_EQ(restored->getDropIndex(), 12);
    EXPECT_EQ(restored->getEffectsDescriptions(), original->getEffectsDescriptions());
    // The damage range is held as a start and a length, so a minimum of 2 and a maximum of 6 read
    // as 2 and 4.
    EXPECT_EQ(restored->getWeaponDamage().location, 2);
    EXPECT_EQ(restored->getWeaponDamage().length, 4);
    EXPECT_EQ(restored->getWeaponCritMultiplier(), 3.0f);
    EXPECT_EQ(restored->getWeaponDamageType(), DmgTypeFire);
    EXPECT_EQ(restored->getClassesAbleToEquip(), original->getClassesAbleToEquip());
    EXPECT_EQ(restored->getConsumptionEffectConditional(), "health <= 10");
    // The item has one consume effect under its condition, drawn from a sack with a single marble.
    EXPECT_EQ(restored->getConsumeEffectsIf()->count(), 1u);
    // Each entry lists trigger, chance, effect name, arguments, duration and stack type. Slow has
    // no arguments and no chance given, so a 0 is followed directly by its duration of 3. Poison
    // has chance 25, argument 3 and duration 6, and falls back to "stack" as its definition names
    // no stack type. The critical hit entry comes first.
    EXPECT_EQ(restored->makeMeleeWeaponTurnActionModel()->params,
              (std::vector<std::string>{"Crit|0|Slow|3|replace", "Connect|25|Poison|3|6|stack"}));
    // The equip buff is written from the item itself: no preSave ran.
    ASSERT_EQ(restored->getEquipBuffs()->count(), 1u);
    EXPECT_NE(dynamic_cast<BuffModel*>(restored->getEquipBuffs()->objectAtIndex(0)), nullptr);
    // The second writing must match the first character for character, so a field lost or changed
    // in reading shows up here even if no line above looks at it.
    EXPECT_EQ(archiveOf(restored), text);
}

TEST_F(ItemRecordTest, KeysFollowThePlaceableOnesInOrder) {
    SuperItem* item = sword();
    // The keys come from a freshly created item, so this checks the writing side alone.
    const std::vector<std::string> present = keysOfItemRecord(archiveOf(item));
    // Zero values write nothing, so compare the keys written against the full order.
    const std::vector<std::string> order{"mapPoints",
                                         "traversable",
                                         "x",
                                         "y",
                                         "name",
                                         "description",
                                         "invIndex",
                                         "dropIndex",
                                         "equippable",
                                         "consumable",
                                         "unique",
                                         "showEffectsDescriptions",
                                         "effectsDescriptions",
                                         "equipmentBuffsLoader",
                                         "consumeEffectsIf",
                                         "consumeEffectsElse",
                                         "consumeEffectsDefault",
                                         "consumptionEffectConditional",
                                         "consumptionTargetType",
                                         "classesAbleToConsume",
                                         "classesAbleToEquip",
                                         "equipmentType",
                                         "thrownEffectName",
                                         "thrownEffectAoEIdentifier",
                                         "thrownImpactBuffSet",
                                         "thrownDamage",
                                         "thrownAccuracy",
                                         "thrownChanceToBreak",
                                         "equipRequiresHeavyArms",
                                         "weaponDamage",
                                         "weaponDamageType",
                                         "weaponAttackRange",
                                         "weaponAccuracy",
                                         "weaponBackstab",
                                         "weaponCritMultiplier",
                                         "weaponCritChance",
                                         "weaponSwingSound",
                                         "weaponHitSound",
                                         "weaponKnockbackRange",
                                         "weaponKnockbackChance",
                                         "weaponOnlyKnocksBackOnCrit",
                                         "weaponAmmo",
                                         "attackConnectBuffTriggers",
                                         "critSuccessBuffTriggers",
                                         "chanceToBlock",
                                         "armorClass",
                                         "armor",
                                         "magicResistance",
                                         "count",
                                         "stackable",
                                         "twoHanded",
                                         "equipSpriteName",
                                         "equipAnimsName",
                                         "ammoSpriteName",
                                         "shopValue",
                                         "pickupSound",
                                         "dropSound"};
    // Walks both lists together. The position moves only forward, from "name" at 4 to
    // "description" at 5 for example, and keys that were not written are stepped over. A key that
    // is unknown, or that belongs before the previous one, drives the position to the end and
    // fails.
    std::size_t next = 0;
    for (const std::string& key : present) {
        while (next < order.size() && order[next] != key) {
            ++next;
        }
        ASSERT_LT(next, order.size()) << "key out of order: " << key;
    }
    // The walk above would also accept a record with keys missing, or an empty one, so a few are
    // required by name. The definition sets neither an equip sprite name nor a drop sound, yet
    // both keys must be written.
    for (const char* key : {"name", "equipmentBuffsLoader", "attackConnectBuffTriggers", "weaponDamage",
                            "equipSpriteName", "dropSound", "count"}) {
        EXPECT_NE(std::find(present.begin(), present.end(), key), present.end()) << key;
    }
}

TEST_F(ItemRecordTest, DamagedFieldsReadAsTheirDefaults) {
    // Made with new and handed to the pool, because this test fills the item by hand instead of
    // going through the archive reader.
    SuperItem* item = new SuperItem();
    item->autorelease();
    engine::Dictionary* record = engine::Dictionary::create();
    // 77 lies outside the range of these five enumerations, so each must fall back to its own
    // default instead of keeping the number.
    for (const char* key :
         {"equipmentType", "armorClass", "weaponDamageType", "consumptionTargetType", "weaponAttackRange"}) {
        record->setObject(engine::String::create("77"), key);
    }
    // List elements are numbered from 1. Of the three class numbers stored here one is accepted,
    // the wizard, and the other two are dropped without ending the read.
    record->setObject(engine::String::create("0"), "classesAbleToEquip1");
    record->setObject(engine::String::create("4"), "classesAbleToEquip2");
    record->setObject(engine::String::create("9"), "classesAbleToEquip3");
    // Text that isn't a range must give an empty one, with start and length both 0.
    record->setObject(engine::String::create("text"), "weaponDamage");
    item->initWithArchive(record);
    EXPECT_EQ(item->getEquipmentType(), EquipmentTypeNone);
    EXPECT_EQ(item->getArmorClass(), ArmorClassRobes);
    EXPECT_EQ(item->getWeaponDamageType(), DmgTypePhysical);
    EXPECT_EQ(item->getConsumptionTargetType(), ConsumptionTargetNone);
    EXPECT_EQ(item->getWeaponAttackRange(), AttackRangeMelee);
    EXPECT_EQ(item->getClassesAbleToEquip(), std::vector<int>{PlayerClassWizard});
    EXPECT_EQ(item->getWeaponDamage().location, 0);
    EXPECT_EQ(item->getWeaponDamage().length, 0);
}

}  // namespace

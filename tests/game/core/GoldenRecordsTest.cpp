/*
 * Builds one filled object for each case, turns it into archive text and compares that text with a
 * committed file, then restores the file and compares again after a second write. The table in
 * goldenCases() ties a name, a root type number and a builder together, and the parameterised
 * fixture runs both tests on each entry. Type numbers live in the process-wide ObjectFactory, so
 * the fixture registers them before a test and takes back the ones that cases share. Random
 * numbers are seeded before the builders run, since the same bytes must come out each time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/data/PropertyList.h"
#include "engine/io/FileUtils.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/core/MapPoint.h"
#include "svn/core/MapPointObject.h"
#include "svn/core/ObjectFactory.h"
#include "svn/core/VTLRange.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PeriodicHealthChangeModel.h"
#include "svn/effects/SlowBuffModel.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/effects/StatLeechModel.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/items/SuperItem.h"
#include "svn/items/SuperItemEffect.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/items/WeaponProficiency.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/HighScoreEntry.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/world/Actor.h"
#include "svn/world/ItemDropData.h"
#include "svn/world/MeleeAttackCount.h"
#include "svn/world/Monster.h"
#include "svn/world/VTLTile.h"
#include "svn/world/WorldSerializeableTypes.h"

// Every saved class writes one record with every key set, and the bytes are compared with the ones
// committed under tests/fixtures/archive/golden. A key that a class stops writing, renames, moves or
// writes in another form shows as a changed line; a key that it stops reading shows when the file is
// restored and written again.
namespace {

// Both holder templates and the tile holder answer with this number, so only the one belonging to
// the current case may be registered at a time.
constexpr int kHolderType = 42;
// Normally stands for GoldenActor; the monster case puts Monster in its place.
constexpr int kActorType = 34;

// A plain value cannot be the root of a restorable file, so it is saved under "value" of this holder.
template <typename T>
class ValueHolder : public engine::Ref, public DescribedObject {
public:
    // The default argument lets a holder start with an empty value, which describe() can then fill
    // when a file is read.
    explicit ValueHolder(T held = T()) : value(std::move(held)) {}

    int getSerializeableType() const override { return kHolderType; }

    T value;

protected:
    // The same description serves both directions: it writes the value when saving and fills it
    // when restoring.
    void describe(RecordArchive& archive) override { archive.field("value", value); }
};

// A tile's actor belongs to the level; the holder keeps it alive in its place.
class TileHolder : public engine::Ref, public DescribedObject {
public:
    int getSerializeableType() const override { return kHolderType; }

    VTLTile tile;
    engine::RefPtr<Actor> actor;

protected:
    void describe(RecordArchive& archive) override {
        archive.field("value", tile);
        // After a read only the tile's plain pointer leads to the restored actor, so the holder
        // takes a reference at once. When writing, tile() has already given the holder its
        // reference.
        if (archive.isReading()) {
            actor = tile.getActor();
        }
    }
};

// Adds no keys of its own, so its record shows just what Actor describes. The damage rolls are
// constants, which keeps chance out of them.
class GoldenActor : public Actor {
public:
    static GoldenActor* create() {
        auto* actor = new GoldenActor();
        actor->autorelease();
        return actor;
    }
    float rollMeleeDamage() override { return 1.0f; }
    float rollRangedDamage() override { return 1.0f; }
    int getSerializeableType() const override { return kActorType; }
};

template <typename T>
engine::RefPtr<engine::Ref> held(T value) {
    engine::RefPtr<engine::Ref> holder = new ValueHolder<T>(std::move(value));
    // A new object starts with one reference and the RefPtr adds its own; giving up the first
    // leaves the RefPtr as sole owner. Releasing before the RefPtr took hold would destroy the
    // object.
    holder->release();
    return holder;
}

template <typename T>
void registerHolder() {
    // The number must be free when this runs; SetUp unregisters it just before it calls the case's
    // registerRoot.
    ObjectFactory::getInstance().registerEngineType<ValueHolder<T>>(kHolderType, "ValueHolder");
}

SuperItem* itemFromDefinition(const std::string& plist) {
    // The text must have a dictionary at its root, as the cast gives null for anything else.
    auto* definition =
        dynamic_cast<engine::Dictionary*>(engine::PropertyList::readData(plist.data(), plist.size()));
    return SuperItem::create(definition, true);
}

// A one-marble effect sack.
std::string sack(const std::string& marble) {
    // The argument is the inside of the marble's dictionary, as key and string pairs. Grabbing
    // between 1 and 1 effects from a sack with a single marble leaves one possible outcome, so the
    // item's effects do not depend on chance.
    return "<dict><key>Number of Effects to Grab</key><dict><key>Min</key><string>1</string>"
           "<key>Max</key><string>1</string></dict><key>Effects in Sack</key><array><dict>"
           "<key>Number of Marbles</key><string>1</string><key>Type of Marble</key><dict>" +
           marble + "</dict></dict></array></dict>";
}

// A ranged, thrown, consumable two-handed weapon: every key of an item that is not armour or a shield.
SuperItem* weapon() {
    // The three effects differ in name, duration and summary, so a sack that ends up under the
    // wrong key changes the text. They also differ in which optional keys they carry: this one has
    // a chance, arguments and a primary adjective.
    const std::string poison =
        "<key>Effect Name</key><string>Poison</string><key>Chance to Occur</key><string>25</string>"
        "<key>Duration</key><string>6</string><key>Summary</key><string>Poisons %0</string>"
        "<key>Stack Type</key><string>Extend</string><key>Primary Adjective</key><string>Vile</string>"
        "<key>Arguments</key><array><string>3</string><string>2</string></array>";
    // Leaves out the chance, the arguments and both adjectives, so the record also covers an
    // effect without them.
    const std::string slow =
        "<key>Effect Name</key><string>Slow</string><key>Stack Type</key><string>Replace</string>"
        "<key>Duration</key><string>3</string><key>Summary</key><string>Slows</string>";
    // Gives the secondary adjective, which the other two lack, and leaves out the stack type.
    const std::string roots =
        "<key>Effect Name</key><string>Immobilization</string><key>Duration</key><string>9</string>"
        "<key>Summary</key><string>Roots</string><key>Secondary Adjective</key><string>Rooted</string>";
    // The description holds colons on purpose of the format: record lines look like
    // "#killCount:3", so a value with colons must survive being split at the first one. The
    // condition is escaped for XML and reaches the item as "health <= 10".
    return itemFromDefinition(
        "<plist><dict>"
        "<key>Name</key><string>Sword</string><key>Description</key><string>Sharp: 10:30.</string>"
        "<key>Unique</key><string>1</string><key>Show Mod Descriptions</key><string>1</string>"
        "<key>Sprite Indices</key><dict><key>Items.png Index</key><string>4</string>"
        "<key>items-dropped.png Index</key><string>11</string></dict>"
        "<key>Shop Data</key><dict><key>Base Value</key><string>40</string></dict>"
        "<key>Consume Effects</key><dict><key>Target</key><string>Weapon</string>"
        "<key>Allowed Player Classes</key><array><string>Wizard</string><string>Bruiser</string></array>"
        "<key>Condition</key><string>health &lt;= 10</string><key>Sound</key><string>gulp.wav</string>"
        "<key>EffectsIf</key>" +
        sack(poison) + "<key>EffectsElse</key>" + sack(slow) + "<key>EffectsDefault</key>" + sack(roots) +
        "</dict>"
        "<key>Equip Data</key><dict><key>Type</key><string>Weapon</string>"
        "<key>Heavy Armaments</key><string>1</string><key>Handedness</key><string>Twohanded</string>"
        "<key>Allowed Classes</key><array><string>Crusader</string><string>Scoundrel</string></array>"
        "<key>Weapon Data</key><dict>"
        "<key>Damage</key><dict><key>Min</key><string>2</string><key>Max</key><string>6</string></dict>"
        "<key>Crit Multiplier</key><string>3</string><key>Crit Percent</key><string>15</string>"
        "<key>Can Backstab</key><string>1</string><key>Accuracy</key><string>5</string>"
        "<key>Attack Sound</key><string>swing.wav</string>"
        "<key>Attack Connect Sound</key><string>hit.wav</string>"
        "<key>Ammo Name</key><string>Arrow</string><key>Ammo Sprite</key><string>arrow.png</string>"
        "<key>Ranged</key><string>1</string><key>Damage Type</key><string>Fire</string>"
        "<key>KnockbackData</key><dict><key>Range of Tiles</key><dict><key>Min</key><string>1</string>"
        "<key>Max</key><string>3</string></dict><key>Chance to Knock Back</key><string>30</string>"
        "<key>Only Knock Back on Crit</key><string>1</string></dict>"
        "<key>Attack Success Buffs</key>" +
        sack(poison) + "<key>Critical Attack Buffs</key>" + sack(slow) + "</dict><key>Equip Effects</key>" +
        sack(roots) +
        "<key>Sprite Data</key><dict><key>Animation Data Filename</key><string>Sword.anim</string>"
        "<key>Texture Atlas Filename</key><string>Sword.png</string></dict></dict>"
        "<key>Thrown Data</key><dict><key>Accuracy</key><string>7</string>"
        "<key>Chance to Break</key><string>20</string>"
        "<key>Damage</key><dict><key>Min</key><string>1</string><key>Max</key><string>4</string></dict>"
        "<key>Static Impact Data</key><dict><key>Effect Name</key><string>Splash</string>"
        "<key>Area of Effect</key><string>3x3</string></dict><key>Impact Effect</key>" +
        sack(poison) +
        "</dict>"
        "<key>Sounds</key><dict><key>Pickup Sound</key><string>pick.wav</string>"
        "<key>Drop Sound</key><string>drop.wav</string></dict>"
        "<key>Stack Size</key><dict><key>Min</key><string>2</string><key>Max</key><string>3</string></dict>"
        "</dict></plist>");
}

engine::RefPtr<engine::Ref> placedWeapon() {
    SuperItem* item = weapon();
    // Place, traversability and position are not part of the definition text, so they are set on
    // the finished item.
    item->setMapPoint({3, 2});
    item->setTraversable(true);
    // One negative and one positive coordinate, with fractions of a half and a quarter that a
    // float holds exactly, so no rounding enters the text.
    item->setPosition(-45.5f, 130.25f);
    return item;
}

// The keys only armour and shields write.
SuperItem* shield() {
    return itemFromDefinition(
        "<plist><dict><key>Name</key><string>Kite</string><key>Equip Data</key><dict>"
        "<key>Type</key><string>Shield</string><key>Shield Data</key><dict><key>Armor</key><string>3</string>"
        "<key>Chance to Block</key><string>25</string><key>Magic Resistance</key><string>4</string></dict>"
        "</dict></dict></plist>");
}

// Used three times: for the actor's inventory and the tile's item, and so inside two larger
// records. Its second value is keyed "Resistance", where the shield uses "Magic Resistance".
SuperItem* armour() {
    return itemFromDefinition(
        "<plist><dict><key>Name</key><string>Chain Shirt</string><key>Equip Data</key><dict>"
        "<key>Type</key><string>Armor</string><key>Armor Data</key><dict><key>Armor</key><string>5</string>"
        "<key>Resistance</key><string>2</string></dict><key>Sprite Data</key><dict>"
        "<key>Texture Atlas Filename</key><string>Chain.png</string></dict></dict></dict></plist>");
}

// Fills the fields that a plain model and a summon model share, so both records cover them. The
// costs 5, 6 and 7 differ, which makes two exchanged keys visible. A field left at its default
// would hide a key that is no longer read.
TurnActionModel* fillModel(TurnActionModel* model) {
    model->targetingType = 2;
    model->secondaryTargetingType = 1;
    model->numResponses = 3;
    model->phaseType = TurnActionPhaseMovement;
    model->takesTurnForPlayer = true;
    model->setLevel(4);
    model->addParam("first");
    // A parameter with a colon checks that the separator inside a value does not cut it short.
    model->addParam("second: with a colon");
    model->energyCost = 5;
    model->healthCost = 6;
    model->bellyCost = 7;
    model->usedThisLevel = true;
    model->lastLevelUsed = 3;
    model->oneUsePerLevel = true;
    model->targetingRequiresLineOfSight = true;
    model->onlyAffectingSelf = true;
    return model;
}

engine::RefPtr<engine::Ref> turnActionModel() {
    auto* model = new TurnActionModel("Charge");
    // The pool takes over the reference from new, and the RefPtr made by the return adds one that
    // outlasts the pool's.
    model->autorelease();
    return fillModel(model);
}

engine::RefPtr<engine::Ref> summonModel() {
    SummonTurnActionModel* model = SummonTurnActionModel::create("Summon Imps");
    // The result is ignored because it has the base type, while the lines below need the summon
    // model's own fields.
    fillModel(model);
    model->summonTypes = {"Imp", "Bat"};
    model->spawnTargetStyle = SpawnerPlacementTypeOffscreen;
    return model;
}

// Goes into two records: its own case and the actor's buff list. A change here therefore alters
// both golden files.
PeriodicHealthChangeModel* burn() {
    PeriodicHealthChangeModel* model = PeriodicHealthChangeModel::createPeriodicHealthChangeModel(
        HealthChangeBurn, 2, -3, 5, StackTypeExtend);
    model->setLevel(2, nullptr);
    model->setIconName("burn.png");
    return model;
}

// Also shared between its own case and the actor's buff list, where it gives the list a second
// kind of buff.
StatBuffModel* armourDebuff() {
    StatBuffModel* model =
        StatBuffModel::createStatBuffModel("armor", -2.5f, 4, StackTypeExtend, 3, "armor.png");
    model->setHideEventsAndIcons(true);
    model->setLevel(1, nullptr);
    return model;
}

engine::RefPtr<engine::Ref> leech() {
    StatLeechModel* model = StatLeechModel::createStatLeechModel("health", 30, true);
    model->setLevel(3, nullptr);
    return model;
}

engine::RefPtr<engine::Ref> slow() {
    // A quarter is exact in binary, so the factor can come back from text without a rounding
    // difference.
    SlowBuffModel* model = SlowBuffModel::createSlowBuffModel(0.25f, 3, StackTypeExtend);
    model->setLevel(2, nullptr);
    model->setIconName("slow.png");
    return model;
}

engine::RefPtr<engine::Ref> itemEffect() {
    return SuperItemEffect::create(SuperItemEffectTypeSkill, {"1", "", "2"}, "Heal", StackTypeExtend, 4, 50,
                                   "Heals %0", "Holy", "Blessed");
}

engine::RefPtr<engine::Ref> triggeredBuff() {
    TriggeredBuff* buff = TriggeredBuff::create("Poison", BuffTriggerNone, 6, StackTypeReplace, 25);
    buff->addArg("3");
    buff->addArg("");
    buff->addArg("2");
    return buff;
}

engine::RefPtr<engine::Ref> proficiency() {
    // The record is made from a full weapon rather than filled by hand, and the loop then feeds it
    // 120 gains, so the saved progress comes from the class's own counting.
    WeaponProficiency record(weapon());
    for (int hit = 0; hit < 120; ++hit) {
        record.gainXP();
    }
    return held(record);
}

// Serves as a record of its own and as the current run inside the settings, so an edit here
// changes both golden files.
HighScoreEntry scoreEntry() {
    HighScoreEntry entry;
    entry.pc = PlayerClassScoundrel;
    entry.score = 1234;
    entry.world = 2;
    entry.level = 3;
    entry.killer = "Imp";
    entry.armorClass = ArmorClassChain;
    entry.turnCount = 456;
    entry.killedSatan = true;
    return entry;
}

engine::RefPtr<engine::Ref> settings() {
    // Replaces the seed from SetUp and must stay ahead of create(), so that any drand48-family
    // numbers drawn there come from this seed.
    srand48(42);
    GameSettings* settings = GameSettings::create();
    settings->noAnimationToggled = true;
    settings->difficulty = 2;
    settings->musicVolume = 0.25f;
    settings->effectsVolume = 0.5f;
    settings->killedSatan = true;
    // Four different classes in an order of their own, so a list that comes back reordered shows.
    settings->pcMap = {PlayerClassCrusader, PlayerClassWizard, PlayerClassBruiser, PlayerClassScoundrel};
    settings->gameMode = GameModeEndless;
    settings->multiplayerGame = true;
    // The dictionary key repeats the monster's name held in the entry; keep the two equal when
    // adding one.
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Bat", 3, 10), "Bat");
    settings->killDictionary->setObject(MonsterKillDictionaryEntry::create("Imp", 1, 4), "Imp");
    settings->currentRun = scoreEntry();
    // The run must be filled in before it is handed over here, as the committed score is taken
    // from it.
    settings->commitScore(settings->currentRun);
    return settings;
}

// Every field of an actor set, with a target, a summon, buffs, models and an inventory.
GoldenActor* actor() {
    // The local variable hides the function's name from here on, so the body cannot call actor()
    // for the target or the summon; both come from create() instead.
    GoldenActor* actor = GoldenActor::create();
    actor->setMapPoint({4, 5});
    actor->addTileLocationRelativeToOrigin({1, 0});
    actor->setTraversable(true);
    actor->setPosition(170.75f, -210.5f);
    actor->setSprite("Rat", "rat", "Rat.anim");
    // Here and for energy and belly the maximum comes first, so that the current value lies within
    // it when it is set: 21.5 under 30, 7 under 12 and 80.25 under 120.
    actor->setMaxHealth(30.0f);
    actor->setHealth(21.5f);
    actor->setMaxEnergy(12.0f);
    actor->setEnergy(7.0f);
    actor->setHpRegenAmt(1.5f);
    actor->setHpRegenCounter(3);
    actor->setEpRegenAmt(0.5f);
    actor->setEpRegenCounter(4);
    actor->setStrength(6.0f);
    actor->setAccuracy(88.0f);
    actor->setArmor(2.0f);
    actor->setResistance(3.0f);
    actor->setGodlyResistance(4.0f);
    actor->setFireResistance(5.0f);
    actor->setOnlyAffectingSelf(1.0f);
    actor->setFlying(true);
    actor->setHasFlyingEvasionBonus(true);
    actor->setUndeadF(1.0f);
    actor->setPlayerCanTarget(true);
    actor->setDirection(DirectionLeft);
    actor->setName("Rat King");
    actor->setSkillPoints(2.0f);
    // One plain and one summon model, so the list mixes two saved types and each entry has to keep
    // its own.
    actor->getTurnActionModels()->addObject(turnActionModel());
    actor->getTurnActionModels()->addObject(summonModel());
    // The target and the summon below are actors too, which is why the actor type is allowed
    // beneath the root and not only as the root. The target's own map point sets it apart from the
    // main actor.
    GoldenActor* target = GoldenActor::create();
    target->setMapPoint({9, 8});
    actor->setTarget(target);
    actor->setPointOfInterest({7, 6});
    actor->setBehaviourF(2.0f);
    actor->setOriginalTeam(TeamMonsters);
    actor->setTeam(1.0f);
    actor->getBuffModels()->addObject(burn());
    actor->getBuffModels()->addObject(armourDebuff());
    // The shield and the armour are different kinds of equipment, so the inventory covers the keys
    // of both.
    actor->addItemToInventory(shield());
    actor->addItemToInventory(armour());
    actor->setMaxInvSize(6);
    actor->setGold(55);
    actor->setXpValue(12);
    actor->setMeleeAttackCleaves(1.0f);
    actor->setIronStomach(0.5f);
    actor->setMaxBelly(120.0f);
    actor->setBelly(80.25f);
    actor->setLevel(3);
    actor->setHeavyArms(2.0f);
    actor->setMarksman(1.0f);
    actor->setChanceToBlock(15.0f);
    GoldenActor* summon = GoldenActor::create();
    summon->setName("Rat");
    actor->addSummon(summon);
    actor->setLives(2.0f);
    actor->setBackstabCounter(1);
    actor->setMaxBackstabCounter(3.0f);
    actor->setImmobilized(1.0f);
    actor->setStunned(2.0f);
    actor->setCritBonus(4.0f);
    actor->setMeleeBonus(5.0f);
    actor->setHasBeenPickpocketed(true);
    actor->setIsBoss(true);
    // Comes after all the setters so that it sees the finished actor. It has to be called by hand,
    // since archiveOf() only runs the writer.
    actor->preSave();
    return actor;
}

engine::RefPtr<engine::Ref> tile() {
    engine::RefPtr<TileHolder> holder = new TileHolder();
    // Same hand-over as in held(): the RefPtr keeps the holder and the reference from new is
    // dropped.
    holder->release();
    holder->tile = VTLTile(17, DoorDirectionLeft, DoorStateClosed, true, true);
    holder->tile.setHasTorch(true);
    holder->tile.setInRoom(true);
    holder->tile.setLocation({12, 9});
    holder->tile.setItem(armour());
    // The holder owns the actor before the tile is given its bare pointer, so the pointer stays
    // good for as long as the holder lives.
    holder->actor = GoldenActor::create();
    holder->actor->setName("Bat");
    holder->tile.setActor(holder->actor.get());
    return holder;
}

MeleeAttackCount attackCount() {
    // The key is "Number of Marble" here but "Number of Marbles" in an effect sack, and the marble
    // is a plain string instead of a dictionary; the two forms are not interchangeable. Three of
    // the four marbles are of type 2, and unequal counts show whether counts and types stay
    // paired.
    const std::string text =
        "<plist><array><dict><key>Number of Marble</key><string>1</string><key>Type of Marble</key>"
        "<string>1</string></dict><dict><key>Number of Marble</key><string>3</string><key>Type of "
        "Marble</key>"
        "<string>2</string></dict></array></plist>";
    MeleeAttackCount count;
    // The root of this text is an array, so the cast asks for one; a dictionary would give null.
    count.initWithCounts(
        dynamic_cast<engine::Array*>(engine::PropertyList::readData(text.data(), text.size())));
    return count;
}

// Every key of a monster's own set, with as little of the actor as it takes.
engine::RefPtr<engine::Ref> monster() {
    Monster* monster = Monster::create();
    monster->setName("Robot");
    monster->setAmmoName("Arrow");
    monster->setExplodesOnDeath(true);
    monster->setIsBeast(true);
    monster->setIntLevel(IntLevelVegetable);
    monster->setMeleeDamageMin(3);
    monster->setMeleeDamageMax(5);
    monster->setMeleeCritMultiplier(2);
    monster->setMeleeCritChance(15);
    monster->setMeleeDamageType(DmgTypeFire);
    monster->setMeleeKnockbackRange(VTLRange(1, 2));
    monster->setMeleeKnockbackChance(40);
    monster->setMeleeBackstab(true);
    monster->setMeleeAttackCount(attackCount());
    monster->setDelayBetweenMeleeAttacks(0.25f);
    monster->setRangedDamageMin(2);
    monster->setRangedDamageMax(4);
    monster->setRangedCritPercent(10);
    monster->setRangedCritMultiplier(3);
    monster->setRangedDamageType(DmgTypeMagic);
    // Two drops with different names and chances show both that the list keeps its order and that
    // each chance stays with its item.
    monster->addItemDrop(ItemDropData("Bone", 20));
    monster->addItemDrop(ItemDropData("Health Potion", 50));
    monster->setChanceToDropItem(30);
    monster->addTraitName("Love");
    monster->addTraitName("Peace");
    monster->balanceForMultiplayer(1.5f);
    // Four different numbers, so exchanged channels would change the record.
    monster->setTint(255, 128, 64, 200);
    return monster;
}

// The level's own plain values are registered by the level's types.
template <typename T>
void registerWorldHolder() {
    // SetUp leaves the world types out, so cases that need them register them here. The holder
    // alone would not be enough to restore the value inside it.
    registerHolder<T>();
    registerWorldSerializeableTypes();
}

void registerMonster() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    // SetUp has just put GoldenActor under this number, and it must go before Monster can take the
    // place. Otherwise the file would be restored as a plain actor without the monster's keys.
    factory.unregisterType(kActorType);
    factory.registerEngineType<Monster>(kActorType, "Monster");
    registerWorldSerializeableTypes();
}

// The name also picks the golden file and ends the test's name. The object comes from a function
// because the table is built before SetUp runs, when neither the resource root, the types nor the
// seed is in place. The root type is the one the restoring policy accepts at the top.
struct GoldenCase {
    const char* name;
    int rootType;
    std::function<engine::RefPtr<engine::Ref>()> make;
    // Registers the test's own root type, when the root is one.
    std::function<void()> registerRoot;
};

// Names the case in failure messages.
void PrintTo(const GoldenCase& goldenCase, std::ostream* stream) {
    *stream << goldenCase.name;
}

// An empty std::function throws when called, so cases without a root of their own get this one and
// SetUp can call registerRoot without a check.
void noRootToRegister() {}

// Tiles are registered by the level's own types; until then the test registers them for itself.
bool& tileRegisteredHere() {
    // Remembers across SetUp and TearDown who registered the tile type. It is returned by
    // reference because one side sets it and the other clears it.
    static bool registered = false;
    return registered;
}

void registerTileHolder() {
    ObjectFactory& factory = ObjectFactory::getInstance();
    factory.registerEngineType<TileHolder>(kHolderType, "TileHolder");
    // The world types stay registered once a case has brought them in, so whether the number is
    // taken depends on which tests ran earlier in the process.
    if (!factory.isRegistered(38)) {
        factory.registerPlainType<VTLTile>(38, "VTLTile");
        tileRegisteredHere() = true;
    }
}

const std::vector<GoldenCase>& goldenCases() {
    // To add a class that can be a root, give its own type number and noRootToRegister. To add a
    // plain value, wrap it with held(), use the holder's number and register the matching holder.
    // Either way a file of the same name must be committed, and its type number must appear in
    // anyTypeBelow() if it can stand inside another record.
    static const std::vector<GoldenCase> cases{
        {"MapPoint", kHolderType, [] { return held(MapPoint(3, -4)); }, registerHolder<MapPoint>},
        {"MapPointObject", 30,
         [] {
             return engine::RefPtr<engine::Ref>(MapPointObject::create({-2, 7}));
         },
         noRootToRegister},
        {"VTLRange", kHolderType, [] { return held(VTLRange(2, 5)); }, registerHolder<VTLRange>},
        {"HighScoreEntry", kHolderType, [] { return held(scoreEntry()); }, registerHolder<HighScoreEntry>},
        {"MonsterKillDictionaryEntry", 33,
         [] { return engine::RefPtr<engine::Ref>(MonsterKillDictionaryEntry::create("Bat", 3, 10)); },
         noRootToRegister},
        {"GameSettings", 19, settings, noRootToRegister},
        {"TurnActionModel", 58, turnActionModel, noRootToRegister},
        {"SummonTurnActionModel", 59, summonModel, noRootToRegister},
        {"PeriodicHealthChangeModel", 39, [] { return engine::RefPtr<engine::Ref>(burn()); },
         noRootToRegister},
        {"SlowBuffModel", 51, slow, noRootToRegister},
        {"StatBuffModel", 53, [] { return engine::RefPtr<engine::Ref>(armourDebuff()); }, noRootToRegister},
        {"StatLeechModel", 54, leech, noRootToRegister},
        {"SuperItemEffect", 56, itemEffect, noRootToRegister},
        {"TriggeredBuff", 57, triggeredBuff, noRootToRegister},
        {"WeaponProficiency", kHolderType, proficiency, registerHolder<WeaponProficiency>},
        {"SuperItem", 55, placedWeapon, noRootToRegister},
        {"Actor", kActorType, [] { return engine::RefPtr<engine::Ref>(actor()); }, noRootToRegister},
        {"VTLTile", kHolderType, tile, registerTileHolder},
        {"ItemDropData", kHolderType, [] { return held(ItemDropData("Bone", 20)); },
         registerWorldHolder<ItemDropData>},
        {"MeleeAttackCount", kHolderType, [] { return held(attackCount()); },
         registerWorldHolder<MeleeAttackCount>},
        {"Monster", kActorType, monster, registerMonster},
    };
    return cases;
}

std::string goldenPath(const std::string& name) {
    // "MapPoint" gives the file MapPoint.vtl in the golden folder. The path is built from the
    // fixtures folder itself, so the resource root that SetUp points at the items does not matter.
    return std::string(VTL_FIXTURES_DIR) + "/archive/golden/" + name + ".vtl";
}

std::string readGolden(const std::string& name) {
    // Binary mode keeps line ends as committed, since the comparison is by bytes. A file that
    // cannot be opened yields an empty text instead of an error, which the writing test checks
    // for.
    std::ifstream file(goldenPath(name), std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// "" when the texts agree, else the first line where they part, so that a failure names the key.
std::string firstDifference(const std::string& written, const std::string& golden) {
    std::istringstream writtenLines(written);
    std::istringstream goldenLines(golden);
    std::string writtenLine;
    std::string goldenLine;
    for (int number = 1;; ++number) {
        // Each stream is read in its own statement, so both move on in every round. Joined in one
        // condition, the second read could be skipped and the lines would no longer line up.
        const bool moreWritten = static_cast<bool>(std::getline(writtenLines, writtenLine));
        const bool moreGolden = static_cast<bool>(std::getline(goldenLines, goldenLine));
        if (!moreWritten && !moreGolden) {
            // getline drops the line feed, so "a" and "a" with a line feed after it agree line by
            // line; only the comparison of the whole texts tells them apart.
            return written == golden ? "" : "the texts differ in their last line feed";
        }
        if (!moreWritten || !moreGolden || writtenLine != goldenLine) {
            return "line " + std::to_string(number) + ": written \"" + (moreWritten ? writtenLine : "<end>") +
                   "\", committed \"" + (moreGolden ? goldenLine : "<end>") + "\"";
        }
    }
}

std::string archiveOf(engine::Ref* root) {
    // The holders inherit from Ref and the serializeable side separately, so only a dynamic cast
    // can cross from one to the other. A new writer for each call carries nothing over from an
    // earlier archive.
    return ArchiveWriter().buildArchiveText(dynamic_cast<VTLSerializeableObject*>(root));
}

// Every saved type of the cases may stand below the root.
ArchivePolicy anyTypeBelow(int rootType) {
    // The holder's number is absent on purpose of its role: a holder is only ever the root. When a
    // golden record gains a nested object of another type, its number has to be added here for the
    // file to be restored.
    return ArchivePolicy(rootType, {2,  19, 24, 26, 29, 30, 32, 33, 37, 38,        39,
                                    51, 53, 54, 55, 56, 57, 58, 59, 63, kActorType});
}

class GoldenRecordsTest : public testing::TestWithParam<GoldenCase> {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/items");
        // The root is switched first, so that item data loaded after the reset comes from the
        // fixture items.
        resetItemDict();
        registerCoreSerializeableTypes();
        registerLoopSerializeableTypes();
        registerEffectsSerializeableTypes();
        registerItemsSerializeableTypes();
        registerMetaSerializeableTypes();
        ArchiveWriter::setEchoToStandardOutput(false);
        ObjectFactory& factory = ObjectFactory::getInstance();
        // Frees the two shared numbers, whoever took them before, including the registration calls
        // above.
        factory.unregisterType(kHolderType);
        factory.unregisterType(kActorType);
        factory.registerEngineType<GoldenActor>(kActorType, "GoldenActor");
        // Comes after GoldenActor is registered because the monster case replaces that very entry.
        GetParam().registerRoot();
        // Seeding is the last step, so that numbers drawn during registration cannot shift the
        // sequence the case's builder starts from.
        srand48(7);
    }
    void TearDown() override {
        ObjectFactory& factory = ObjectFactory::getInstance();
        factory.unregisterType(kHolderType);
        factory.unregisterType(kActorType);
        // Only a tile type that this test registered is taken back; one that came with the world
        // types stays.
        if (tileRegisteredHere()) {
            factory.unregisterType(38);
            tileRegisteredHere() = false;
        }
        engine::AutoreleasePool::getInstance().drain();
    }
};

TEST_P(GoldenRecordsTest, WritesTheCommittedBytes) {
    const std::string golden = readGolden(GetParam().name);
    // The RefPtr returned by make() lives until the end of this statement, long enough for the
    // writer to finish with the object.
    const std::string written = archiveOf(GetParam().make());
    ASSERT_FALSE(golden.empty()) << goldenPath(GetParam().name);
    // On a mismatch the message names the first differing line, and the whole written text follows
    // it.
    EXPECT_EQ(firstDifference(written, golden), "") << written;
}

TEST_P(GoldenRecordsTest, RestoresToTheSameBytes) {
    const std::string golden = readGolden(GetParam().name);
    // Starts from the committed file and never calls the builder. A key that is written but no
    // longer read comes back with its default, so the second text differs from the file wherever
    // the builder chose another value.
    engine::Ref* restored = restoreObjectFromArchiveText(golden, anyTypeBelow(GetParam().rootType));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(firstDifference(archiveOf(restored), golden), "");
}

// A kill entry whose description has lost its count, as a slip in an edit would leave it.
class ForgetfulKillEntry : public MonsterKillDictionaryEntry {
protected:
    // The type number is still the base class's, so the record begins like the committed one and
    // parts from it only where killCount is missing.
    void describe(RecordArchive& archive) override {
        archive.field("monsterName", monsterName);
        archive.field("xpYield", xpYield);
    }
};

// Checks the comparison itself, which would be worthless if it let a lost key pass. It only
// writes, so it needs none of the fixture's registrations.
TEST(GoldenRecordsCheckTest, ADescriptionThatDropsAKeyNoLongerMatches) {
    const std::string golden = readGolden("MonsterKillDictionaryEntry");
    engine::RefPtr<ForgetfulKillEntry> entry = new ForgetfulKillEntry();
    entry->release();
    entry->monsterName = "Bat";
    entry->killCount = 3;
    entry->xpYield = 10;
    EXPECT_EQ(firstDifference(archiveOf(entry), golden),
              "line 3: written \"#xpYield:10\", committed \"#killCount:3\"");
}

std::string caseName(const testing::TestParamInfo<GoldenCase>& tested) {
    // GoogleTest appends this to the test name, so case names must be unique and use only letters,
    // digits and underscores.
    return tested.param.name;
}

// Both parameterised tests run for each entry, so the 21 cases make 42 tests; a new entry in the
// table needs no further code here.
INSTANTIATE_TEST_SUITE_P(EverySavedClass, GoldenRecordsTest, testing::ValuesIn(goldenCases()), caseName);

}  // namespace

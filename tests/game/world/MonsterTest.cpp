/*
 * Checks what a monster does once it exists: drawing loot, dying with sound and blast, rescaling
 * for multiplayer, rolling damage, and going through an archive and back. Behaviour tests run on a
 * live scene whose director is stepped by hand, with a device that records audio calls and taps
 * that collect the messages sent. Record tests write a monster to archive text, in some cases edit
 * single lines of it, and restore it. Wherever draws decide the result, srand48 is called before
 * the code under test to make them repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Texture.h"
#include "engine/time/Director.h"
#include "svn/actions/AttackInfo.h"
#include "svn/items/SuperItem.h"

namespace {

// A monster of the fixtures' items on a running level, with a recording audio device.
class MonsterBehaviourTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        director().runWithScene(engine::Scene::create());
        // A step of no length between runWithScene and getRunningScene lets the director take up
        // the scene before the map is added to it.
        director().mainLoop(0.0f);
        director().getRunningScene()->addChild(map.get());
        engine::AudioEngine::getInstance().setDevice(&audio);
    }
    void TearDown() override {
        // The device is a member of this fixture and dies with it, so the audio engine has to let
        // go of it first.
        engine::AudioEngine::getInstance().setDevice(nullptr);
        MonsterTest::TearDown();
        director().mainLoop(0.0f);
        director().end();
    }

    static engine::Director& director() { return engine::Director::getInstance(); }
    void advance(float seconds) {
        // Steps of a hundredth of a second. Adding 0.5 rounds to the nearest frame; without it a
        // product such as 0.9 * 100 that lands just under 90 would lose one.
        for (int frame = 0; frame < static_cast<int>(seconds * 100.0f + 0.5f); ++frame) {
            director().mainLoop(0.01f);
        }
    }
    int soundsNamed(const std::string& name) const {
        int played = 0;
        for (const engine::AudioCall& call : audio.calls()) {
            // The comparisons bind tighter than the conditional, so a call adds one when both the
            // kind and the file match, and zero otherwise.
            played += call.name == "playEffect" && call.fileName() == name ? 1 : 0;
        }
        return played;
    }
    // Sets name, health and cell by hand and reads no definition, so flags, loot and models stay
    // as the constructor leaves them unless a test changes them.
    Monster* monsterOnMap(const std::string& name, MapPoint cell) {
        Monster* monster = Monster::create();
        monster->setName(name);
        monster->setMaxHealth(10.0f);
        monster->setHealth(10.0f);
        // The cell has to be set before spawning, as spawnNewMonster is given nothing else that
        // says where the monster goes.
        monster->setMapPoint(cell);
        map->spawnNewMonster(monster);
        return monster;
    }
    // The monster is not put on the map: dropItem needs no cell, and tests that play the death
    // effects set one themselves.
    static Monster* withLoot(std::vector<ItemDropData> drops, int chanceToDrop) {
        Monster* monster = Monster::create();
        for (const ItemDropData& drop : drops) {
            monster->addItemDrop(drop);
        }
        monster->setChanceToDropItem(chanceToDrop);
        return monster;
    }

    engine::RecordingAudioDevice audio;
};

TEST_F(MonsterBehaviourTest, LootDropsOnlyWithItsChance) {
    LevelMessageTap* drops = tap({MessageTypeItemDropped});
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        // The entry has a chance of 100 but the monster's own chance is 0, and that one decides
        // first.
        Monster* never = withLoot({{"Bone", 100}}, 0);
        never->setMapPoint(MapPointMake(5, 5));
        never->playDeathEffects();
    }
    EXPECT_TRUE(drops->messages.empty());
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        // The potion's chance of 1 is still enough for a drop on each seed: once the monster's own
        // chance has passed, the entries settle which item falls, not whether one does.
        Monster* always = withLoot({{"Bone", 0}, {"Health Potion", 1}}, 100);
        // A column for each seed, x = 7 to 26, so no two items share a cell and the loop below can
        // look at each.
        always->setMapPoint(MapPointMake(6 + static_cast<int>(seed), 5));
        always->playDeathEffects();
        always->playDeathEffects();
    }
    // Forty calls give twenty messages, as a second call on the same monster drops nothing more.
    ASSERT_EQ(drops->messages.size(), 20u);
    for (int x = 7; x <= 26; ++x) {
        SuperItem* item = map->getTileAtPoint(MapPointMake(x, 5))->getItem();
        ASSERT_NE(item, nullptr) << x;
        EXPECT_EQ(item->getName(), "Health Potion");
    }
}

TEST_F(MonsterBehaviourTest, AnEntryOfNoChanceIsNeverDrawn) {
    Monster* monster = withLoot({{"Bone", 0}, {"Health Potion", 50}}, 100);
    srand48(5);
    for (int draw = 0; draw < 50; ++draw) {
        SuperItem* item = monster->dropItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getName(), "Health Potion");
    }
    EXPECT_EQ(withLoot({{"Bone", 0}, {"Health Potion", 0}}, 100)->dropItem(), nullptr);
    // The potion alone could be drawn, but -5 and 5 add up to zero, and a table whose chances add
    // up to nothing gives no item.
    EXPECT_EQ(withLoot({{"Bone", -5}, {"Health Potion", 5}}, 100)->dropItem(), nullptr);
    EXPECT_EQ(withLoot({}, 100)->dropItem(), nullptr);
    // A drawn name that fits no known item also ends in null, so a caller has to expect null even
    // at full chance.
    EXPECT_EQ(withLoot({{"Unknown Thing", 100}}, 100)->dropItem(), nullptr);
}

// The start is randomInt(0, n) modulo n: with every chance at 100 the start's entry is the one dropped.
TEST_F(MonsterBehaviourTest, TheLootWalkStartsAtADrawModuloTheCount) {
    Monster* monster = withLoot({{"Bone", 100}, {"Health Potion", 100}, {"Arrow", 100}}, 100);
    const std::vector<std::string> names = {"Bone", "Health Potion", "Arrow"};
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        // Repeats the first draw of dropItem. randomInt(0, 3) includes both ends and so has four
        // outcomes for three entries: 3 wraps round to 0, which makes Bone the start twice as
        // often as either of the others.
        const long start = lrand48() % 4;
        // The line above used up the first number of the sequence, so the seed is set again for
        // dropItem to draw the same one.
        srand48(seed);
        EXPECT_EQ(monster->dropItem()->getName(), names[static_cast<std::size_t>(start % 3)]) << seed;
    }
}

TEST_F(MonsterBehaviourTest, TheFirstMatchingNameChoosesTheDeathSound) {
    struct Case {
        const char* name;
        const char* sound;
    };
    // Flour Bot and Flour Golem show the order of the tests: a name that fits both Bot and Flour
    // takes the explosion, so the Flour test has to come later.
    const Case cases[] = {
        {"Skeleton Bot", "explode-large.wav"}, {"Robot", "explode-large.wav"},
        {"Big Head", "explode-large.wav"},     {"Mini Satan", "explode-large.wav"},
        {"Flour Bot", "explode-large.wav"},    {"Flour Golem", "Flour_Death.wav"},
        {"Succubus", "Succubus_Death.wav"},    {"Vandella", "Succubus_Death.wav"},
    };
    for (const Case& c : cases) {
        // The count below covers all calls, so those of the case before must be cleared.
        audio.clearCalls();
        Monster* monster = monsterOnMap(c.name, MapPointMake(10, 10));
        monster->playDeathEffects();
        // The second call must add no sound, since the effects play once for each monster.
        monster->playDeathEffects();
        EXPECT_EQ(audio.calls().size(), 1u) << c.name;
        EXPECT_EQ(soundsNamed(c.sound), 1) << c.name;
        // Frees (10, 10) for the monster of the next case.
        map->removeDeadActorFromMap(monster);
    }
    audio.clearCalls();
    // An acolyte that is not casting dies without a sound; the next test covers the one that is.
    monsterOnMap("Acolyte", MapPointMake(11, 11))->playDeathEffects();
    EXPECT_TRUE(audio.calls().empty());
}

TEST_F(MonsterBehaviourTest, ACastingAcolyteBurstsWhenItDies) {
    // Sheet and frame are made in memory, and the frame is registered before setSprite is called,
    // so the test needs no image file.
    engine::Texture* sheet = engine::Texture::createWithSize("Acolyte.png", engine::Size(40, 40));
    engine::SpriteFrameCache::getInstance().addSpriteFrame(
        engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 40, 40)), "Acolyte_01.png");
    Monster* acolyte = monsterOnMap("Acolyte", MapPointMake(10, 10));
    acolyte->setSprite("Acolyte", "Acolyte", "Acolyte");
    // The running cast animation is what brings on the burst. Its direction is carried over:
    // cast-right turns into explode-right.
    acolyte->playAnimation("cast-right", true);
    acolyte->playDeathEffects();
    EXPECT_EQ(soundsNamed("explode-small.wav"), 1);
    EXPECT_EQ(acolyte->getCurrentAnimationName(), "explode-right");
}

// The blast holds the turn engine, strikes every actor on the nine cells (the dying monster's own
// included) and lets go a second later.
TEST_F(MonsterBehaviourTest, AnExplodingMonsterStrikesTheNineCellsAroundIt) {
    Monster* robot = monsterOnMap("Robot", MapPointMake(10, 10));
    // The name Robot chooses the sound and nothing more; the blast depends on this flag.
    robot->setExplodesOnDeath(true);
    // One neighbour straight on, one on the diagonal, and one two columns away, which lies just
    // outside the nine cells.
    actorOnMap("North", MapPointMake(10, 11));
    actorOnMap("Corner", MapPointMake(9, 9));
    actorOnMap("Outside", MapPointMake(12, 10));
    LevelMessageTap* listener =
        tap({MessageTypeHoldTurns, MessageTypeAttackConnected, MessageTypeReleaseTurns});
    robot->playDeathEffects();
    EXPECT_EQ(soundsNamed("explode-large.wav"), 1);
    // One hold, then one attack for each of the three actors in reach. The release is not there
    // yet, because it waits for time to pass.
    ASSERT_EQ(listener->types(), (std::vector<int>{53, 25, 25, 25}));
    std::vector<std::string> struck;
    // Starts at 1 to pass over the hold message, which is not an attack.
    for (std::size_t index = 1; index < listener->messages.size(); ++index) {
        VTLMessage* message = listener->messages[index].get();
        auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->source, MapPointMake(10, 10));
        EXPECT_EQ(info->range, AttackRangeMelee);
        EXPECT_EQ(info->damage, 20.0f);
        EXPECT_EQ(info->accuracy, 100);
        EXPECT_FALSE(info->critical || info->backstab);
        EXPECT_EQ(info->damageType, DmgTypePhysical);
        // The blast pushes nobody, so it has no direction and a landing cell that lies off the
        // map.
        EXPECT_EQ(info->direction, DirectionNone);
        EXPECT_EQ(info->knockbackLanding, MapPointMake(-1, -1));
        // No turn action stands behind the blast, so a listener to this message has to cope with a
        // null one.
        EXPECT_EQ(message->objectForArg(MessageArgTurnAction), nullptr);
        struck.push_back(info->description);
    }
    // The cells are visited in rising order: (9, 9), (10, 10), (10, 11). The dying monster gets
    // its own strike in between.
    EXPECT_EQ(struck, (std::vector<std::string>{"Robot exploded on Corner", "Robot exploded on Robot",
                                                "Robot exploded on North"}));
    // Steps to just before and then just past the full second, so a release that comes early fails
    // as well as one that comes late.
    advance(0.9f);
    EXPECT_EQ(listener->types().size(), 4u);
    advance(0.2f);
    EXPECT_EQ(listener->types().back(), 54);
    EXPECT_EQ(listener->types().size(), 5u);
    // A second death call sends neither a new hold nor new strikes.
    robot->playDeathEffects();
    EXPECT_EQ(listener->types().size(), 5u);
}

TEST_F(MonsterBehaviourTest, BalancingRescalesFromTheFactorItWasBalancedFor) {
    Monster* monster = Monster::create();
    monster->setMeleeDamageMin(3);
    monster->setMeleeDamageMax(5);
    monster->setRangedDamageMin(10);
    monster->setRangedDamageMax(-7);
    monster->setMaxHealth(20.0f);
    monster->setHealth(10.0f);
    // Damage is scaled and cut toward zero: 3 * 1.32 = 3.96 gives 3, 6.6 gives 6, 13.2 gives 13
    // and -9.24 gives -9. Health is a float and keeps its fraction, and current health keeps its
    // share of the maximum, here one half.
    monster->balanceForMultiplayer(1.32f);
    EXPECT_EQ(monster->getMeleeDamageMin(), 3);
    EXPECT_EQ(monster->getMeleeDamageMax(), 6);
    EXPECT_EQ(monster->getRangedDamageMin(), 13);
    EXPECT_EQ(monster->getRangedDamageMax(), -9);
    EXPECT_FLOAT_EQ(monster->getMaxHealth(), 26.4f);
    EXPECT_FLOAT_EQ(monster->getHealth(), 13.2f);
    // The numbers are scaled by the new factor over the current one, so the same factor again is a
    // ratio of 1 and changes nothing.
    monster->balanceForMultiplayer(1.32f);
    EXPECT_EQ(monster->getMeleeDamageMax(), 6);
    EXPECT_FLOAT_EQ(monster->getMaxHealth(), 26.4f);
    // Going back does not restore the damage: 3 / 1.32 = 2.27 gives 2 and 6 / 1.32 = 4.54 gives 4,
    // where 3 and 5 stood at first. Health had no fraction cut off and returns to 20 and 10.
    monster->balanceForMultiplayer(1.0f);
    EXPECT_EQ(monster->getMeleeDamageMin(), 2);
    EXPECT_EQ(monster->getMeleeDamageMax(), 4);
    EXPECT_FLOAT_EQ(monster->getMaxHealth(), 20.0f);
    EXPECT_FLOAT_EQ(monster->getHealth(), 10.0f);
    EXPECT_EQ(monster->getCurrentMultiplayerFactor(), 1.0f);
}

TEST_F(MonsterBehaviourTest, BalancingWithoutMaximumHealthLeavesTheHealth) {
    Monster* monster = Monster::create();
    // Current health is kept as a share of the maximum, and with a maximum of 0 that share would
    // be 0 / 0. The health must stay 0, while the factor is still recorded for the next rescaling.
    monster->balanceForMultiplayer(1.32f);
    EXPECT_EQ(monster->getMaxHealth(), 0.0f);
    EXPECT_EQ(monster->getHealth(), 0.0f);
    EXPECT_EQ(monster->getCurrentMultiplayerFactor(), 1.32f);
}

TEST_F(MonsterBehaviourTest, RollsStayInTheirRanges) {
    Monster* monster = Monster::createMonsterWithName("Rat");
    // A range with equal ends leaves one possible result.
    monster->setRangedDamageMin(7);
    monster->setRangedDamageMax(7);
    std::set<float> melee;
    srand48(9);
    for (int draw = 0; draw < 100; ++draw) {
        melee.insert(monster->rollMeleeDamage());
        EXPECT_EQ(monster->rollRangedDamage(), 7.0f);
    }
    // Both ends of the melee range can be rolled, so 3 and 5 belong to the set.
    EXPECT_EQ(melee, (std::set<float>{3.0f, 4.0f, 5.0f}));
    // A chance of 0 must never hit and one of 100 must never miss; a roll range that is off by one
    // at either end would show up here.
    monster->setMeleeCritChance(0);
    monster->setChanceToDropItem(100);
    for (int draw = 0; draw < 20; ++draw) {
        EXPECT_FALSE(monster->rollMeleeCrit());
        EXPECT_TRUE(monster->rollForItemDrop());
    }
}

class MonsterRecordTest : public MonsterTest {
protected:
    static Monster* restoreMonster(const std::string& text) {
        const ArchivePolicy policy(Monster::kSerializeableType,
                                   {26, 29, 30, 32, 37, 55, 58, 59, 2, 17, 54, 51, 45});
        // The cast turns an object of another type into null, which is why tests check the copy
        // before they read it.
        return dynamic_cast<Monster*>(restoreObjectFromArchiveText(text, policy));
    }
};

TEST_F(MonsterRecordTest, EveryFieldComesBack) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    rat->addTraitName("Love");
    rat->addTraitName("Peace");
    rat->setTint(255, 0, 0, 128);
    rat->setAmmoName("Arrow");
    rat->setRangedDamageMin(2);
    rat->setRangedDamageMax(4);
    rat->setRangedCritPercent(12);
    rat->setRangedCritMultiplier(3);
    rat->setRangedDamageType(DmgTypeGodly);
    // Balancing comes before archiving so that scaled numbers are written together with their
    // factor. The ranged damage 2 to 4 becomes 3 to 6, and a restore that applied the factor a
    // second time would give other numbers.
    rat->balanceForMultiplayer(1.5f);
    const std::string text = archiveOf(rat);
    // Green is 0, and a zero is left out of the text. It comes back because a missing tint key is
    // read as 0.
    EXPECT_EQ(text.find("#tintG"), std::string::npos);
    Monster* copy = restoreMonster(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "Rat");
    EXPECT_EQ(copy->getMeleeCritChance(), 15);
    EXPECT_EQ(copy->getMeleeDamageMin(), rat->getMeleeDamageMin());
    EXPECT_EQ(copy->getMeleeDamageMax(), rat->getMeleeDamageMax());
    EXPECT_EQ(copy->getMeleeCritMultiplier(), 2);
    EXPECT_EQ(copy->getMeleeDamageType(), DmgTypeFire);
    EXPECT_EQ(copy->getMeleeKnockbackRange().location, 1);
    EXPECT_EQ(copy->getMeleeKnockbackRange().length, 2);
    EXPECT_EQ(copy->getMeleeKnockbackChance(), 40);
    EXPECT_TRUE(copy->getMeleeBackstab());
    EXPECT_EQ(copy->getMeleeAttackCount(), rat->getMeleeAttackCount());
    EXPECT_FLOAT_EQ(copy->getDelayBetweenMeleeAttacks(), 0.25f);
    EXPECT_EQ(copy->getRangedDamageMin(), 3);
    EXPECT_EQ(copy->getRangedDamageMax(), 6);
    EXPECT_EQ(copy->getRangedCritPercent(), 12);
    EXPECT_EQ(copy->getRangedCritMultiplier(), 3);
    EXPECT_EQ(copy->getRangedDamageType(), DmgTypeGodly);
    EXPECT_EQ(copy->getAmmoName(), "Arrow");
    // Rat's definition says YES here, which does not count as a flag, so false is the value that
    // was archived.
    EXPECT_FALSE(copy->getExplodesOnDeath());
    EXPECT_TRUE(copy->getIsBeast());
    EXPECT_EQ(copy->getIntLevel(), IntLevelSmart);
    EXPECT_EQ(copy->getTraitNames(), (std::vector<std::string>{"Love", "Peace"}));
    EXPECT_FLOAT_EQ(copy->getCurrentMultiplayerFactor(), 1.5f);
    ASSERT_EQ(copy->getItemDrops().size(), 2u);
    EXPECT_EQ(copy->getItemDrops()[0].itemName, "Bone");
    EXPECT_EQ(copy->getItemDrops()[0].chanceToDrop, 0);
    EXPECT_EQ(copy->getItemDrops()[1].itemName, "Health Potion");
    EXPECT_EQ(copy->getItemDrops()[1].chanceToDrop, 50);
    EXPECT_EQ(copy->getChanceToDropItem(), 100);
    EXPECT_EQ(copy->getTintR(), 255);
    EXPECT_EQ(copy->getTintG(), 0);
    EXPECT_EQ(copy->getTintB(), 0);
    EXPECT_EQ(copy->getTintA(), 128);
    // One Attack and one aggro: the models come from the archive, and building them again from the
    // definition would have doubled them.
    EXPECT_EQ(modelNames(copy), (std::vector<std::string>{"Attack"}));
    EXPECT_EQ(buffNames(copy), (std::vector<std::string>{"aggro"}));
}

TEST_F(MonsterRecordTest, TheAttackCountIsWrittenPairByPair) {
    Monster* rat = Monster::createMonsterWithName("Rat");
    const std::string text = archiveOf(rat);
    // The keys 1 and 3 add up to the total of 4 marbles, so the key of a pair is its marbles and
    // the value the attack count they stand for: one marble for one attack, three for two.
    for (const char* line : {"#cKey1:1\n", "#cVal1:1\n", "#cKey2:3\n", "#cVal2:2\n", "#totalMarbles:4\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(text.find("cKey3"), std::string::npos);
}

// Missing keys read as the read's own defaults, not the constructor's, and the definition is not read.
TEST_F(MonsterRecordTest, AMissingKeyReadsAsTheReadsDefault) {
    Monster* plain = Monster::create();
    plain->setName("Rat");
    // Differs from the level that a missing key is read as, so the check below can tell the two
    // apart.
    plain->setIntLevel(IntLevelVegetable);
    std::string text = archiveOf(plain);
    // Takes out four lines and leaves the red tint in place, so 255 for red beside 0 for green and
    // alpha shows the effect of the missing keys alone.
    for (const char* line :
         {"#intLevel:2\n", "#tintG:255\n", "#tintA:255\n", "#currentMultiplayerFactor:1.000000\n"}) {
        const std::size_t at = text.find(line);
        // Without a match the position would be npos, and erase throws on that.
        ASSERT_NE(at, std::string::npos) << line;
        text.erase(at, std::string(line).size());
    }
    Monster* copy = restoreMonster(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getIntLevel(), IntLevelSmart);
    EXPECT_EQ(copy->getTintR(), 255);
    EXPECT_EQ(copy->getTintG(), 0);
    EXPECT_EQ(copy->getTintA(), 0);
    EXPECT_EQ(copy->getCurrentMultiplayerFactor(), 1.0f);
    // The name is Rat, whose definition gives 12 health and an attack. Zero health and empty lists
    // show that restoring does not look the definition up.
    EXPECT_EQ(copy->getMaxHealth(), 0.0f);
    EXPECT_TRUE(modelNames(copy).empty());
    EXPECT_EQ(copy->getBuffModels()->count(), 0u);
}

// A factor that is negative, not a number or infinite would rescale every number with it.
TEST_F(MonsterRecordTest, DamagedValuesReadAsSafeOnes) {
    const std::string text = archiveOf(Monster::create());
    const std::string factorLine = "#currentMultiplayerFactor:1.000000\n";
    ASSERT_NE(text.find(factorLine), std::string::npos);
    struct Case {
        const char* line;
        float factor;
    };
    // Zero is refused as well, because rescaling divides by the current factor. The last case is a
    // sound factor that has to come through unchanged, so resetting each value to 1 would not
    // pass.
    const Case cases[] = {
        {"#currentMultiplayerFactor:-2.000000\n", 1.0f}, {"#currentMultiplayerFactor:0\n", 1.0f},
        {"#currentMultiplayerFactor:nan\n", 1.0f},       {"#currentMultiplayerFactor:inf\n", 1.0f},
        {"#currentMultiplayerFactor:-inf\n", 1.0f},      {"#currentMultiplayerFactor:2.5\n", 2.5f}};
    for (const Case& c : cases) {
        std::string damaged = text;
        damaged.replace(damaged.find(factorLine), factorLine.size(), c.line);
        Monster* copy = restoreMonster(damaged);
        ASSERT_NE(copy, nullptr) << c.line;
        EXPECT_EQ(copy->getCurrentMultiplayerFactor(), c.factor) << c.line;
    }
    std::string damaged = text;
    // Four lines take the place of the factor line: three enum values outside their ranges and a
    // tint of -1.
    damaged.replace(damaged.find(factorLine), factorLine.size(),
                    "#intLevel:7\n#meleeDamageType:-3\n#rngDmgType:9\n#tintR:-1\n");
    // The tint line written at first has to go, or the key would stand in the text twice.
    damaged.erase(damaged.find("#tintR:255\n"), std::string("#tintR:255\n").size());
    engine::LogCapture log;
    Monster* copy = restoreMonster(damaged);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getIntLevel(), IntLevelNormal);
    EXPECT_EQ(copy->getMeleeDamageType(), DmgTypePhysical);
    EXPECT_EQ(copy->getRangedDamageType(), DmgTypePhysical);
    // One log line for each of the three enums. The tint is not held to a range when read, so it
    // adds none and stays -1.
    EXPECT_EQ(log.count("out of range"), 3);
    EXPECT_EQ(copy->getTintR(), -1);
    // The tint reaches the sprite when the sprite is made, and there -1 wraps round to 255.
    copy->initializeSprite();
    EXPECT_EQ(copy->getSprite()->getColor().r, 255);
}

}  // namespace

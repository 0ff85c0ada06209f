/*
 * Drives three melee player skills, a bite, a vengeance blow and a leap, through small staged
 * levels and checks the blows, messages, timing and end state. The attacker stands on kHere and
 * its target cell is kRight; a helper builds the action, start runs it and advance moves the
 * clock, while a BlowTap or Recorder created beforehand catches what is sent. The
 * noAnimationToggled setting picks the animated or the quick path, and several tests loop over
 * both. Looping tests call reopen between cases, and the two contract tests close the fixture's
 * level first and open it again at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "engine/data/String.h"
#include "svn/actions/Bite.h"
#include "svn/actions/LeapAttack.h"
#include "svn/actions/SkellyVengeance.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

// A leap from here over kRight lands two cells to the right, on (10, 8), which is why the leap
// tests push defenders onto that cell or wall it off.
const MapPoint kHere(8, 8);
const MapPoint kRight(9, 8);
constexpr float kFrame = 1.0f / 30.0f;

// The returned player is not on the map yet; the caller hands it to put or placeSkiller. The stats
// are fixed so that expected damage and rolls stay the same from test to test, and a test that
// needs another value, such as the bite's accuracy of 70, overrides it afterwards.
Player* playerOfClass(PlayerClass playerClass, const char* weaponName = nullptr) {
    Player* player = Player::create();
    player->setName(stringForPlayerClass(playerClass));
    player->setPlayerClass(playerClass);
    player->setOriginalTeam(TeamPlayers);
    player->setMaxHealth(30.0f);
    player->setHealth(30.0f);
    player->setMaxEnergy(20.0f);
    player->setEnergy(20.0f);
    player->setStrength(10.0f);
    player->setAccuracy(100.0f);
    // Without heavy arms a Bruiser could not put on the club or the dino fist, so this has to be
    // set before the weapon is equipped below.
    if (playerClass == PlayerClassBruiser) {
        player->setHeavyArms(1.0f);
    }
    // A null name leaves the player bare-handed, which the equipment test uses as a case of its
    // own.
    if (weaponName != nullptr) {
        player->changeEquipItem(itemWithName(weaponName, false), ItemSlotAutomatic, true);
    }
    return player;
}

// What a player wears and carries, by item name.
std::vector<std::string> equipmentOf(Player* player) {
    // An empty slot still gets a "-" entry, so an item that moves from one slot to another changes
    // the list. The "|" parts worn from carried: a club moved from the hand to the pack also
    // compares as different. The loop relies on the slots from ItemSlotArmor to ItemSlotRingRight
    // having consecutive values.
    std::vector<std::string> names;
    for (int slot = ItemSlotArmor; slot <= ItemSlotRingRight; ++slot) {
        SuperItem* item = player->getItemEquippedToSlot(static_cast<_itemSlot>(slot));
        names.push_back(item != nullptr ? item->getName() : "-");
    }
    names.push_back("|");
    for (engine::Ref* entry : *player->getInventory()) {
        names.push_back(static_cast<SuperItem*>(entry)->getName());
    }
    return names;
}

class MeleeSkillsTest : public SkillFixture {};

// --- Bite ---

Bite* biteFor(Actor* actor) {
    return Bite::create(actor, makeBiteTurnActionModel());
}

// The draws of one bite: the 4 % critical check, then the hit by the attacker's own chance (70 %).
void scriptBite(bool critical, bool hits) {
    // The first argument is the number a roll from 1 to 100 must exceed. Above 96 leaves 97 to
    // 100, which is 4 %, and above 30 leaves 31 to 100, which is the 70 % of an attacker with
    // accuracy 70. The seed fixes the order of draws too, so call this right before the bite
    // starts; a draw in between would shift both results.
    seedForDraws({d100(96, critical), d100(30, hits)});
}

// The outcome is decided before the blow is sent and travels in its accuracy: 200 for a hit, 0 for
// a miss. A critical that misses keeps its critical flag and its damage of 60, but its type falls
// back from godly to physical, which the last case pins down.
TEST_F(MeleeSkillsTest, ABiteAlwaysHitsOrAlwaysMisses) {
    struct BiteCase {
        bool critical;
        bool hits;
        int accuracy;
        _dmgType type;
    };
    for (const BiteCase& bite : std::vector<BiteCase>{{false, true, 200, DmgTypePhysical},
                                                      {false, false, 0, DmgTypePhysical},
                                                      {true, true, 200, DmgTypeGodly},
                                                      {true, false, 0, DmgTypePhysical}}) {
        SCOPED_TRACE(std::to_string(bite.accuracy) + (bite.critical ? " critical" : ""));
        getGameSettings()->noAnimationToggled = true;
        Player* dino = put(playerOfClass(PlayerClassBruiser), kHere);
        // This matches the threshold of 30 in scriptBite; with the helper's accuracy of 100 the
        // scripted second draw would no longer stand for the attacker's own chance.
        dino->setAccuracy(70.0f);
        put(target("Goblin", 100.0f), kRight);
        BlowTap* blows = BlowTap::create();
        scriptBite(bite.critical, bite.hits);
        start(biteFor(dino), kRight);
        // No advance comes between start and this line, so the test also requires that the quick
        // path delivers its blow within start. The tap must have caught exactly one.
        const BlowTap::Blow& blow = blows->only();
        EXPECT_EQ(bite.accuracy, blow.record->accuracy);
        EXPECT_EQ(bite.type, blow.damageType);
        EXPECT_EQ(bite.critical, blow.record->critical);
        // The damage is compared on misses as well, since the amount is filled in whatever the
        // accuracy: 60 for a critical and 15 otherwise, four to one.
        EXPECT_FLOAT_EQ(bite.critical ? 60.0f : 15.0f, blow.damage);
        EXPECT_EQ(MapPoint(-1, -1), blow.knockback);
        EXPECT_EQ("Dino Normal-Fist", blow.record->weapon->getName());
        reopen();
    }
}

// A critical bite whose roll outweighs the defender's health eats it once the blow has killed it.
TEST_F(MeleeSkillsTest, ACriticalBiteThatKillsEatsTheDefender) {
    // The animated and the quick bite must reach the same result, so the same checks run on both
    // after two seconds, enough for either to finish.
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        Player* dino = put(playerOfClass(PlayerClassBruiser), kHere);
        dino->setBelly(50.0f);
        // A critical bite is worth 60, as the test above shows, far more than these 12 points of
        // health, so the condition for eating is met with a wide margin.
        TestActor* meal = put(target("Goblin", 12.0f), kRight);
        Recorder* log = Recorder::create({MessageTypeLogRequested});
        scriptBite(true, true);
        start(biteFor(dino), kRight);
        advance(2.0, kFrame);
        EXPECT_LE(meal->getHealth(), 0.0f);
        // The meal adds 20 to the belly of 50 set above. The exact value, like the count of one
        // log line below, would reveal a defender that is eaten twice.
        EXPECT_FLOAT_EQ(70.0f, dino->getBelly());
        const std::vector<std::string> lines = log->texts();
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Dino ate Goblin"));
        EXPECT_FALSE(meal->getSprite()->isVisible());
        reopen();
    }
}

// A shield that blocks the bite, or a boss (never bitten critically), is not eaten.
TEST_F(MeleeSkillsTest, ABlockedBiteOrABossIsNotEaten) {
    for (const bool boss : {false, true}) {
        for (const bool animated : {true, false}) {
            SCOPED_TRACE(std::string(boss ? "boss" : "shield") + (animated ? ", animated" : ", quick"));
            getGameSettings()->noAnimationToggled = !animated;
            Player* dino = put(playerOfClass(PlayerClassBruiser), kHere);
            dino->setBelly(50.0f);
            TestActor* defender =
                boss ? put(target("Genie", 12.0f), kRight) : put(ShieldedTarget::create("Goblin"), kRight);
            defender->setIsBoss(boss);
            // These are the same draws that get the Goblin eaten in the test above, so what makes
            // the difference here is the defender: its shield or its being a boss.
            scriptBite(true, true);
            start(biteFor(dino), kRight);
            advance(2.0, kFrame);
            EXPECT_FLOAT_EQ(50.0f, dino->getBelly());
            EXPECT_TRUE(defender->getSprite()->isVisible());
            reopen();
        }
    }
}

// The dino fist goes on once per bite, also when an empty target sends the animated bite down the
// quick path, and comes off again: what the player wears and carries is as before.
TEST_F(MeleeSkillsTest, ABiteLeavesTheEquipmentAsItWas) {
    // The cases cross a held weapon with bare hands and a defender with an empty cell, because
    // putting the fist on and taking it off must balance on the ordinary way through the bite and
    // on the fallback taken when nobody is there.
    struct EquipCase {
        const char* weapon;
        bool defender;
        bool animated;
    };
    for (const EquipCase& equip : std::vector<EquipCase>{{"Bruiser Club", true, true},
                                                         {"Bruiser Club", false, true},
                                                         {"Bruiser Club", true, false},
                                                         {nullptr, true, true},
                                                         {nullptr, false, false}}) {
        SCOPED_TRACE(std::string(equip.weapon != nullptr ? equip.weapon : "bare hands") +
                     (equip.defender ? ", defender" : ", empty cell") +
                     (equip.animated ? ", animated" : ", quick"));
        getGameSettings()->noAnimationToggled = !equip.animated;
        Player* dino = put(playerOfClass(PlayerClassBruiser, equip.weapon), kHere);
        // Something in the pack makes the carried half of the comparison meaningful; a fist left
        // behind in the inventory, or a club that landed there, would show next to the Rocket.
        dino->addItemToInventory(itemWithName("Rocket", false));
        if (equip.defender) {
            // Even a critical bite of 60 leaves this Goblin standing, so the unscripted rolls
            // cannot bring eating into this test.
            put(target("Goblin", 100.0f), kRight);
        }
        const std::vector<std::string> before = equipmentOf(dino);
        // The recorder comes after the club is equipped and the Rocket added, so changes made
        // while setting up are not counted.
        Recorder* changes = Recorder::create({MessageTypeEquipmentChanged});
        start(biteFor(dino), kRight);
        advance(1.5, kFrame);
        EXPECT_EQ(before, equipmentOf(dino));
        // A held weapon gives two change messages and bare hands give one, on both paths and with
        // or without a defender. An exact count is used because comparing the equipment before and
        // after would not notice a fist put on and taken off twice.
        EXPECT_EQ(equip.weapon != nullptr ? 2 : 1, changes->count(MessageTypeEquipmentChanged));
        reopen();
    }
}

// A Bruiser wears only what is marked for heavy arms; the shipped dino fist is.
TEST_F(MeleeSkillsTest, ABruiserCanWearTheShippedDinoFist) {
    // The root has to point at the shipped resources before initItemDict runs, and the dictionary
    // is reset in between, so that the fist looked up below is the shipped item and not the
    // fixture's.
    engine::FileUtils::getInstance().setResourceRoot(VTL_RESOURCES_DIR);
    resetItemDict();
    initItemDict();
    Player* dino = put(playerOfClass(PlayerClassBruiser), kHere);
    Bite* bite = biteFor(dino);
    // The fist is put on directly, without running a bite, so a failure here points at the item's
    // data or at the rule for wearing it rather than at the bite's course.
    bite->equipFist();
    ASSERT_NE(nullptr, dino->getWeapon());
    EXPECT_EQ("Dino Normal-Fist", dino->getWeapon()->getName());
}

// --- Skelly Vengeance ---

SkellyVengeance* vengeanceFor(Actor* actor) {
    return SkellyVengeance::create(actor, TurnActionModel::buildPlayerSkillTaM("Skelly Vengeance"));
}

// Two stored kills at level 4 give one magic blow of 58. The test follows the counter through
// three stages: building the action leaves it at 2, a positive counter makes the skill usable, and
// carrying it out brings it to 0.
TEST_F(MeleeSkillsTest, SkellyVengeanceSpendsTheBackstabKills) {
    TestActor* scoundrel = put(target("Scoundrel", 30.0f, TeamPlayers), kHere);
    scoundrel->setLevel(4);
    scoundrel->setBackstabCounter(2);
    put(target("Goblin", 100.0f), kRight);
    SkellyVengeance* vengeance = vengeanceFor(scoundrel);
    EXPECT_EQ(2, scoundrel->getBackstabCounter()) << "building it spends nothing";
    EXPECT_FLOAT_EQ(1.0f, vengeance->utilityOfExecution());
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeAttackConnected, MessageTypeActorActionEnded});
    start(vengeance, kRight);
    advance(3.0, kFrame);
    const BlowTap::Blow& blow = blows->only();
    EXPECT_FLOAT_EQ(58.0f, blow.damage);
    EXPECT_EQ(DmgTypeMagic, blow.damageType);
    EXPECT_FALSE(blow.record->critical);
    EXPECT_EQ(0, scoundrel->getBackstabCounter());
    // At 30 frames a second a step takes about 0.033 s, so the tolerance of 0.04 allows the blow
    // and the end to fall one frame late but not two.
    EXPECT_NEAR(1.3, tap->timeOf(MessageTypeAttackConnected), 0.04);
    EXPECT_NEAR(2.6, tap->timeOf(MessageTypeActorActionEnded), 0.04);
    const std::vector<std::string> sounds = stage.audio.effectsPlayed();
    const auto attack = std::find(sounds.begin(), sounds.end(), "SkellyAttack.wav");
    ASSERT_NE(sounds.end(), attack);
    // The search starts at the attack sound instead of the beginning, so this checks the order as
    // well as the presence: a hit sound played before the attack would not be found.
    EXPECT_NE(sounds.end(), std::find(attack, sounds.end(), "SkellyHit.wav"));
}

// The refusal is noticed when the utility is asked for, before anything is started: it answers 0
// and logs one line telling the player what is lacking.
TEST_F(MeleeSkillsTest, SkellyVengeanceWithoutKillsIsRefused) {
    TestActor* scoundrel = put(target("Scoundrel", 30.0f, TeamPlayers), kHere);
    Recorder* log = Recorder::create({MessageTypeLogRequested});
    EXPECT_FLOAT_EQ(0.0f, vengeanceFor(scoundrel)->utilityOfExecution());
    EXPECT_EQ(std::vector<std::string>{"Get kills with backstabs first!"}, log->texts());
}

// The bite's and the vengeance's contract in both paths, at nobody, at a defender, at one whose shield
// blocks, at one the bite eats and, for the bite, with the fist on and off around each blow.
TEST_F(MeleeSkillsTest, BitesAndVengeanceKeepTheContract) {
    // The contract check hands levels of its own to the callback, so the fixture's level is closed
    // meanwhile and reopened after the loop, leaving TearDown the open level it would find after
    // other tests.
    stage.close();
    struct BlowCase {
        const char* name;
        bool vengeance;
        // Puts the defender, if there is one, into the level after the attacker is there. Leaving
        // it empty makes the case of a blow at nobody.
        std::function<void(LevelStage&)> furnish;
    };
    const std::vector<BlowCase> cases = {
        {"bite at nobody", false, [](LevelStage&) {}},
        {"bite", false, [](LevelStage& level) { placeSkiller(level, target("Goblin", 100.0f), kRight); }},
        {"bite blocked", false,
         [](LevelStage& level) { placeSkiller(level, ShieldedTarget::create("Goblin"), kRight); }},
        {"bite that may eat", false,
         [](LevelStage& level) { placeSkiller(level, target("Goblin", 2.0f), kRight); }},
        {"vengeance at nobody", true, [](LevelStage&) {}},
        {"vengeance", true, [](LevelStage& level) { placeSkiller(level, target("Goblin", 100.0f), kRight); }},
        {"vengeance blocked", true,
         [](LevelStage& level) { placeSkiller(level, ShieldedTarget::create("Goblin"), kRight); }},
    };
    for (const BlowCase& blow : cases) {
        SCOPED_TRACE(blow.name);
        // The callback builds the whole scene anew from the level it is given, so no attacker or
        // defender carries over from one run to another. It captures the case by reference, which
        // holds because it is used within this loop pass.
        expectContractForSeeds([&](LevelStage& level) {
            useSkillResources();
            action_contract::Stage staged;
            if (blow.vengeance) {
                TestActor* scoundrel = placeSkiller(level, target("Scoundrel", 30.0f, TeamPlayers), kHere);
                // One kill is the least that lets the skill run; with a counter of 0 its utility
                // is 0, as the refusal test shows.
                scoundrel->setBackstabCounter(1);
                staged.action = vengeanceFor(scoundrel);
            } else {
                // The club gives the fist a weapon to displace and restore, so the equipment
                // messages around the blow are part of what the contract check sees.
                staged.action =
                    biteFor(placeSkiller(level, playerOfClass(PlayerClassBruiser, "Bruiser Club"), kHere));
            }
            blow.furnish(level);
            staged.action->setTargetLocation(kRight);
            return staged;
        });
    }
    open();
}

// --- Leap Attack ---

LeapAttack* leapFor(Actor* actor) {
    return LeapAttack::create(actor, TurnActionModel::buildPlayerSkillTaM("Leap Attack"));
}

// Three enemies stand beside the scoundrel, and two of them have their landing cell taken: the one
// above by a wall at (0, 2), the one to the left by an actor at (-2, 0). What remains is the
// right-hand neighbour at offset (1, 0), whose far cell (2, 0) is free.
TEST_F(MeleeSkillsTest, ALeapIsOfferedOnlyOverAnEnemyWithRoomBeyond) {
    Player* scoundrel = put(playerOfClass(PlayerClassScoundrel), kHere);
    for (const MapPoint& cell : {kHere + MapPoint(1, 0), kHere + MapPoint(0, 1), kHere + MapPoint(-1, 0)}) {
        put(target("Goblin"), cell)->setPlayerCanTarget(true);
    }
    stage.wall(kHere + MapPoint(0, 2));
    put(target("Behind"), kHere + MapPoint(-2, 0));
    std::vector<MapPoint> offered = leapFor(scoundrel)->getTargetingOffsets(1);
    EXPECT_EQ(std::vector<MapPoint>{MapPoint(1, 0)}, offered);

    scoundrel->changeEquipItem(itemWithName("Short Bow", false), ItemSlotAutomatic, true);
    // The leap is built again after the bow is equipped, so it starts from the weapon now in hand.
    // The Goblin on kRight was a valid choice above, which leaves the bow as the reason for the 0.
    LeapAttack* leap = leapFor(scoundrel);
    leap->setTargetLocation(kRight);
    EXPECT_FLOAT_EQ(0.0f, leap->utilityOfExecution()) << "not with a bow in hand";
}

// Facing right: the hold, a hop along the curve (a quarter of the way up and back down, 15 points high
// at its middle), the landing two cells right and the release 0.2 s after it.
TEST_F(MeleeSkillsTest, ALeapArcsOverTheDefenderAndLandsBeyond) {
    TestActor* leaper = put(target("Scoundrel", 30.0f, TeamPlayers), kHere);
    TestActor* defender = put(target("Goblin", 100.0f), kRight);
    Recorder* tap =
        Recorder::create({MessageTypeHoldTurns, MessageTypeReleaseTurns, MessageTypeAttackConnected});
    // The start position is kept before the leap begins, because the later checks measure how far
    // the sprite has moved from it.
    const engine::Vec2 from = leaper->getPosition();
    start(leapFor(leaper), kRight);
    EXPECT_EQ(1, tap->count(MessageTypeHoldTurns));
    advance(0.3, kFrame);
    EXPECT_NEAR(0.0f, leaper->getPositionX() - from.x, 0.01f);
    advance(0.2, kFrame);
    // The height follows 60 * t * (1 - t), where t is the share of the curve covered. At t = 0.25
    // this gives 11.25 points, and at t = 0.5 it gives the 15 points checked next.
    const float rise = 60.0f * 0.25f * 0.75f;
    EXPECT_NEAR(rise, leaper->getPositionY() - from.y, 0.6f) << "a quarter of the way along the curve";
    advance(0.2, kFrame);
    EXPECT_NEAR(15.0f, leaper->getPositionY() - from.y, 0.6f);
    // A cell is 40 points wide, so halfway through a leap of two cells the sprite is one cell
    // along, right above the defender.
    EXPECT_NEAR(40.0f, leaper->getPositionX() - from.x, 1.5f);
    advance(1.3, kFrame);
    EXPECT_EQ(MapPoint(10, 8), leaper->getMapPoint());
    // The position is compared exactly, unlike the checks in flight: the landing has to put the
    // leaper on the centre of its cell and not merely close to it.
    EXPECT_EQ(VTLMap::centerOfPoint(MapPoint(10, 8)), leaper->getPosition());
    EXPECT_EQ(kRight, defender->getMapPoint());
    // This stops the test when the release is absent or doubled, since the time read below means
    // something for a single release.
    ASSERT_EQ(1, tap->count(MessageTypeReleaseTurns));
    EXPECT_NEAR(0.4, tap->timeOf(MessageTypeAttackConnected), 0.02);
    EXPECT_NEAR(1.0, tap->timeOf(MessageTypeReleaseTurns), 0.02) << "0.2 s after the landing at 0.8 s";
    expectWholeOccupancy();
}

// A defender pushed onto the far cell takes it: the leaper comes down on the cell it leapt over.
TEST_F(MeleeSkillsTest, ALeaperComesDownShortOfADefenderPushedBeyond) {
    // The Shover's blow moves the defender from (9, 8) to (10, 8), the cell the leap was heading
    // for. The landing cell therefore has to be settled after the push, or two actors would end up
    // on one cell.
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        Player* scoundrel = put(playerOfClass(PlayerClassScoundrel, "Shover"), kHere);
        TestActor* defender = put(target("Goblin", 100.0f), kRight);
        start(leapFor(scoundrel), kRight);
        advance(2.0, kFrame);
        EXPECT_EQ(MapPoint(10, 8), defender->getMapPoint());
        EXPECT_EQ(kRight, scoundrel->getMapPoint());
        EXPECT_EQ(VTLMap::centerOfPoint(kRight), scoundrel->getPosition());
        expectWholeOccupancy();
        reopen();
    }
}

// The turn engine is held until every report of the leap is in: a slide of three cells ends after the
// landing's short wait, and the release follows it.
TEST_F(MeleeSkillsTest, ALeapReleasesTheTurnsOnlyAfterItsLastReport) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        Player* scoundrel = put(playerOfClass(PlayerClassScoundrel, "Long Shover"), kHere);
        TestActor* defender = put(target("Goblin", 100.0f), kRight);
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeReleaseTurns});
        start(leapFor(scoundrel), kRight);
        advance(4.0, kFrame);
        // Three cells from (9, 8) is (12, 8), a slide long enough to outlast the wait after the
        // landing. A release timed by the landing alone would come too early here.
        EXPECT_EQ(MapPoint(12, 8), defender->getMapPoint());
        ASSERT_EQ(1, tap->count(MessageTypeActionStepFinished));
        ASSERT_EQ(1, tap->count(MessageTypeReleaseTurns));
        // Both messages may fall in the same frame and carry the same time, so equality is allowed
        // here and the order of the types on the next line settles which came first.
        EXPECT_GE(tap->timeOf(MessageTypeReleaseTurns), tap->timeOf(MessageTypeActionStepFinished));
        EXPECT_EQ((std::vector<int>{MessageTypeActionStepFinished, MessageTypeReleaseTurns}), tap->types());
        reopen();
    }
}

// Each leap in both paths: one hold and one release, none of its reports after the release, and the
// turn contract, with an empty target (the animated leap falls back once), a struck, a blocking, a
// pushed and a cleaved defender, a far cell walled off, and a struck player rising from an extra life,
// whose hold counts as its report.
TEST_F(MeleeSkillsTest, LeapsKeepTheContract) {
    stage.close();
    struct LeapCase {
        const char* name;
        const char* weapon;
        // Receives the scoundrel as well as the level, because the cleave case changes the
        // attacker and not just what surrounds it.
        std::function<void(LevelStage&, Player*)> furnish;
    };
    const std::vector<LeapCase> cases = {
        {"empty target", nullptr, [](LevelStage&, Player*) {}},
        {"struck", nullptr,
         [](LevelStage& level, Player*) { placeSkiller(level, target("Goblin"), kRight); }},
        {"blocked", nullptr,
         [](LevelStage& level, Player*) { placeSkiller(level, ShieldedTarget::create("Goblin"), kRight); }},
        {"pushed beyond", "Shover",
         [](LevelStage& level, Player*) { placeSkiller(level, target("Goblin"), kRight); }},
        {"far cell walled", nullptr,
         [](LevelStage& level, Player*) {
             placeSkiller(level, target("Goblin", 1.0f), kRight);
             level.wall(MapPoint(10, 8));
         }},
        {"cleave", nullptr,
         [](LevelStage& level, Player* scoundrel) {
             // With cleaving on, the actor above the target is struck too, so the leap has to wait
             // for the reports of two defenders before it releases the turns.
             scoundrel->setMeleeAttackCleaves(1.0f);
             placeSkiller(level, target("Goblin"), kRight);
             placeSkiller(level, target("Above"), kRight + MapPoint(0, 1));
         }},
        {"extra life", nullptr,
         [](LevelStage& level, Player*) {
             Player* ally = playerOfClass(PlayerClassCrusader);
             // One point of health lets the blow kill the ally, and the two lives let it rise
             // again. It stands on the players' side like the leaper, since playerOfClass sets
             // that team.
             ally->setHealth(1.0f);
             ally->setLives(2.0f);
             placeSkiller(level, ally, kRight);
         }},
    };
    for (const LeapCase& leapCase : cases) {
        SCOPED_TRACE(leapCase.name);
        // The same scene serves two uses: the seeded contract check and the direct runs further
        // down, which look at message order in more detail than the count of holds.
        const action_contract::Fixture fixture = [&](LevelStage& level) {
            useSkillResources();
            Player* scoundrel =
                placeSkiller(level, playerOfClass(PlayerClassScoundrel, leapCase.weapon), kHere);
            leapCase.furnish(level, scoundrel);
            action_contract::Stage staged;
            LeapAttack* leap = leapFor(scoundrel);
            leap->setTargetLocation(kRight);
            staged.action = leap;
            return staged;
        };
        const bool extraLife = std::string(leapCase.name) == "extra life";
        // A player rising from an extra life answers its blow with a hold, not a step report.
        if (!extraLife) {
            expectContractForSeeds(fixture);
        }
        for (const bool animated : {true, false}) {
            SCOPED_TRACE(animated ? "animated" : "quick");
            LevelStage level;
            level.open();
            getGameSettings()->noAnimationToggled = !animated;
            // A fixed seed makes the rolls of the direct runs repeatable, so the times checked
            // below do not vary from run to run.
            srand48(1);
            action_contract::Stage staged = fixture(level);
            // The recorder starts after the scene is built and before the action starts, so
            // placing actors and equipping weapons leave no entries in it.
            Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeHoldTurns,
                                              MessageTypeReleaseTurns, MessageTypeActorActionEnded});
            start(staged.action.get());
            advance(6.0, kFrame);
            const std::vector<int> types = tap->types();
            // A release is matched by the action it names, because in the extra life case the
            // rising player sends a hold and a release too. Taking the first release found could
            // pick the wrong one.
            const auto ownRelease =
                std::find_if(tap->entries.begin(), tap->entries.end(), [&](const Recorder::Entry& e) {
                    return e.message->getType() == MessageTypeReleaseTurns &&
                           e.message->objectForArg(MessageArgTurnAction) == staged.action.get();
                });
            // The lines below start counting at this entry and read its time, so the test must not
            // go on with the end iterator.
            ASSERT_NE(tap->entries.end(), ownRelease);
            EXPECT_EQ(0, std::count_if(ownRelease, tap->entries.end(), [](const Recorder::Entry& e) {
                          return e.message->getType() == MessageTypeActionStepFinished;
                      }));
            // The second pair in the extra life case belongs to the player who rises: one hold and
            // one release from the leap, and one of each from the rising.
            EXPECT_EQ(extraLife ? 2 : 1, tap->count(MessageTypeHoldTurns));
            EXPECT_EQ(extraLife ? 2 : 1, tap->count(MessageTypeReleaseTurns));
            EXPECT_LT(ownRelease->time, 2.5) << "released by its reports, not by the latest release";
            level.close();
        }
    }
    open();
}

}  // namespace

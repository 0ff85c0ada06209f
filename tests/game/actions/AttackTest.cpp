/*
 * Builds melee attacks for monsters and players and checks what they decide when created, whom
 * they choose, when their blows land and which reports and sounds follow. Helpers make attackers
 * with fixed damage and defenders with ample health, so most outcomes need no seed. An attack
 * takes its parameters and its attacker's traits at creation, so these are set first; start() then
 * aims it and runs the animated or the quick path as the settings say. Recorders and a blow tap
 * collect the messages while the clock is stepped. The last test runs the attack through the
 * shared action contract on separate levels.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/Attack.h"
#include "svn/actions/AttackInfo.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/items/TriggeredBuff.h"
#include "svn/loop/TurnActionModelMakers.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"

using namespace turn_test;

namespace {

const MapPoint kAttackerCell(8, 8);
const MapPoint kDefenderCell(8, 9);

// A player holding a weapon whose blows deal the weapon's damage.
class ArmedPlayer : public Player {
public:
    // A null weapon name leaves the player without a weapon. The class also supplies the player's
    // name.
    static ArmedPlayer* create(PlayerClass playerClass, const char* weaponName) {
        auto* player = new ArmedPlayer();
        player->autorelease();
        player->setName(stringForPlayerClass(playerClass));
        player->setPlayerClass(playerClass);
        player->setMaxHealth(30.0f);
        player->setHealth(30.0f);
        player->setOriginalTeam(TeamPlayers);
        player->weapon = weaponName != nullptr ? itemWithName(weaponName, false) : nullptr;
        return player;
    }
    SuperItem* getWeapon() const override { return weapon.get(); }
    // An unarmed player rolls 0, so tests with one look at timing or animation and not at damage.
    float rollMeleeDamage() override {
        return weapon ? static_cast<float>(weapon->rollWeaponDamage()) : 0.0f;
    }

    engine::RefPtr<SuperItem> weapon;
};

// Each pair is a number of marbles and the strike count they stand for, put into the lottery as
// strings. With a single pair no other result can be drawn: {{1, 3}} is sure to give three
// strikes.
MeleeAttackCount strikes(std::vector<std::pair<int, int>> pairs) {
    engine::Array* entries = engine::Array::create();
    for (const auto& [marbles, count] : pairs) {
        engine::Dictionary* entry = engine::Dictionary::create();
        entry->setObject(engine::String::create(std::to_string(marbles)), "Number of Marble");
        entry->setObject(engine::String::create(std::to_string(count)), "Type of Marble");
        entries->addObject(entry);
    }
    MeleeAttackCount lottery;
    lottery.initWithCounts(entries);
    return lottery;
}

// The lowest and the highest damage are the same, so no roll can change a blow. A negative damage
// makes the monster's attack a healing one.
Monster* monsterNamed(const std::string& name, int damage = 10) {
    Monster* monster = Monster::create();
    monster->setName(name);
    monster->setMaxHealth(20.0f);
    monster->setHealth(20.0f);
    monster->setAccuracy(100.0f);
    monster->setOriginalTeam(TeamMonsters);
    monster->setMeleeDamageMin(damage);
    monster->setMeleeDamageMax(damage);
    return monster;
}

// A defender with a shield that blocks half the blows.
class ShieldedDefender : public TestActor {
public:
    static ShieldedDefender* create(const std::string& name) {
        auto* defender = new ShieldedDefender();
        defender->setName(name);
        defender->setMaxHealth(40.0f);
        defender->setHealth(40.0f);
        defender->setOriginalTeam(TeamPlayers);
        defender->shield = itemWithName("Buckler", false);
        defender->autorelease();
        return defender;
    }
    SuperItem* getShield() const override { return shield.get(); }

    engine::RefPtr<SuperItem> shield;
};

TestActor* defenderNamed(const std::string& name) {
    TestActor* defender = TestActor::create(name, 40.0f);
    defender->setOriginalTeam(TeamPlayers);
    return defender;
}

// The parameters go into the model before the attack is created, because the attack has read them
// by the time create() returns.
Attack* attackFor(Actor* actor, std::vector<std::string> params = {}) {
    TurnActionModel* model = makeAttackTurnActionModel("0");
    for (const std::string& param : params) {
        model->addParam(param.c_str());
    }
    return Attack::create(actor, model);
}

// The blows as they were sent, before any defender resolves them.
class BlowTap : public VTLController {
public:
    struct Blow {
        std::string description;
        float damage;
        MapPoint knockback;
    };
    static BlowTap* create() {
        auto* tap = new BlowTap();
        tap->autorelease();
        tap->registerForMessages();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeAttackConnected); }
    void updateWithMessage(VTLMessage* message) override {
        // A message that carries no attack record gives null here and is passed over.
        if (auto* record = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo))) {
            // The values are copied out at once, so whatever is done to the record afterwards does
            // not change the entry.
            blows.push_back({record->description, record->damage, record->knockbackLanding});
        }
    }

    std::vector<Blow> blows;
};

class AttackTest : public ::testing::Test {
protected:
    void SetUp() override { stage.open(); }
    void TearDown() override { stage.close(); }

    // The target is set before the action begins. The animation setting is read at this moment, so
    // a test has to choose its path before calling this.
    void start(Attack* attack, MapPoint target) {
        attack->setTargetLocation(target);
        DeliveryRunner::run([attack]() {
            if (getGameSettings()->noAnimationToggled) {
                attack->beginExecutionNoAnimation();
            } else {
                attack->beginExecution();
            }
        });
    }
    // Returns pointers borrowed from the recorded messages, in the order of their arrival, to be
    // used while the recorder still holds them.
    static std::vector<AttackInfo*> records(const Recorder* tap) {
        std::vector<AttackInfo*> found;
        for (const Recorder::Entry& entry : tap->entries) {
            if (auto* record = dynamic_cast<AttackInfo*>(entry.message->objectForArg(MessageArgAttackInfo))) {
                found.push_back(record);
            }
        }
        return found;
    }

    LevelStage stage;
};

TEST_F(AttackTest, AMonsterThatKnocksBackAttacksBeforeTheMoves) {
    Monster* plain = monsterNamed("Plain");
    EXPECT_EQ(TurnActionPhaseAction, attackFor(plain)->getModel()->phaseType);
    Monster* pusher = monsterNamed("Pusher");
    // The test seeds no dice, so a chance of 30 has to bring the attack forward by itself, without
    // a roll.
    pusher->setMeleeKnockbackChance(30);
    pusher->setMeleeKnockbackRange(VTLRange(1, 1));
    EXPECT_EQ(TurnActionPhasePreMove, attackFor(pusher)->getModel()->phaseType);
    // A player's weapon decides with its knock-back roll when the attack is built.
    ArmedPlayer* player = ArmedPlayer::create(PlayerClassCrusader, "Pusher");
    EXPECT_EQ(TurnActionPhasePreMove, attackFor(player)->getModel()->phaseType);
}

TEST_F(AttackTest, ABruiserFightsBarehandedWithItsOwnAnimation) {
    ArmedPlayer* bruiser = ArmedPlayer::create(PlayerClassBruiser, nullptr);
    // A bruiser counts as barehanded when the weapon it holds is its own fist. With another
    // weapon, or for a crusader with no weapon at all, the animation is the common one.
    bruiser->weapon = bruiser->getFist();
    ASSERT_NE(nullptr, bruiser->getFist());
    EXPECT_EQ("melee", attackFor(bruiser)->getAttackAnimName());
    bruiser->weapon = itemWithName("Backstabber", false);
    EXPECT_EQ("attack", attackFor(bruiser)->getAttackAnimName());
    EXPECT_EQ("attack", attackFor(ArmedPlayer::create(PlayerClassCrusader, nullptr))->getAttackAnimName());
}

TEST_F(AttackTest, ParametersSetTheMaskTheCostAndTheTriggeredBuffs) {
    Monster* monster = monsterNamed("M");
    Attack* masked = attackFor(monster, {"TileMask|TwoLongCross"});
    EXPECT_EQ(TileMask::createTwoLongCrossTileMask(), masked->getPrimaryMask());
    // In mask mode every later token names a mask, the last one winning.
    EXPECT_EQ(nullptr, attackFor(monster, {"TileMask|Cross|EnergyCost|7"})->getPrimaryMask());
    EXPECT_EQ(0, attackFor(monster, {"TileMask|Cross|EnergyCost|7"})->getModel()->energyCost);
    EXPECT_EQ(5, attackFor(monster, {"EnergyCost|5"})->getModel()->energyCost);

    // As a parameter, a knock-back leaves the phase alone, whereas a monster's own knock-back
    // chance moves the attack before the moves.
    Attack* knockback = attackFor(monster, {"Knockback|2|3"});
    EXPECT_EQ(TileMask::createCrossTileMask(), knockback->getPrimaryMask());
    EXPECT_TRUE(knockback->getConnectBuffs().empty());
    EXPECT_EQ(TurnActionPhaseAction, knockback->getModel()->phaseType);

    // The text is read from both ends: trigger, chance and buff name in front, duration and stack
    // type at the back, and what lies between becomes the arguments. Here that is "1" alone; in
    // the Crit text below it is "accuracy" and "2", with a duration of 4.
    Attack* poisoned = attackFor(monster, {"Connect|25|Poison|1|3|stack"});
    ASSERT_EQ(1u, poisoned->getConnectBuffs().size());
    const TriggeredBuff* poison = poisoned->getConnectBuffs()[0].get();
    EXPECT_EQ("Poison", poison->getBuffName());
    EXPECT_EQ(25, poison->getChanceToApply());
    EXPECT_EQ(std::vector<std::string>{"1"}, poison->getArgs());
    EXPECT_EQ(3, poison->getDuration());
    EXPECT_EQ(StackTypeStack, poison->getStackType());
    // A harmful buff gives targeting type 3. The helpful buff below and the healing attack in a
    // later test give 4.
    EXPECT_EQ(3, poisoned->getModel()->targetingType);

    Attack* boosting = attackFor(monster, {"Crit|10|StatBuff|accuracy|2|4|replace"});
    ASSERT_EQ(1u, boosting->getCritBuffs().size());
    EXPECT_EQ((std::vector<std::string>{"accuracy", "2"}), boosting->getCritBuffs()[0]->getArgs());
    EXPECT_EQ(4, boosting->getModel()->targetingType) << "a buff that helps makes it an ally's attack";

    // Without a trigger word in front the same text adds no buff.
    EXPECT_TRUE(attackFor(monster, {"25|Poison|1|3|stack"})->getConnectBuffs().empty());
}

// A definition's buff text without its duration and stack type, or naming a buff no one can build,
// gives no triggered buff, with one assertion line each.
TEST_F(AttackTest, ABrokenTriggeredBuffTextAddsNoBuff) {
    Monster* monster = monsterNamed("M");
    for (const char* text : {"Connect|25|Poison|3", "Connect|25|Poison", "Connect|25|Fireball|1|3|stack"}) {
        // A new capture for each text, so that the single assertion line counted below belongs to
        // this text alone.
        engine::LogCapture log;
        Attack* attack = attackFor(monster, {text});
        EXPECT_TRUE(attack->getConnectBuffs().empty()) << text;
        EXPECT_EQ(1, log.count("line:")) << text;
    }
}

TEST_F(AttackTest, AHealingAttackSeeksTheMostHurtAllyInReach) {
    // The damage of -5 is what turns this into a healing attack.
    Monster* healer = stage.place(monsterNamed("Healer", -5), kAttackerCell);
    Attack* heal = attackFor(healer);
    EXPECT_EQ(4, heal->getModel()->targetingType);
    EXPECT_FLOAT_EQ(0.0f, heal->utilityOfExecution()) << "nobody hurt";

    Monster* scratched = stage.place(monsterNamed("Scratched"), kAttackerCell + MapPoint(1, 0));
    Monster* wounded = stage.place(monsterNamed("Wounded"), kAttackerCell + MapPoint(0, -1));
    // Two cells away and so beyond reach. Its health of 1 makes it the most hurt of the three,
    // which shows that reach is decided before need.
    Monster* far = stage.place(monsterNamed("Far"), kAttackerCell + MapPoint(2, 0));
    scratched->setHealth(12.0f);
    wounded->setHealth(10.0f);
    far->setHealth(1.0f);
    // Of the two in reach, one lacks 10 of its 20 health and the other 8. Asking for the utility
    // also has an effect: it aims the attack at the chosen ally and makes that ally the healer's
    // target, as the next two checks show.
    EXPECT_FLOAT_EQ(2.0f, heal->utilityOfExecution());
    EXPECT_EQ(wounded->getMapPoint(), heal->getTargetLocation());
    EXPECT_EQ(wounded, healer->getTarget());
}

TEST_F(AttackTest, NoBlowAtAFriendStandingInTheWay) {
    Monster* monster = stage.place(monsterNamed("M"), kAttackerCell);
    Monster* friendly = stage.place(monsterNamed("Friend"), kDefenderCell);
    TestActor* enemy = stage.place(defenderNamed("D"), MapPoint(8, 10));
    // The enemy stands two cells away with the friend on the cell between them, so the only actor
    // within reach is the wrong one.
    monster->setTarget(enemy);
    Attack* attack = attackFor(monster);
    EXPECT_FLOAT_EQ(0.0f, attack->utilityOfExecution()) << "out of reach";
    monster->setTarget(nullptr);
    // With no target set, the attack is judged by its location, and a friend standing there makes
    // it worthless.
    attack->setTargetLocation(friendly->getMapPoint());
    EXPECT_FLOAT_EQ(0.0f, attack->utilityOfExecution());
    monster->setTarget(friendly);
    EXPECT_FLOAT_EQ(1.0f, attack->utilityOfExecution()) << "unless the friend is the target";
}

// Three strikes 0.2 s apart with a 0.6 s animation: blows at 0.3, 0.5 and 0.7 s, the end at 1.2 s.
TEST_F(AttackTest, SeveralStrikesFollowTheirTimeline) {
    Recorder* tap = Recorder::create({MessageTypeAttackConnected, MessageTypeActorActionEnded});
    Monster* monster = stage.place(monsterNamed("Triple"), kAttackerCell);
    monster->setMeleeAttackCount(strikes({{1, 3}}));
    monster->setDelayBetweenMeleeAttacks(0.2f);
    stage.place(defenderNamed("D"), kAttackerCell + MapPoint(1, 0));
    Attack* attack = attackFor(monster);
    start(attack, kAttackerCell + MapPoint(1, 0));
    EXPECT_EQ("attack-right3", monster->getCurrentAnimationName());
    // One response is awaited for each strike.
    EXPECT_EQ(3, attack->getModel()->numResponses);
    advance(1.5, 0.05f);
    ASSERT_EQ(3, tap->count(MessageTypeAttackConnected));
    // The clock moves in steps of 0.05 s, so a blow may be seen one step late; the extra
    // thousandth absorbs rounding.
    EXPECT_NEAR(0.3, tap->timeOf(MessageTypeAttackConnected, 0), 0.051);
    EXPECT_NEAR(0.5, tap->timeOf(MessageTypeAttackConnected, 1), 0.051);
    EXPECT_NEAR(0.7, tap->timeOf(MessageTypeAttackConnected, 2), 0.051);
    EXPECT_NEAR(1.2, tap->timeOf(MessageTypeActorActionEnded), 0.051);

    monster->setMeleeAttackCleaves(1.0f);
    start(attack, kAttackerCell + MapPoint(1, 0));
    // Each of the three strikes now answers for the target and its four neighbours, 3 * 5 = 15.
    // The count is made afresh at each start; added to the earlier 3 it would be 18.
    EXPECT_EQ(15, attack->getModel()->numResponses);
}

TEST_F(AttackTest, AStrikeCountBelowOneStrikesOnce) {
    // Each lottery has a single result, a count of 0 in the first and -2 in the second, so both
    // passes are sure to need raising to one strike.
    for (const auto& pairs : std::vector<std::vector<std::pair<int, int>>>{{{2, 0}}, {{1, -2}}}) {
        Recorder* tap = Recorder::create({MessageTypeAttackConnected, MessageTypeActionStepFinished});
        Monster* monster = stage.place(monsterNamed("Odd"), kAttackerCell);
        monster->setMeleeAttackCount(strikes(pairs));
        stage.place(defenderNamed("D"), kDefenderCell);
        Attack* attack = attackFor(monster);
        start(attack, kDefenderCell);
        EXPECT_EQ(1, attack->getModel()->numResponses);
        advance(1.0);
        EXPECT_EQ(1, tap->count(MessageTypeAttackConnected));
        EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
        // The actors occupy fixed cells and the next pass places new ones there, so it gets a
        // freshly opened stage.
        stage.close();
        stage.open();
    }
}

TEST_F(AttackTest, AScoundrelStrikesFaster) {
    Recorder* tap = Recorder::create({MessageTypeAttackConnected});
    ArmedPlayer* scoundrel = stage.place(ArmedPlayer::create(PlayerClassScoundrel, nullptr), kAttackerCell);
    stage.place(defenderNamed("D"), kAttackerCell + MapPoint(1, 0));
    Attack* attack = attackFor(scoundrel);
    // The value is 0.48, four fifths of the 0.6 s in the timeline test, yet the blow lands at half
    // of it, 0.24 s, just as 0.6 gives a blow at 0.3.
    EXPECT_FLOAT_EQ(0.48f, attack->getTimeUntilAttackConnects());
    start(attack, kAttackerCell + MapPoint(1, 0));
    // The finer step of 0.02 s is needed to tell 0.24 from the 0.3 of an ordinary attacker.
    advance(0.5, 0.02f);
    EXPECT_NEAR(0.24, tap->timeOf(MessageTypeAttackConnected), 0.021);
}

TEST_F(AttackTest, ABackstabAddsOneToAWeaponsMultiplierButNotToAMonsters) {
    struct BackstabCase {
        const char* name;
        bool player;
        float damage;
    };
    for (const BackstabCase& backstab :
         std::vector<BackstabCase>{{"player", true, 30.0f}, {"monster", false, 20.0f}}) {
        SCOPED_TRACE(backstab.name);
        getGameSettings()->noAnimationToggled = true;
        Recorder* tap = Recorder::create({MessageTypeAttackConnected});
        Actor* attacker = nullptr;
        if (backstab.player) {
            attacker = stage.place(ArmedPlayer::create(PlayerClassScoundrel, "Backstabber"), kAttackerCell);
        } else {
            Monster* monster = monsterNamed("Sneak");
            monster->setMeleeBackstab(true);
            // The monster's damage of 10 is doubled to 20. If the backstab raised the multiplier
            // to 3, as it does for a weapon, the blow would deal 30.
            monster->setMeleeCritMultiplier(2);
            attacker = stage.place(monster, kAttackerCell);
        }
        TestActor* victim = stage.place(defenderNamed("D"), kDefenderCell);
        // The attacker is at y 8 and the victim at y 9, so a victim facing up has its back to the
        // blow.
        victim->setDirection(DirectionUp);
        Attack* attack = attackFor(attacker);
        // Fixes the d100 roll so that the blow is critical, without which the multiplier would not
        // show. It comes last before the start so that nothing else in the test uses up the draw.
        seedForDraws({d100(25, true)});
        start(attack, kDefenderCell);
        // Without animation the blow is sent during the start, so no time has to pass before it is
        // read.
        const std::vector<AttackInfo*> blows = records(tap);
        ASSERT_EQ(1u, blows.size());
        EXPECT_TRUE(blows[0]->backstab);
        EXPECT_TRUE(blows[0]->critical);
        EXPECT_FLOAT_EQ(backstab.damage, blows[0]->damage);
        stage.close();
        stage.open();
    }
}

// A cleave strikes the four neighbours of the target for a fifth of the blow; the attacker itself and an
// empty cell give their reports at once.
TEST_F(AttackTest, ACleaveStrikesAroundTheTarget) {
    BlowTap* sent = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished});
    Monster* cleaver = stage.place(monsterNamed("A", 21), kAttackerCell);
    cleaver->setMeleeAttackCleaves(1.0f);
    stage.place(defenderNamed("D"), kDefenderCell);
    stage.place(defenderNamed("B"), kDefenderCell + MapPoint(0, 1));
    stage.place(monsterNamed("C"), kDefenderCell + MapPoint(1, 0));
    getGameSettings()->noAnimationToggled = true;
    Attack* attack = attackFor(cleaver);
    start(attack, kDefenderCell);
    // Five responses for three blows: of the target's neighbours, (8, 10) and (9, 9) hold B and C,
    // (8, 8) is the attacker itself and (7, 9) is empty. The last two still have to be counted.
    EXPECT_EQ(5, attack->getModel()->numResponses);
    ASSERT_EQ(3u, sent->blows.size());
    EXPECT_FLOAT_EQ(21.0f, sent->blows[0].damage);
    EXPECT_EQ("A cleaved into B", sent->blows[1].description);
    // A fifth of 21 is 4.2.
    EXPECT_FLOAT_EQ(4.2f, sent->blows[1].damage);
    EXPECT_EQ("A cleaved into C", sent->blows[2].description) << "allies are struck too";
    EXPECT_EQ(MapPoint(-1, -1), sent->blows[1].knockback);
    advance(1.0);
    // The reports must reach the number of responses announced at the start, including those for
    // the cells where nothing was struck.
    EXPECT_EQ(5, tap->count(MessageTypeActionStepFinished));
}

TEST_F(AttackTest, AnEmptyTargetReportsAtOnceAndEndsATenthOfASecondLater) {
    for (const bool animated : {true, false}) {
        getGameSettings()->noAnimationToggled = !animated;
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        Monster* monster = stage.place(monsterNamed("M"), kAttackerCell);
        start(attackFor(monster), kDefenderCell);
        // Checked before the clock moves, so the report has to come out of the start itself, in
        // the animated path too.
        EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
        advance(0.2, 0.05f);
        EXPECT_NEAR(0.1, tap->timeOf(MessageTypeActorActionEnded), 0.051);
        stage.close();
        stage.open();
    }
}

TEST_F(AttackTest, AMonstersBlowKnocksBackWithItsOwnRangeAndChance) {
    Monster* pusher = stage.place(monsterNamed("Pusher"), kAttackerCell);
    pusher->setMeleeKnockbackChance(100);
    // This range leaves one distance, two cells, and a chance of 100 cannot fail. The victim
    // slides from (8, 9) to (8, 11), straight away from the attacker.
    pusher->setMeleeKnockbackRange(VTLRange(2, 0));
    TestActor* victim = stage.place(defenderNamed("D"), kDefenderCell);
    getGameSettings()->noAnimationToggled = true;
    start(attackFor(pusher), kDefenderCell);
    advance(1.0);
    EXPECT_EQ(kDefenderCell + MapPoint(0, 2), victim->getMapPoint());
}

TEST_F(AttackTest, SwingAndStrikeSoundsGoByName) {
    // Some names contain others but sound different: a "Vampire Bat" swings an axe while a "Satan
    // Vampire Bat" bites. Matching parts of names in another order could mix these up.
    const std::vector<std::pair<const char*, const char*>> swings = {
        {"Bandit", "swing-dagger.wav"},          {"Giant Rat", "bite-small.wav"},
        {"Satan Vampire Bat", "bite-small.wav"}, {"Vampire Bat", "swing-axe.wav"},
        {"Assassin", "swing-sword.wav"},         {"Black Knight", "swing-axe.wav"},
        {"Jaundice Baby", "attack-skybaby.wav"}, {"Golden Beetle", "attack-beetle.wav"},
        {"Bone Demon", "swing-sword.wav"},       {"Zombie", "Zombie_Punch.wav"},
        {"Vandella", "Vandella_Cast1.wav"},      {"Mini Satan", "Mini_Satan_Attack.wav"},
        {"Skeleton Bot", "swing-axe.wav"},       {"Flour", "Flour_Cast.wav"},
    };
    for (const auto& [name, sound] : swings) {
        Monster* monster = stage.place(monsterNamed(name), kAttackerCell);
        attackFor(monster)->monsterSwingSound();
        // Time is stepped before counting, so a sound that starts with a delay is caught as well,
        // and one played twice would fail.
        advance(0.3, 0.05f);
        EXPECT_EQ(1, stage.timesPlayed(sound)) << name;
        stage.close();
        stage.open();
    }
    const std::vector<std::pair<const char*, const char*>> strikesByName = {
        {"Black Bandit", "strike-dagger.wav"},
        {"Rat King", "strike-sword.wav"},
        {"Bat", "strike-sword.wav"},
        {"Assassin", "strike-sword.wav"},
        {"Unseeable", "monster-punch.wav"},
        {"Robot", "strike-axe.wav"},
        {"Golden Beetle", ""},
        {"Slime", "monster-punch.wav"},
    };
    // The strike sound is returned as a name and not played here, so these monsters need neither a
    // place on the stage nor any time.
    for (const auto& [name, sound] : strikesByName) {
        EXPECT_EQ(sound, attackFor(monsterNamed(name))->monsterStrikeSound()) << name;
    }
}

// The attack's contract in both paths: an empty target, a struck one, a shield that blocks, a
// knock-back, a cleave and several strikes.
TEST_F(AttackTest, AttacksKeepTheContract) {
    // Each contract run gets a level of its own, so the fixture's stage is closed first. It is
    // opened again at the end because TearDown() closes it.
    stage.close();
    struct ContractCase {
        const char* name;
        std::function<void(LevelStage&, Monster*)> furnish;
    };
    const std::vector<ContractCase> cases = {
        {"empty target", [](LevelStage&, Monster*) {}},
        {"struck target",
         [](LevelStage& level, Monster*) { level.place(defenderNamed("D"), kDefenderCell); }},
        {"missed blow",
         [](LevelStage& level, Monster* monster) {
             level.place(defenderNamed("D"), kDefenderCell);
             // Replaces the accuracy of 100 from monsterNamed(), so that the blow misses and the
             // contract is checked without a hit.
             monster->setAccuracy(0.0f);
         }},
        {"shield",
         [](LevelStage& level, Monster*) { level.place(ShieldedDefender::create("D"), kDefenderCell); }},
        {"knock-back",
         [](LevelStage& level, Monster* monster) {
             level.place(defenderNamed("D"), kDefenderCell);
             monster->setMeleeKnockbackChance(100);
             monster->setMeleeKnockbackRange(VTLRange(1, 1));
         }},
        {"cleave",
         [](LevelStage& level, Monster* monster) {
             level.place(defenderNamed("D"), kDefenderCell);
             level.place(defenderNamed("B"), kDefenderCell + MapPoint(1, 0));
             monster->setMeleeAttackCleaves(1.0f);
         }},
        {"several strikes",
         [](LevelStage& level, Monster* monster) {
             level.place(defenderNamed("D"), kDefenderCell);
             monster->setMeleeAttackCount(strikes({{1, 3}}));
             monster->setDelayBetweenMeleeAttacks(0.2f);
         }},
        {"a killing blow",
         [](LevelStage& level, Monster* monster) {
             // The first blow of 10 kills a defender with 3 health, which leaves the second strike
             // with a target already dead.
             level.place(defenderNamed("D"), kDefenderCell)->setHealth(3.0f);
             monster->setMeleeAttackCount(strikes({{1, 2}}));
         }},
    };
    for (const ContractCase& contract : cases) {
        SCOPED_TRACE(contract.name);
        // Damage is fixed, but other rolls such as the shield's block still depend on the seed, so
        // each case is run with three.
        for (long seed : {1L, 2L, 3L}) {
            action_contract::expectContract(
                [&](LevelStage& level) {
                    Monster* monster = level.place(monsterNamed("A"), kAttackerCell);
                    // Runs after the monster is placed and before the attack is built, so that
                    // traits like the knock-back chance are there when the attack settles its
                    // phase.
                    contract.furnish(level, monster);
                    action_contract::Stage staged;
                    Attack* attack = attackFor(monster);
                    // The action is handed over aimed but not started.
                    attack->setTargetLocation(kDefenderCell);
                    staged.action = attack;
                    return staged;
                },
                seed);
        }
    }
    stage.open();
}

}  // namespace

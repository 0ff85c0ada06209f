/*
 * Tests ranged attacks of monsters and players: reading the shot's parameters from its model,
 * refusing impossible shots, choosing who is struck, and the timing, sounds and pictures of the
 * flight. A typical test places a shooter and bystanders in a row, builds the shot, sets the
 * target and calls utilityOfExecution, which gathers the actors on the line; calculateTargets or
 * attackSetup then narrows them by dice. Firing and advancing the clock follow where the course in
 * time matters. Dice are either scripted draw by draw or sampled over many seeds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RangedTestSupport.h"
#include "engine/base/Log.h"
#include "svn/actions/Bearing.h"
#include "svn/items/TriggeredBuff.h"

using namespace ranged_test;
using turn_test::advance;
using turn_test::d100;
using turn_test::Draw;
using turn_test::Recorder;

namespace {

// The targets lie to the right in the same row, so the line of fire crosses the cells in between
// and the flight has a bearing of 90 degrees.
const MapPoint kShooterCell(3, 8);

class RangedAttackTest : public ::testing::Test {
protected:
    void SetUp() override { openRangedStage(stage); }
    void TearDown() override { stage.close(); }

    // A fresh level between the cases of a table.
    void reopen() {
        stage.close();
        openRangedStage(stage);
    }
    // Turns the struck list into names that can be compared in order. A null entry becomes "gone"
    // instead of being dereferenced.
    std::vector<std::string> struckNames(const RangedAttack* shot) const {
        std::vector<std::string> names;
        for (Actor* actor : shot->getStruckActors()) {
            names.push_back(actor != nullptr ? actor->getName() : "gone");
        }
        return names;
    }

    LevelStage stage;
};

TEST(BearingTest, ClockwiseFromUpInDegrees) {
    struct Case {
        engine::Vec2 offset;
        float bearing;
    };
    // Two cases are special. Equal points give 180, as if the target were straight below, and a
    // sideways offset of 0.9 over 40 gives 0, although the true angle is about 1.3 degrees, so a
    // small sideways offset counts as vertical. The others are plain geometry: (80, -40) is 90 +
    // 26.56 = 116.56.
    const std::vector<Case> cases = {
        {{0, 40}, 0.0f},   {{0, -40}, 180.0f},   {{-40, 0}, 270.0f},    {{40, 0}, 90.0f},
        {{40, 40}, 45.0f}, {{80, -40}, 116.56f}, {{-120, 40}, 288.43f}, {{-40, -40}, 225.0f},
        {{0, 0}, 180.0f},  {{0.9f, 40}, 0.0f},
    };
    for (const Case& c : cases) {
        // Starting away from the origin shows that the bearing depends on the difference of the
        // points and not on where they lie.
        const engine::Vec2 from(100, 100);
        EXPECT_NEAR(c.bearing, bearingBetweenPoints(from, from + c.offset), 0.01)
            << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(RangedAttackTest, ModelsGiveTheShotItsParameters) {
    engine::RefPtr<RangedAttack> bow = weaponShot(Archer::create("Long Bow"));
    EXPECT_EQ("bow", bow->getAnimationPrefix());
    EXPECT_TRUE(bow->getUsesWeapon());
    EXPECT_EQ("Arrow", bow->getAmmunitionName());
    EXPECT_TRUE(bow->getMarksmanCapable());

    engine::RefPtr<RangedAttack> wand = weaponShot(Archer::create("Wand"));
    EXPECT_EQ("wand-blast", wand->getProjectileAnimationName());
    EXPECT_EQ("blast_wand", wand->getImpactAnimationName());
    EXPECT_EQ("blasted", wand->getVerb());
    EXPECT_FLOAT_EQ(250.0f, wand->getSpeed());
    EXPECT_EQ("", wand->getAmmunitionName()) << "a wand never needs the ammunition it names";

    struct Row {
        const char* name;
        const char* animation;
        const char* impact;
        const char* verb;
        float speed;
        // Each row is built with "Arrow" as ammunition; this tells whether the shot keeps that
        // name or drops it because its projectile needs none.
        bool keepsAmmunition;
    };
    const std::vector<Row> rows = {
        {"Orange Fireball", "orange-fireball", "fireball_orange", "fireballed", 300, false},
        {"Wand-Blast", "wand-blast", "blast_wand", "blasted", 250, false},
        {"Purple Fireball", "soften-bolt", "fireball_purple", "bolted", 300, false},
        {"Smoke Bomb", "smoke-bomb", "smoke_bomb", "bombed", 300, true},
        {"Arrow", "arrow", "", "shot", 450, true},
        {"Jib", "zombie-jib", "", "chucked organ at", 300, true},
        {"Yellow Fireball", "yellow-fireball", "fireball_orange", "fireballed", 300, false},
        {"Dodgeball", "dodgeball", "", "tagged", 300, true},
        {"Spitball", "", "", "", 300, true},
        {"", "", "", "", 300, true},
    };
    // The last two rows hold a projectile name that is not known and an empty one. Both give empty
    // names, the speed of 300 and keep their ammunition, so an unknown projectile still makes a
    // usable shot.
    for (const Row& row : rows) {
        engine::RefPtr<RangedAttack> shot =
            RangedAttack::create(gunner("M"), monsterModel(row.name, "Arrow"));
        EXPECT_EQ(row.animation, shot->getProjectileAnimationName()) << row.name;
        EXPECT_EQ(row.impact, shot->getImpactAnimationName()) << row.name;
        EXPECT_EQ(row.verb, shot->getVerb()) << row.name;
        EXPECT_FLOAT_EQ(row.speed, shot->getSpeed()) << row.name;
        EXPECT_EQ(row.keepsAmmunition ? "Arrow" : "", shot->getAmmunitionName()) << row.name;
    }
}

// A buff text without its name adds nothing; one missing its duration or stack type, or naming a buff
// no one builds, adds nothing with one assertion line. Buffs never change whom the shot targets.
TEST_F(RangedAttackTest, TriggeredBuffParameters) {
    // The text runs: trigger, chance, buff name, the buff's arguments, duration, stack type. The
    // number of arguments varies, as Poison has one and StatBuff two, so duration and stack type
    // are the last two fields and not at fixed places.
    struct Case {
        const char* text;
        std::size_t connect;
        std::size_t crit;
        int assertions;
    };
    const std::vector<Case> cases = {
        {"Connect|25|Poison|1|3|stack", 1, 0, 0},
        {"Crit|10|StatBuff|accuracy|2|4|replace", 0, 1, 0},
        {"Crit||", 0, 0, 0},
        {"Connect|25", 0, 0, 0},
        {"0", 0, 0, 0},
        {"", 0, 0, 0},
        {"Connect|25|Poison|3", 0, 0, 1},
        {"Connect|25|Poison", 0, 0, 1},
        {"Connect|25|Fireball|1|3|stack", 0, 0, 1},
    };
    for (const Case& c : cases) {
        // The capture has to exist before the shot is created, since the buff texts are read and
        // complained about during creation.
        engine::LogCapture log;
        engine::RefPtr<RangedAttack> shot =
            RangedAttack::create(gunner("M"), monsterModel("Arrow", "", {c.text}));
        EXPECT_EQ(c.connect, shot->getConnectBuffs().size()) << c.text;
        EXPECT_EQ(c.crit, shot->getCritBuffs().size()) << c.text;
        EXPECT_EQ(c.assertions, log.count("line:")) << c.text;
        EXPECT_EQ(3, shot->getModel()->targetingType) << c.text;
    }
    RangedAttack* poisoned =
        RangedAttack::create(gunner("M"), monsterModel("Arrow", "", {"Connect|25|Poison|1|3|stack"}));
    // For "Connect|25|Poison|1|3|stack" the fields come apart as chance 25, argument "1", duration
    // 3 and stacking. With the 3 missing, as in a failing case above, too few fields would remain.
    const TriggeredBuff* poison = poisoned->getConnectBuffs()[0].get();
    EXPECT_EQ("Poison", poison->getBuffName());
    EXPECT_EQ(25, poison->getChanceToApply());
    EXPECT_EQ(std::vector<std::string>{"1"}, poison->getArgs());
    EXPECT_EQ(3, poison->getDuration());
    EXPECT_EQ(StackTypeStack, poison->getStackType());
}

// A model from a damaged run save may hold fewer than seven parameters: the missing ones are empty.
TEST_F(RangedAttackTest, AShortParameterListReadsTheRestAsEmpty) {
    Monster* shooter = stage.place(gunner("M"), kShooterCell);
    stage.place(bystander("T", TeamPlayers), kShooterCell + MapPoint(3, 0));
    // Two parameters are added and five are left out, among them the ammunition. Since a missing
    // value reads as empty, the shot needs no ammunition and its utility is 1.
    TurnActionModel* model = makeTurnActionModel("RangedAttack", 1, 3, TurnActionPhaseAction, 0);
    model->addParam("cast");
    model->addParam("Arrow");
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(shooter, model);
    EXPECT_EQ("", shot->getAmmunitionName());
    EXPECT_FALSE(shot->getUsesWeapon());
    shot->setTargetLocation(kShooterCell + MapPoint(3, 0));
    EXPECT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
}

TEST_F(RangedAttackTest, UtilityRefusesWhatCannotBeShot) {
    Recorder* log = Recorder::create({MessageTypeLogRequested});
    const MapPoint target = kShooterCell + MapPoint(3, 0);
    stage.place(bystander("T", TeamMonsters), target);

    Archer* archer = stage.place(Archer::create("Long Bow"), kShooterCell);
    // The archer holds a bow but carries no arrows yet, so the first question about utility is
    // refused with a log line. The same shot works once arrows are carried, which shows that the
    // ammunition is looked up each time and not just on creation.
    engine::RefPtr<RangedAttack> bow = weaponShot(archer);
    bow->setTargetLocation(target);
    EXPECT_FLOAT_EQ(0.0f, bow->utilityOfExecution());
    EXPECT_EQ(std::vector<std::string>{"Ranged Attack requires Arrow for ammo."}, log->texts());
    EXPECT_EQ(target, bow->getTargetLocation()) << "a missing ammunition keeps the target";
    engine::RefPtr<SuperItem> arrows = archer->carry("Arrow", 3);
    EXPECT_FLOAT_EQ(1.0f, bow->utilityOfExecution());
    // Answering the utility also stores the stack that was found, and the shot uses it later as
    // its item.
    EXPECT_EQ(arrows, bow->getItem());

    // Monsters look for their ammunition silently.
    reopen();
    // The level is new, so a new recorder is needed to see that the monster's refusal adds no
    // line.
    log = Recorder::create({MessageTypeLogRequested});
    Monster* archerMonster = stage.place(gunner("Archer"), kShooterCell);
    stage.place(bystander("T", TeamPlayers), target);
    engine::RefPtr<RangedAttack> monsterShot =
        RangedAttack::create(archerMonster, monsterModel("Arrow", "Arrow"));
    monsterShot->setTargetLocation(target);
    EXPECT_FLOAT_EQ(0.0f, monsterShot->utilityOfExecution());
    EXPECT_TRUE(log->texts().empty());

    TurnActionModel* costly = monsterModel("Orange Fireball");
    costly->energyCost = 20;
    engine::RefPtr<RangedAttack> tired = RangedAttack::create(archerMonster, costly);
    tired->setTargetLocation(target);
    EXPECT_FLOAT_EQ(0.0f, tired->utilityOfExecution());
    // A shot too costly for the shooter's energy clears its target to (0, 0), while missing
    // ammunition keeps it. Code that asks again after a refusal has to set the target anew in the
    // first case.
    EXPECT_EQ(MapPoint(0, 0), tired->getTargetLocation());
}

TEST_F(RangedAttackTest, APointOfInterestMostlyKeepsTheShooterWalking) {
    Monster* shooter = stage.place(gunner("M"), kShooterCell);
    const MapPoint target = kShooterCell + MapPoint(3, 0);
    stage.place(bystander("T", TeamPlayers), target);
    shooter->setPointOfInterest(MapPoint(10, 10));
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(shooter, monsterModel("Orange Fireball"));
    int refused = 0;
    // Sampling many seeds measures the chance instead of scripting it: about 67 % of the shots are
    // refused. The spread for 1000 tries is roughly 15, so the tolerance of 45 is three times
    // that.
    for (long seed = 1; seed <= 1000; ++seed) {
        srand48(seed);
        shot->setTargetLocation(target);
        if (shot->utilityOfExecution() == 0.0f) {
            ++refused;
            EXPECT_EQ(target, shot->getTargetLocation());
        }
    }
    EXPECT_NEAR(670, refused, 45);
}

TEST_F(RangedAttackTest, TheTargetActorStandsInForAMissingTarget) {
    Monster* shooter = stage.place(gunner("M"), kShooterCell);
    turn_test::TestActor* target = stage.place(bystander("T", TeamPlayers), kShooterCell + MapPoint(2, 1));
    shooter->setTarget(target);
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(shooter, monsterModel("Orange Fireball"));
    // No target location was set on the shot, so the cell comes from the shooter's target actor
    // and is written back to the shot.
    EXPECT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
    EXPECT_EQ(target->getMapPoint(), shot->getTargetLocation());
    target->setHealth(0.0f);
    // The location found before has to be cleared, because (0, 0) is what makes the shot turn to
    // the target actor again.
    shot->setTargetLocation(MapPoint(0, 0));
    EXPECT_FLOAT_EQ(0.0f, shot->utilityOfExecution()) << "a dead target is no target";
}

TEST_F(RangedAttackTest, WallsStopTheLineOfFireButForABoss) {
    Monster* shooter = stage.place(gunner("M"), kShooterCell);
    const MapPoint target = kShooterCell + MapPoint(3, 0);
    stage.place(bystander("T", TeamPlayers), target);
    // The wall stands at two cells and the target at three, so it lies on the line between them.
    stage.wall(kShooterCell + MapPoint(2, 0));
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(shooter, monsterModel("Orange Fireball"));
    shot->setTargetLocation(target);
    EXPECT_FLOAT_EQ(0.0f, shot->utilityOfExecution());
    EXPECT_EQ(MapPoint(0, 0), shot->getTargetLocation());
    shooter->setIsBoss(true);
    // The refusal above cleared the target, so it is set again before the boss is asked; otherwise
    // the second answer would not be about the same shot.
    shot->setTargetLocation(target);
    EXPECT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
    // Out of the mask's reach.
    shot->setTargetLocation(kShooterCell + MapPoint(9, 0));
    EXPECT_FLOAT_EQ(0.0f, shot->utilityOfExecution());

    // A smoke bomb is thrown at the ground, so a cell without an actor is a valid target for it,
    // unlike for the shots above.
    engine::RefPtr<RangedAttack> smoke = smokeBomb(stage.place(Archer::create(nullptr), MapPoint(3, 3)));
    smoke->setTargetLocation(MapPoint(5, 3));
    EXPECT_FLOAT_EQ(1.0f, smoke->utilityOfExecution()) << "ground-targeted at an empty cell";
}

// d100Check(70) for B1 fails (70) and for B2 succeeds (71): B2 catches the shot with the bonus.
TEST_F(RangedAttackTest, TheFirstBystanderToCatchTakesTheShot) {
    Monster* shooter = stage.place(gunner("M"), kShooterCell);
    stage.place(bystander("B1"), kShooterCell + MapPoint(1, 0));
    stage.place(bystander("B2"), kShooterCell + MapPoint(2, 0));
    stage.place(bystander("T", TeamPlayers), kShooterCell + MapPoint(3, 0));
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(shooter, monsterModel("Orange Fireball"));
    shot->setTargetLocation(kShooterCell + MapPoint(3, 0));
    ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
    // After the utility the list still holds everyone on the line, nearest first. It is
    // calculateTargets that rolls for the bystanders and cuts the list down to who is really
    // struck.
    EXPECT_EQ((std::vector<std::string>{"B1", "B2", "T"}), struckNames(shot));
    // Each entry asks for a roll from 1 to 100 that lands on exactly one number. They sit on both
    // sides of the threshold: 70 does not exceed 70 and fails, 71 does and succeeds.
    turn_test::seedForDraws({Draw{1, 100, 70, 70}, Draw{1, 100, 71, 71}});
    shot->calculateTargets();
    EXPECT_EQ(std::vector<std::string>{"B2"}, struckNames(shot));
    EXPECT_EQ(50, shot->getInterceptionBonus());
}

TEST_F(RangedAttackTest, InterceptionOverManySeeds) {
    Monster* shooter = stage.place(gunner("M"), kShooterCell);
    stage.place(bystander("B1"), kShooterCell + MapPoint(1, 0));
    stage.place(bystander("B2"), kShooterCell + MapPoint(2, 0));
    stage.place(bystander("T", TeamPlayers), kShooterCell + MapPoint(3, 0));
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(shooter, monsterModel("Orange Fireball"));
    std::map<std::string, int> struck;
    int targetWithBonus = 0;
    const int shots = 10000;
    for (long seed = 1; seed <= shots; ++seed) {
        srand48(seed);
        // Target and line are renewed for each seed, because attackSetup has reduced the struck
        // list of the previous shot to one name.
        shot->setTargetLocation(kShooterCell + MapPoint(3, 0));
        shot->utilityOfExecution();
        shot->attackSetup();
        ASSERT_EQ(1u, shot->getStruckActors().size());
        const std::string name = shot->getStruckActors()[0]->getName();
        ++struck[name];
        // The target is rolled for like a bystander: it is struck either way, but a successful
        // roll gives the bonus of 50 as well.
        targetWithBonus += name == "T" && shot->getInterceptionBonus() == 50 ? 1 : 0;
        if (name != "T") {
            EXPECT_EQ(50, shot->getInterceptionBonus());
        }
    }
    // Each roll succeeds with 30 %. B1 gets 0.30, B2 0.7 * 0.3 = 0.21, and the target the
    // remaining 0.7 * 0.7 = 0.49. It has the bonus in 0.49 * 0.3 = 0.147 of the shots. With 10000
    // shots the tolerance of 0.015 is about three times the expected spread.
    EXPECT_NEAR(0.30, struck["B1"] / static_cast<double>(shots), 0.015);
    EXPECT_NEAR(0.21, struck["B2"] / static_cast<double>(shots), 0.015);
    EXPECT_NEAR(0.49, struck["T"] / static_cast<double>(shots), 0.015);
    EXPECT_NEAR(0.147, targetWithBonus / static_cast<double>(shots), 0.015);
}

TEST_F(RangedAttackTest, APiercingShotKeepsItsEndsAndAnUnbrokenRunBeforeTheLast) {
    turn_test::TestActor* marksman = stage.place(bystander("M"), kShooterCell);
    marksman->setMarksman(1.0f);
    TurnActionModel* model = monsterModel("Orange Fireball");
    // Here the last of the seven parameters is switched on together with the marksman value above,
    // so the shot can pass through actors.
    model->params[6] = "1";
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(marksman, model);

    // Not a boss: nobody catches (two failing rolls), and two in a row are both struck.
    stage.place(bystander("A", TeamPlayers), kShooterCell + MapPoint(1, 0));
    stage.place(bystander("B", TeamPlayers), kShooterCell + MapPoint(2, 0));
    shot->setTargetLocation(kShooterCell + MapPoint(2, 0));
    shot->utilityOfExecution();
    // There is one failing roll for each of the two actors, so nobody catches the shot and both
    // ends of the line stay. No piercing roll follows, as there is nobody between the first and
    // the last.
    turn_test::seedForDraws({d100(70, false), d100(70, false)});
    shot->calculateTargets();
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), struckNames(shot));
    shot->setTargetLocation(kShooterCell + MapPoint(1, 0));
    shot->utilityOfExecution();
    turn_test::seedForDraws({d100(70, false)});
    shot->calculateTargets();
    EXPECT_EQ(std::vector<std::string>{"A"}, struckNames(shot));

    // A boss is never intercepted, so only the piercing rolls draw, from the second-to-last back.
    marksman->setIsBoss(true);
    shot->setPrimaryMask(TileMask::createFieldOfVisionTileMask());
    stage.place(bystander("C", TeamPlayers), kShooterCell + MapPoint(3, 0));
    stage.place(bystander("D", TeamPlayers), kShooterCell + MapPoint(4, 0));
    struct Case {
        std::vector<Draw> rolls;
        std::vector<std::string> kept;
    };
    // A and D, the ends, are kept without a roll. Rolls go to C and then B, a success keeps the
    // actor and the first failure ends the run: success then failure keeps C and drops B, and
    // failure at once drops both, so B is never kept without C.
    for (const Case& c : std::vector<Case>{{{d100(50, true), d100(50, false)}, {"A", "C", "D"}},
                                           {{d100(50, false)}, {"A", "D"}},
                                           {{d100(50, true), d100(50, true)}, {"A", "B", "C", "D"}}}) {
        shot->setTargetLocation(kShooterCell + MapPoint(4, 0));
        shot->utilityOfExecution();
        const long seed = seedWith(c.rolls);
        shot->calculateTargets();
        // The next number from the generator is compared with the one that follows the expected
        // count of draws for this seed. A superfluous or missing roll would make the two differ.
        const long next = lrand48();
        EXPECT_EQ(c.kept, struckNames(shot));
        EXPECT_EQ(drawAfter(seed, static_cast<int>(c.rolls.size())), next)
            << "one draw per kept entry and the fail";
    }
}

TEST_F(RangedAttackTest, TheSetUpCountsOneReportPerStruckActorAndExplodedCell) {
    struct Case {
        const char* name;
        const char* item;
        // Struck actors and exploded cells are added up. On 3x3 that is 1 + 9 = 10, and a missing
        // or unknown mask explodes the target cell alone, giving 1 + 1 = 2. The smoke bomb strikes
        // nobody and waits for no report.
        int responses;
    };
    const std::vector<Case> cases = {
        {"a rock", "Rock", 1},
        {"an explosion on 3x3", "Fire Flask", 10},
        {"an explosion without a mask", "Weak Flask", 2},
        {"an explosion on a mask no one knows", "Odd Flask", 2},
        {"the smoke bomb", nullptr, 0},
    };
    for (const Case& c : cases) {
        reopen();
        Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
        // As a boss the thrower is not intercepted, so no dice decide who is struck and the counts
        // are fixed.
        thrower->setIsBoss(true);
        stage.place(bystander("T"), kShooterCell + MapPoint(2, 0));
        RangedAttack* shot =
            c.item != nullptr ? throwOf(thrower, thrower->carry(c.item)) : smokeBomb(thrower);
        thrower->setEnergy(10.0f);
        shot->setTargetLocation(kShooterCell + MapPoint(2, 0));
        ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution()) << c.name;
        shot->attackSetup();
        EXPECT_EQ(c.responses, shot->getModel()->numResponses) << c.name;
    }
}

// A thrown Bowling Ball pierces: three actors in a row over three cells (0.4 s at 300 points a second)
// after the thrower's 0.6 s swing: the launch at 0.3 s, impacts every 0.4 / 3 s, the end with the last.
TEST_F(RangedAttackTest, ImpactsSpreadEvenlyOverTheFlight) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "with animation" : "without animation");
        reopen();
        Recorder* tap = Recorder::create({MessageTypeAttackConnected, MessageTypeActorActionEnded});
        Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
        for (int step : {1, 2, 3}) {
            stage.place(bystander("B" + std::to_string(step)), kShooterCell + MapPoint(step, 0));
        }
        engine::RefPtr<SuperItem> ball = thrower->carry("Bowling Ball");
        engine::RefPtr<RangedAttack> shot = throwOf(thrower, ball);
        shot->setTargetLocation(kShooterCell + MapPoint(3, 0));
        ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
        // Three failing rolls let the ball pass B1, B2 and B3 without being caught, and the last
        // one keeps B2, the one actor between the ends, so that three are struck.
        turn_test::seedForDraws({d100(70, false), d100(70, false), d100(70, false), d100(50, true)});
        fire(shot, kShooterCell + MapPoint(3, 0), animated);
        EXPECT_EQ(3, shot->getModel()->numResponses);
        if (animated) {
            // The checks lie on both sides of the launch at 0.3 s: at 0.28 s the picture is not
            // yet on the map, and at 0.34 s it is.
            advance(0.28, 0.02f);
            EXPECT_EQ(nullptr, ball->getDropSprite(false)->getParent());
            advance(0.06, 0.02f);
            EXPECT_EQ(stage.map(), ball->getDropSprite(false)->getParent()) << "launched";
        }
        advance(2.0, 0.02f);
        ASSERT_EQ(3, tap->count(MessageTypeAttackConnected));
        // The flight of 0.4 s is split in three, so the impacts come at about 0.433, 0.567 and 0.7
        // s. Without animation there is no flight to divide, and the three blows fall together at
        // 0.1 s.
        const std::vector<double> expected = animated ? std::vector<double>{0.3 + 0.4 / 3, 0.3 + 0.8 / 3, 0.7}
                                                      : std::vector<double>{0.1, 0.1, 0.1};
        for (int impact = 0; impact < 3; ++impact) {
            EXPECT_NEAR(expected[impact], tap->timeOf(MessageTypeAttackConnected, impact), 0.041) << impact;
        }
        EXPECT_NEAR(expected[2], tap->timeOf(MessageTypeActorActionEnded), 0.041);
        // The end must come after the last impact even though both may share a frame, so the order
        // of the messages is checked besides the time.
        EXPECT_EQ(MessageTypeActorActionEnded, tap->types().back());
    }
}

TEST_F(RangedAttackTest, ASmokeBombAtTheThrowersOwnCellLandsAtOnce) {
    Recorder* tap = Recorder::create({MessageTypeLogRequested, MessageTypeActorActionEnded});
    Archer* scoundrel = stage.place(Archer::create(nullptr, "Bob"), kShooterCell);
    engine::RefPtr<RangedAttack> smoke = smokeBomb(scoundrel);
    smoke->setTargetLocation(kShooterCell);
    ASSERT_FLOAT_EQ(1.0f, smoke->utilityOfExecution());
    fire(smoke, kShooterCell, true);
    advance(1.0, 0.02f);
    // The distance is zero, so no flight time is added and the action ends at the moment of the
    // launch, 0.3 s in.
    EXPECT_NEAR(0.3, tap->timeOf(MessageTypeActorActionEnded), 0.041);
    EXPECT_EQ(std::vector<std::string>{"Bob bombed location"}, tap->texts());
}

// The shooter's sounds, the launch sound and the hit sound each blow writes to the log.
TEST_F(RangedAttackTest, SoundsGoByShooterProjectileAndWeapon) {
    struct Case {
        const char* name;
        // Builds shooter and shot in the level it is given. It is called after reopen, so each
        // case gets its actors on a new map.
        std::function<RangedAttack*(LevelStage&)> shooter;
        std::vector<const char*> played;
        const char* connect;
    };
    // Both builders return a function that keeps the names as pointers. This works because the
    // table passes string literals, which stay valid for the whole run.
    const auto monster = [](const char* projectile, const char* ammunition) {
        return [projectile, ammunition](LevelStage& level) {
            Monster* shooter = level.place(gunner("M"), kShooterCell);
            if (*ammunition != '\0') {
                shooter->getInventory()->addObject(itemWithName(ammunition, true));
            }
            return RangedAttack::create(shooter, monsterModel(projectile, ammunition));
        };
    };
    // A null weapon means the carried item itself is thrown; otherwise the weapon shoots and the
    // item is its ammunition. The wand carries a Rock, since it needs no ammunition.
    const auto player = [](const char* weapon, const char* carried) {
        return [weapon, carried](LevelStage& level) {
            Archer* archer = level.place(Archer::create(weapon), kShooterCell);
            engine::RefPtr<SuperItem> item = archer->carry(carried);
            return weapon != nullptr ? weaponShot(archer) : throwOf(archer, item);
        };
    };
    const std::vector<Case> cases = {
        {"monster arrow", monster("Arrow", "Arrow"), {"bow-draw.wav", "bow-fire.wav"}, "strike-bow.wav"},
        {"monster fireball",
         monster("Orange Fireball", ""),
         {"fire-gypsy-fireball.wav"},
         "explode-small.wav"},
        {"monster bolt",
         monster("Purple Fireball", ""),
         {"attack-ghost.wav", "fire-boss-fireball.wav"},
         "monster-punch.wav"},
        {"monster jib", monster("Jib", ""), {"Zombie_Throw.wav"}, "monster-punch.wav"},
        {"monster dodgeball", monster("Dodgeball", ""), {"swing-sword.wav"}, "Ball_Hit.wav"},
        {"player bow", player("Long Bow", "Arrow"), {"bow-draw.wav", "bow-fire.wav"}, "strike-bow.wav"},
        {"player wand", player("Wand", "Rock"), {"wand-swing.wav", "wand-fire.wav"}, "wand-blast.wav"},
        {"player throw", player(nullptr, "Rock"), {"swing-sword.wav"}, "monster-punch.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        stage.place(bystander("T", TeamPlayers), kShooterCell + MapPoint(2, 0));
        engine::RefPtr<RangedAttack> shot = c.shooter(stage);
        shot->setTargetLocation(kShooterCell + MapPoint(2, 0));
        ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
        // The capture starts after the utility has been asked, so what it holds comes from the
        // firing and the blow.
        engine::LogCapture log;
        fire(shot, kShooterCell + MapPoint(2, 0), true);
        advance(2.0, 0.05f);
        for (const char* sound : c.played) {
            EXPECT_EQ(1, stage.timesPlayed(sound)) << sound;
        }
        EXPECT_EQ(1, log.count(std::string("connect sound: ") + c.connect));
    }
}

// What flies three cells (0.4 s) to its target: the own projectile turned along the flight and looping its
// animation, the bow's ammunition picture turned, a thrown item spinning. The own projectile of an unknown
// name stays hidden; ammunition without a picture flies its dropped picture. Neither changes the timing.
TEST_F(RangedAttackTest, WhatFliesForEachShot) {
    struct Case {
        const char* name;
        std::function<RangedAttack*(LevelStage&)> shooter;
        RangedAttack::FlightKind kind;
        bool visible;
        // Seconds from the start to the launch. The flight adds 120 points at 300 a second, 0.4 s,
        // so the fireball strikes at 0.8 s, the rock at 0.7 s and the arrows at 0.4 s.
        double launch;
    };
    const std::vector<Case> cases = {
        {"fireball",
         [](LevelStage& level) {
             return RangedAttack::create(level.place(gunner("M"), kShooterCell),
                                         monsterModel("Orange Fireball"));
         },
         RangedAttack::FlightKind::OwnProjectile, true, 0.4},
        {"unknown projectile",
         [](LevelStage& level) {
             return RangedAttack::create(level.place(gunner("M"), kShooterCell), monsterModel("Spitball"));
         },
         RangedAttack::FlightKind::OwnProjectile, false, 0.4},
        {"bow",
         [](LevelStage& level) {
             Archer* archer = level.place(Archer::create("Long Bow"), kShooterCell);
             archer->carry("Arrow", 3);
             return weaponShot(archer);
         },
         RangedAttack::FlightKind::Ammunition, true, 0.0},
        {"arrow without a picture",
         [](LevelStage& level) {
             Archer* archer = level.place(Archer::create("Plain Bow"), kShooterCell);
             archer->carry("Plain Arrow", 3);
             return weaponShot(archer);
         },
         RangedAttack::FlightKind::Ammunition, true, 0.0},
        {"rock",
         [](LevelStage& level) {
             Archer* archer = level.place(Archer::create(nullptr), kShooterCell);
             return throwOf(archer, archer->carry("Rock"));
         },
         RangedAttack::FlightKind::ThrownItem, true, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        Recorder* tap = Recorder::create({MessageTypeAttackConnected});
        const MapPoint target = kShooterCell + MapPoint(3, 0);
        stage.place(bystander("T", TeamPlayers), target);
        engine::RefPtr<RangedAttack> shot = c.shooter(stage);
        shot->setTargetLocation(target);
        ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
        fire(shot, target, true);
        // A tenth of a second after the launch the projectile is in the middle of its flight, so
        // its parent, visibility and rotation can be read before the impact takes it off.
        advance(c.launch + 0.1, 0.02f);
        engine::Node* flying = shot->getFlyingNode();
        ASSERT_NE(nullptr, flying);
        EXPECT_EQ(stage.map(), flying->getParent());
        EXPECT_EQ(c.kind, shot->getFlightKind());
        EXPECT_EQ(c.visible, flying->isVisible());
        if (c.kind == RangedAttack::FlightKind::ThrownItem) {
            EXPECT_EQ(shot->getItem()->getDropSprite(false), flying);
            EXPECT_NE(0.0f, flying->getRotation()) << "spinning";
        } else {
            // The target lies straight to the right, which is a bearing of 90 degrees. A thrown
            // item spins, so for it the test only asks that the rotation is not zero.
            EXPECT_FLOAT_EQ(90.0f, flying->getRotation());
        }
        if (std::string(c.name) == "bow") {
            EXPECT_EQ(shot->getActor()->getWeapon()->getAmmoSprite(false), flying)
                << "the bow's arrow picture";
        }
        if (std::string(c.name) == "arrow without a picture") {
            // The bow has no arrow picture here, so the picture of the dropped ammunition flies
            // instead, yet the kind is still Ammunition and the node is taken off at the impact.
            EXPECT_EQ(shot->getItem()->getDropSprite(false), flying);
        }
        advance(1.5, 0.02f);
        EXPECT_NEAR(c.launch + 120.0 / 300.0, tap->timeOf(MessageTypeAttackConnected), 0.041);
        if (c.kind == RangedAttack::FlightKind::ThrownItem) {
            // A thrown item stays where it fell, so here the end of its spinning is checked, while
            // the other kinds must have left the map.
            EXPECT_EQ(0u, flying->numberOfRunningActions()) << "lying still where it landed";
        } else {
            EXPECT_EQ(nullptr, flying->getParent()) << "taken off at the impact";
        }
    }
}

TEST_F(RangedAttackTest, TheBullyCallsOutAsItShoots) {
    Monster* bully = stage.place(gunner("Bully"), kShooterCell);
    stage.place(bystander("T", TeamPlayers), kShooterCell + MapPoint(2, 0));
    // Counted before the shot is created, because creating it is what adds the quote to the bully
    // as one more child.
    const std::size_t children = bully->getChildrenCount();
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(bully, monsterModel("Orange Fireball"));
    ASSERT_EQ(children + 1, bully->getChildrenCount());
    engine::Node* quote = bully->getChildren().back().get();
    EXPECT_EQ(3, quote->getZOrder());
    EXPECT_EQ(engine::Vec2(18, 42), quote->getPosition());
    // The quote is hidden until the shot is fired. It must be showing 0.2 s after firing and be
    // hidden again at 0.7 s.
    EXPECT_FALSE(quote->isVisible());
    shot->setTargetLocation(kShooterCell + MapPoint(2, 0));
    ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
    fire(shot, kShooterCell + MapPoint(2, 0), false);
    advance(0.2, 0.05f);
    EXPECT_TRUE(quote->isVisible());
    advance(0.5, 0.05f);
    EXPECT_FALSE(quote->isVisible());

    // A monster of another name gets no quote: creating the same kind of shot leaves its children
    // as they were.
    Monster* other = stage.place(gunner("Rat"), MapPoint(3, 3));
    const std::size_t ratChildren = other->getChildrenCount();
    RangedAttack::create(other, monsterModel("Orange Fireball"));
    EXPECT_EQ(ratChildren, other->getChildrenCount());
}

}  // namespace

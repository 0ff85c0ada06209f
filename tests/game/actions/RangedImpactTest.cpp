/*
 * Fires ranged attacks on a small stage and checks what comes of them: the blow posted to each
 * struck actor, where a thrown piece ends up, explosions, smoke, shots returned by a shield, and
 * the reports and the end that the shot owes the turn engine. Each test opens a stage, places a
 * shooter and its victims, sets the random draws where they decide the outcome, fires, and moves
 * the clock on before it looks at the results. Results come through a BlowTap or a Recorder, which
 * must exist before the shot is fired, and from the state of the actors, the map and the sounds
 * played. A shot is always aimed first, then asked for its utility, then fired, because the second
 * step collects the actors that the third one strikes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "RangedTestSupport.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "support/ActionContract.h"
#include "svn/effects/ProjectileReflectorController.h"
#include "svn/items/ItemDropping.h"
#include "svn/world/SmokeBombTileAgent.h"

using namespace ranged_test;
using turn_test::advance;
using turn_test::d100;
using turn_test::Draw;
using turn_test::Recorder;

namespace {

// The two cells share a row, two cells apart. The timing tests count 40 points to a cell, so this
// flight is 80 points long, and one of three cells is 120.
const MapPoint kShooterCell(3, 8);
const MapPoint kTargetCell(5, 8);
// A draw from 1 to 100 whose result does not matter. It holds a place in the seeded sequence, so
// that the draws listed after it meet the rolls they are meant for.
const Draw kAnyRoll{1, 100, 1, 100};

// Keeps one stage open around each test. Tests that loop over cases call reopen for each case, so
// no actor, item on the floor or sound count carries over from the case before.
class RangedImpactTest : public ::testing::Test {
protected:
    void SetUp() override { openRangedStage(stage); }
    void TearDown() override { stage.close(); }

    // Actors, taps and recorders belong to one round: the loops create them again after this call
    // and do not use those from before it.
    void reopen() {
        stage.close();
        openRangedStage(stage);
    }
    // The shot aimed, its line of fire collected, then fired on the given path.
    static void aimAndFire(RangedAttack* shot, MapPoint target, bool animated) {
        shot->setTargetLocation(target);
        // A fatal assertion leaves only this helper, not the test that called it. The shot is then
        // not fired, and the caller's own check on the number of blows stops the test.
        ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
        fire(shot, target, animated);
    }
    // The actor takes a projectile shield through the bus, as a casting skill gives it.
    static void shield(Actor* actor) {
        postBuffApplied(actor, ProjectileReflectorController::createProjectileReflectorController(8));
    }

    LevelStage stage;
};

// A wand grows with the shooter's energy: 6 + (45 - 25) / 2 + 40 / 20 = 18; past 30 it is 28 to 32.
TEST_F(RangedImpactTest, AWandShotGrowsWithTheShootersEnergy) {
    // Equal bounds in least and most ask for an exact damage; the case past 30 gets a range, as
    // its result is random. With a maximum of 0 the middle term would be (0 - 25) / 2, yet 6 is
    // expected, so a maximum below 25 must not lower the damage.
    struct Case {
        float maxEnergy;
        float energy;
        float least;
        float most;
    };
    for (const Case& c : std::vector<Case>{{45, 40, 18, 18}, {105, 100, 28, 32}, {0, 0, 6, 6}}) {
        reopen();
        BlowTap* tap = BlowTap::create();
        Archer* wizard = stage.place(Archer::create("Wand"), kShooterCell);
        wizard->setMaxEnergy(c.maxEnergy);
        wizard->setEnergy(c.energy);
        stage.place(bystander("T"), kTargetCell);
        // The actor on the line of fire gets a catch roll against 70, made to fail here. A catch
        // would raise the accuracy, and the 80 expected below is the value without it.
        turn_test::seedForDraws({d100(70, false)});
        aimAndFire(weaponShot(wizard), kTargetCell, false);
        advance(0.2);
        ASSERT_EQ(1u, tap->blows.size());
        EXPECT_GE(tap->blows[0].damage, c.least) << c.maxEnergy;
        EXPECT_LE(tap->blows[0].damage, c.most) << c.maxEnergy;
        EXPECT_EQ(80, tap->blows[0].accuracy);
        EXPECT_EQ(DmgTypeMagic, tap->blows[0].damageType);
        EXPECT_EQ(wizard->weapon.get(), tap->blows[0].weapon);
        EXPECT_EQ(AttackRangeRanged, tap->blows[0].range);
    }
}

// A marksman's bow adds 40 for the bow and 40 for the shot; a catch adds 50. A weapon's multiplier is
// truncated, and its crit roll is drawn even without a chance.
TEST_F(RangedImpactTest, BowAccuracyAndCriticalHits) {
    // The accuracies add up from a plain 50: 50 + 40 + 40 = 130 with the skill, and 130 + 50 = 180
    // when the target's catch roll passes as well. The critical case expects 10, exactly twice the
    // plain 5, because the fraction of the multiplier is dropped.
    struct Case {
        const char* bow;
        float marksman;
        bool caught;
        int accuracy;
        float damage;
        bool critical;
    };
    const std::vector<Case> cases = {
        {"Long Bow", 0, false, 50, 5, false},
        {"Long Bow", 1, false, 130, 5, false},
        {"Long Bow", 1, true, 180, 5, false},
        {"Crit Bow", 0, false, 50, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bow) + (c.caught ? " caught" : ""));
        reopen();
        BlowTap* tap = BlowTap::create();
        Archer* archer = stage.place(Archer::create(c.bow), kShooterCell);
        archer->setMarksman(c.marksman);
        archer->carry("Arrow", 3);
        stage.place(bystander("T"), kTargetCell);
        // The same roll decides the catch in every row: passing it gives the row with 180, failing
        // it the others.
        turn_test::seedForDraws({d100(70, c.caught)});
        aimAndFire(weaponShot(archer), kTargetCell, false);
        advance(0.2);
        ASSERT_EQ(1u, tap->blows.size());
        EXPECT_EQ(c.accuracy, tap->blows[0].accuracy);
        EXPECT_FLOAT_EQ(c.damage, tap->blows[0].damage);
        EXPECT_EQ(c.critical, tap->blows[0].critical);
    }
}

// A throw: the item's accuracy and damage, physical, never critical, no weapon; a monster's critical
// hit carries the crit buffs, its other hits the connect buffs, every one of them without a roll.
TEST_F(RangedImpactTest, ThrownAndMonsterBlows) {
    BlowTap* tap = BlowTap::create();
    Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
    stage.place(bystander("T"), kTargetCell);
    turn_test::seedForDraws({d100(70, false)});
    aimAndFire(throwOf(thrower, thrower->carry("Rock")), kTargetCell, false);
    advance(0.2);
    ASSERT_EQ(1u, tap->blows.size());
    // Refers into the tap's list, so it is read only before the loop below reopens the stage and
    // makes a new tap.
    const BlowTap::Blow& rock = tap->blows[0];
    EXPECT_EQ(65, rock.accuracy);
    EXPECT_FLOAT_EQ(3.0f, rock.damage);
    EXPECT_EQ(DmgTypePhysical, rock.damageType);
    EXPECT_FALSE(rock.critical);
    EXPECT_EQ(nullptr, rock.weapon);
    EXPECT_EQ(DirectionLeft, rock.direction) << "toward the thrower";
    EXPECT_EQ(MapPoint(0, 0), rock.knockback);
    EXPECT_EQ(kShooterCell, rock.source);

    // A chance of 100 or 0 settles the critical hit whatever is drawn, which is why this loop sets
    // no seed.
    for (const int critPercent : {100, 0}) {
        reopen();
        tap = BlowTap::create();
        Monster* monster = stage.place(gunner("Rat"), MapPoint(3, 3));
        monster->setRangedCritPercent(critPercent);
        monster->setRangedCritMultiplier(3);
        monster->setRangedDamageType(DmgTypeFire);
        stage.place(bystander("T", TeamPlayers), MapPoint(5, 3));
        // One connect buff and two crit buffs, so the number of buffs on the blow tells which
        // group was used: 2 for a critical hit, 1 for any other. A blow that carried both groups
        // would show 3.
        engine::RefPtr<RangedAttack> shot = RangedAttack::create(
            monster,
            monsterModel("Orange Fireball", "",
                         {"Connect|5|Poison|1|3|stack", "Crit|5|Poison|1|3|stack", "Crit|5|Burn|1|3|stack"}));
        aimAndFire(shot, MapPoint(5, 3), false);
        advance(0.2);
        ASSERT_EQ(1u, tap->blows.size());
        EXPECT_EQ(critPercent == 100, tap->blows[0].critical);
        // The multiplier of 3 turns the gunner's 4 into 12.
        EXPECT_FLOAT_EQ(critPercent == 100 ? 12.0f : 4.0f, tap->blows[0].damage);
        EXPECT_EQ(DmgTypeFire, tap->blows[0].damageType);
        EXPECT_EQ(critPercent == 100 ? 2u : 1u, tap->blows[0].buffs.size());
    }
}

// The verb comes from the projectile, else from a bow or a thrown item; with none the text keeps its
// two spaces.
TEST_F(RangedImpactTest, TheBlowsDescriptionNamesShooterVerbAndVictim) {
    // Each shooter is a function, not a ready shot, because its actor has to be placed on the
    // stage that the loop reopens for the case.
    struct Case {
        std::function<RangedAttack*(LevelStage&)> shooter;
        const char* description;
    };
    const std::vector<Case> cases = {
        {[](LevelStage& level) {
             Archer* archer = level.place(Archer::create("Plain Bow", "Bob"), kShooterCell);
             archer->carry("Plain Arrow");
             return weaponShot(archer);
         },
         "Bob shot at T"},
        {[](LevelStage& level) {
             Archer* archer = level.place(Archer::create(nullptr, "Bob"), kShooterCell);
             return throwOf(archer, archer->carry("Rock"));
         },
         "Bob chucked item at T"},
        {[](LevelStage& level) {
             return RangedAttack::create(level.place(gunner("Rat"), kShooterCell),
                                         monsterModel("Orange Fireball"));
         },
         "Rat fireballed T"},
        {[](LevelStage& level) {
             // Neither this shooter nor its projectile supplies a verb. The name, a space, an
             // empty verb, a space and the victim's name give the two spaces expected.
             return RangedAttack::create(level.place(bystander("Zed"), kShooterCell),
                                         monsterModel("Spitball"));
         },
         "Zed  T"},
    };
    for (const Case& c : cases) {
        reopen();
        BlowTap* tap = BlowTap::create();
        stage.place(bystander("T", TeamPlayers), kTargetCell);
        aimAndFire(c.shooter(stage), kTargetCell, false);
        advance(0.2);
        ASSERT_EQ(1u, tap->blows.size());
        EXPECT_EQ(c.description, tap->blows[0].description);
    }
}

// The piece lands on the aimed cell, even when a bystander caught it, or breaks; a stack gives up one
// piece. A piece with nowhere to land stays with the thrower.
TEST_F(RangedImpactTest, AThrownPieceLandsOrBreaks) {
    // The field kept is the count left on the item the thrower held, and carried says whether that
    // item is still in the inventory. A single piece that lands keeps its count of 1 but leaves
    // the inventory, since the same object now lies on the floor. From a stack of 3, the held item
    // stays with 2.
    struct Case {
        const char* name;
        const char* item;
        int count;
        bool caught;
        int kept;
        bool carried;
        bool lands;
    };
    const std::vector<Case> cases = {
        {"breaks", "Brittle Rock", 1, false, 0, false, false},
        {"lands", "Rock", 1, false, 1, false, true},
        {"lands where aimed when caught", "Rock", 1, true, 1, false, true},
        {"one of a stack lands", "Rock", 3, false, 2, true, true},
        {"one of a stack breaks", "Brittle Rock", 3, false, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
        stage.place(bystander("B"), kShooterCell + MapPoint(1, 0));
        stage.place(bystander("T"), kTargetCell);
        // The reference keeps the item alive after it has left the inventory, so its count can
        // still be read when the piece broke.
        engine::RefPtr<SuperItem> item = thrower->carry(c.item, c.count);
        // Rolls are made in the order of the line of fire: first the bystander next to the
        // thrower, then the target. In the caught case the first one passes, and the piece must
        // still be found on the target cell, not on the bystander's.
        turn_test::seedForDraws({d100(70, c.caught), d100(70, false)});
        aimAndFire(throwOf(thrower, item), kTargetCell, false);
        advance(0.2);
        EXPECT_EQ(c.kept, item->getCount());
        EXPECT_EQ(c.carried, thrower->getInventory()->containsObject(item));
        SuperItem* lying = stage.map()->getTileAtPoint(kTargetCell)->getItem();
        EXPECT_EQ(c.lands, lying != nullptr);
        if (lying != nullptr) {
            EXPECT_EQ(c.item, lying->getName());
            // Finding the item on the tile is not enough: its picture must also hang on the map,
            // or the piece would lie there unseen.
            EXPECT_EQ(stage.map(), lying->getDropSprite(false)->getParent());
        }
    }
}

// Every cell of the small level already holds an item no piece can join.
TEST_F(RangedImpactTest, APieceWithNowhereToLandStaysWithTheThrower) {
    for (const int count : {1, 3}) {
        // Replaces the stage that SetUp opened. Since openRangedStage is not used for the small
        // level, the ranged fixtures have to be installed by hand after it is opened.
        stage.close();
        stage.open(4, 3);
        useRangedFixtures();
        Archer* thrower = stage.place(Archer::create(nullptr), MapPoint(1, 1));
        stage.place(bystander("T"), MapPoint(3, 1));
        // Fills all six cells from (1, 1) to (3, 2), including those under the two actors, so the
        // search for a free cell finds none. Each add is asserted, because one empty cell would
        // let the piece land and make the test pointless.
        for (int y = 1; y <= 2; ++y) {
            for (int x = 1; x <= 3; ++x) {
                ASSERT_TRUE(stage.map()->addItem(itemWithName("Bowling Ball", true), MapPoint(x, y)));
            }
        }
        // Carried first to take slot 0, so that the rock has slot 1 and the check on its index can
        // tell whether it came back to the right place.
        thrower->carry("Brittle Rock");
        engine::RefPtr<SuperItem> rock = thrower->carry("Rock", count);
        engine::RefPtr<RangedAttack> shot = throwOf(thrower, rock);
        shot->setTargetLocation(MapPoint(3, 1));
        ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
        // The capture has to start before the shot is fired, or the message about the piece could
        // be missed.
        engine::LogCapture log;
        fire(shot, MapPoint(3, 1), false);
        advance(0.2);
        // The count is whole again for a single piece and for a stack: the piece taken for the
        // throw is given back, neither lost nor doubled.
        EXPECT_EQ(count, rock->getCount());
        ASSERT_EQ(2u, thrower->getInventory()->count());
        EXPECT_EQ(rock, thrower->getInventory()->objectAtIndex(1)) << "back in its place";
        EXPECT_TRUE(log.contains("it is not dropped"));
    }
}

// A marksman pins whoever stands on the target location once against each wall beside it whose roll
// passes; a shooter without the skill pins nobody and draws nothing.
TEST_F(RangedImpactTest, AMarksmanPinsTheTargetAgainstWalls) {
    Recorder* buffs = Recorder::create({MessageTypeBuffApplied});
    Archer* archer = stage.place(Archer::create("Long Bow"), kShooterCell);
    turn_test::TestActor* target = stage.place(bystander("T"), kTargetCell);
    // The walls stand on two different sides of the target, at (5, 9) and (6, 8), so two separate
    // rolls are due.
    stage.wall(kTargetCell + MapPoint(0, 1));
    stage.wall(kTargetCell + MapPoint(1, 0));
    engine::RefPtr<RangedAttack> shot = weaponShot(archer);
    shot->setTargetLocation(kTargetCell);

    // Shows that nothing was drawn: the number taken right after the check must equal the very
    // first one that follows this seed. A single draw inside the check would shift the sequence
    // and make the two differ.
    const long plain = seedWith({});
    shot->checkMarksmanImmobilization();
    const long next = lrand48();
    EXPECT_EQ(drawAfter(plain, 0), next);
    EXPECT_EQ(0, buffs->count(MessageTypeBuffApplied));

    archer->setMarksman(1.0f);
    shot->setTargetLocation(kTargetCell);
    // Each wall uses two draws, a roll against 50 and then, as it passes, a value from 2 to 5 that
    // may be anything. With two walls this makes four draws in strict order.
    turn_test::seedForDraws({d100(50, true), Draw{2, 5, 2, 5}, d100(50, true), Draw{2, 5, 2, 5}});
    shot->checkMarksmanImmobilization();
    EXPECT_EQ(2, buffs->count(MessageTypeBuffApplied));
    // Each of the two buffs counts for 1, whatever value from 2 to 5 was drawn for it.
    EXPECT_FLOAT_EQ(2.0f, target->getImmobilized());
}

// "Explode" on a 3x3 area over an actor of four cells: a quarter of 20 on each of its four cells, a
// report of its own for each of the five empty ones, and the blast sound on every cell. Without a mask,
// or with one no one knows, the area is the target cell alone.
TEST_F(RangedImpactTest, AnExplosionStrikesEachCellOfItsArea) {
    // The field reports is one more than cells: the flask's own hit on the ogre gives one report
    // and each cell of the area gives another, so 9 + 1 = 10, or 1 + 1 = 2 for a single cell.
    struct Case {
        const char* item;
        float damage;
        int cells;
        int reports;
    };
    for (const Case& c :
         std::vector<Case>{{"Fire Flask", 5, 9, 10}, {"Weak Flask", 3, 1, 2}, {"Odd Flask", 5, 1, 2}}) {
        SCOPED_TRACE(c.item);
        reopen();
        BlowTap* tap = BlowTap::create();
        Recorder* steps = Recorder::create({MessageTypeActionStepFinished});
        Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
        turn_test::TestActor* ogre = bystander("Ogre");
        // Enough health to outlive the hit and all the blasts, so that no cell's blow is lost to
        // an ogre that died early. The maximum is raised before the health.
        ogre->setMaxHealth(200.0f);
        ogre->setHealth(200.0f);
        // With its origin on the target cell the ogre covers (5, 8), (6, 8), (5, 9) and (6, 9).
        // The area reaches from (4, 7) to (6, 9), so all four cells lie inside it, while the
        // thrower at (3, 8) stays outside.
        for (const MapPoint& offset : {MapPoint(1, 0), MapPoint(0, 1), MapPoint(1, 1)}) {
            ogre->addTileLocationRelativeToOrigin(offset);
        }
        stage.place(ogre, kTargetCell);
        engine::RefPtr<RangedAttack> shot = throwOf(thrower, thrower->carry(c.item));
        engine::LogCapture log;
        turn_test::seedForDraws({d100(70, false)});
        aimAndFire(shot, kTargetCell, false);
        // The number of reports is declared when the shot is fired, before the clock moves. The
        // count taken after the advance must match it exactly, since the turn engine goes by that
        // number.
        EXPECT_EQ(c.reports, shot->getModel()->numResponses);
        advance(2.0);
        EXPECT_EQ(c.reports, steps->count(MessageTypeActionStepFinished));
        std::vector<const BlowTap::Blow*> blasts;
        for (const BlowTap::Blow& blow : tap->blows) {
            // The tap also holds the blow of the flask itself hitting the ogre. The description
            // picks out the blasts.
            if (blow.description == "Energy potion exploded on Ogre") {
                blasts.push_back(&blow);
            }
        }
        // The large area meets the ogre on four cells; the single-cell area meets it only on the
        // target cell.
        ASSERT_EQ(static_cast<std::size_t>(c.cells == 9 ? 4 : 1), blasts.size());
        for (const BlowTap::Blow* blast : blasts) {
            EXPECT_FLOAT_EQ(c.damage, blast->damage);
            EXPECT_EQ(DmgTypeGodly, blast->damageType);
            EXPECT_EQ(100, blast->accuracy);
            EXPECT_EQ(MapPoint(-1, -1), blast->knockback);
            EXPECT_EQ(AttackRangeMelee, blast->range);
            EXPECT_EQ(DirectionLeft, blast->direction) << "against the thrower's facing";
        }
        EXPECT_EQ(c.cells, stage.timesPlayed("explode-small.wav"));
        // The mask that no one knows is reported once and then treated like a missing one. The
        // other flasks must not log it.
        EXPECT_EQ(std::string(c.item) == "Odd Flask" ? 1 : 0, log.count("no area mask named Blob"));
    }
}

// A smoke bomb thrown at an empty cell strikes nobody, so it makes no report and only ends, once.
// It leaves nine smoke agents around the target, which take their team from the thrower and their
// level from the action's model.
TEST_F(RangedImpactTest, ASmokeBombLaysAFieldOfSmoke) {
    Recorder* tap = Recorder::create(
        {MessageTypeLogRequested, MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    Archer* scoundrel = stage.place(Archer::create(nullptr, "Scoundrel"), kShooterCell);
    engine::RefPtr<RangedAttack> smoke = smokeBomb(scoundrel);
    // Set before firing, and to 2, so that the agents can be seen to carry the level of the model.
    smoke->getModel()->level = 2;
    aimAndFire(smoke, kTargetCell, false);
    advance(0.3);
    EXPECT_EQ(std::vector<std::string>{"Scoundrel bombed location"}, tap->texts());
    EXPECT_EQ(0, tap->count(MessageTypeActionStepFinished));
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
    const auto& agents = stage.map()->getTileAgents();
    ASSERT_EQ(9u, agents.size());
    for (const engine::RefPtr<TileAgent>& agent : agents) {
        EXPECT_NE(nullptr, dynamic_cast<SmokeBombTileAgent*>(agent.get()));
        EXPECT_EQ(TeamPlayers, agent->getTeam());
        EXPECT_EQ(2, agent->getLevel());
        EXPECT_LE(cheapDistanceBetweenPoints(kTargetCell, agent->getMapPoint()), 2);
    }
}

// Everyone on the line of fire died before the shot: it still flies to the target location and ends
// there, landing its piece and laying its area, with no report of an impact.
TEST_F(RangedImpactTest, AShotWhoseTargetsAllLeftEndsOnTheTargetLocation) {
    for (const bool animated : {true, false}) {
        for (const char* item : {"Rock", "Fire Flask"}) {
            SCOPED_TRACE(std::string(item) + (animated ? " with animation" : " without animation"));
            reopen();
            Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
            Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
            turn_test::TestActor* target = stage.place(bystander("T"), kTargetCell);
            engine::RefPtr<RangedAttack> shot = throwOf(thrower, thrower->carry(item));
            shot->setTargetLocation(kTargetCell);
            ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
            // The target is removed after the line of fire was collected and before the shot is
            // fired, so the shot still holds an actor that is no longer on the map.
            target->setHealth(0.0f);
            stage.map()->removeDeadActorFromMap(target);
            fire(shot, kTargetCell, animated);
            // Only the nine cells of the explosion report here. The tenth report, for the hit
            // itself, is not declared because nobody is left to be hit; a rock therefore declares
            // 0.
            const int area = std::string(item) == "Fire Flask" ? 9 : 0;
            EXPECT_EQ(area, shot->getModel()->numResponses);
            advance(1.5, 0.02f);
            EXPECT_EQ(area, tap->count(MessageTypeActionStepFinished));
            ASSERT_EQ(1, tap->count(MessageTypeActorActionEnded));
            // With animation the end comes 0.3 seconds after the start plus 80 points at 300 a
            // second, about 0.57 in all. The tolerance of 0.041 allows for two clock steps of
            // 0.02.
            EXPECT_NEAR(animated ? 0.3 + 80.0 / 300.0 : 0.1, tap->timeOf(MessageTypeActorActionEnded), 0.041);
            // The end of the action clears its target location, so a shot must be aimed again
            // before it is used again.
            EXPECT_EQ(MapPoint(0, 0), shot->getTargetLocation());
            if (area == 0) {
                EXPECT_NE(nullptr, stage.map()->getTileAtPoint(kTargetCell)->getItem());
            }
        }
    }
}

// Once the thrower is gone, the shot owes the turn engine its reports and its end, and does nothing else.
TEST_F(RangedImpactTest, AShotWhoseShooterIsGoneStillReportsAndEnds) {
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell, false);
    for (int step : {1, 2, 3}) {
        stage.place(bystander("B" + std::to_string(step)), kShooterCell + MapPoint(step, 0));
    }
    engine::RefPtr<RangedAttack> shot = throwOf(thrower, thrower->carry("Bowling Ball"));
    shot->setTargetLocation(kShooterCell + MapPoint(3, 0));
    ASSERT_FLOAT_EQ(1.0f, shot->utilityOfExecution());
    // Set after utilityOfExecution, which works because the three catch rolls are made only from
    // the firing on.
    turn_test::seedForDraws({d100(70, false), d100(70, false), d100(70, false), d100(50, true)});
    fire(shot, kShooterCell + MapPoint(3, 0), true);
    // Stops in mid-flight: after the 0.3 seconds before the launch the ball has flown for 0.1,
    // which is 30 points, and the first bystander stands 40 points away. All three impacts are
    // therefore still to come when the thrower goes.
    advance(0.4, 0.02f);
    const engine::WeakRef<Actor> watched(thrower);
    stage.map()->removeActorFromMap(thrower);
    thrower->removeFromParentAndCleanup(true);
    advance(0.1, 0.02f);
    // Confirms that the thrower has really been destroyed, not just taken off the map, so the rest
    // of the flight runs without a shooter to refer to.
    ASSERT_EQ(nullptr, watched.get());
    advance(1.0, 0.02f);
    EXPECT_TRUE(blows->blows.empty());
    // One report for each of the three bystanders, although none of them received a blow. With
    // fewer, the count declared for the shot would never be reached.
    EXPECT_EQ(3, tap->count(MessageTypeActionStepFinished));
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
}

// Without animation a shielded target sends the shot straight back: no report comes from it, and the
// shooter gets the returned hit, posted with the shot's own action.
TEST_F(RangedImpactTest, AShieldSendsTheShotBack) {
    Recorder* tap = Recorder::create({MessageTypeAttackConnected, MessageTypeActionStepFinished});
    Monster* rat = stage.place(gunner("Rat"), kShooterCell);
    turn_test::TestActor* knight = stage.place(bystander("Knight", TeamPlayers), kTargetCell);
    shield(knight);
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(rat, monsterModel("Orange Fireball"));
    // Two draws come before the shield's roll on a gunner's shot. The third is that roll, made to
    // pass, which sends the shot back.
    turn_test::seedForDraws({kAnyRoll, kAnyRoll, d100(50, true)});
    aimAndFire(shot, kTargetCell, false);
    advance(1.0);
    EXPECT_EQ(1, stage.timesPlayed("skill-hymnal-reflect.wav"));
    EXPECT_FLOAT_EQ(30.0f, knight->getHealth());
    // The returned hit takes 2 from the rat's 30, while the knight keeps the full 30.
    EXPECT_FLOAT_EQ(28.0f, rat->getHealth());
    // Two blows were posted but only one report is due. The one on the knight makes none, and the
    // returned hit makes it instead.
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
    ASSERT_EQ(2, tap->count(MessageTypeAttackConnected));
    // The recorder keeps both message types in one list in order of arrival. Entry 0 is the blow
    // on the knight and entry 1 the returned one, so this also relies on the report coming after
    // both.
    VTLMessage* returned = tap->entries[1].message.get();
    auto* hit = dynamic_cast<AttackInfo*>(returned->objectForArg(MessageArgAttackInfo));
    ASSERT_NE(nullptr, hit);
    EXPECT_EQ(rat, returned->objectForArg(MessageArgActor));
    EXPECT_EQ(shot, returned->objectForArg(MessageArgTurnAction));
    EXPECT_FLOAT_EQ(2.0f, hit->damage);
    EXPECT_EQ(DmgTypePhysical, hit->damageType);
    EXPECT_EQ(100, hit->accuracy);
    EXPECT_EQ(DirectionNone, hit->direction);
    EXPECT_EQ("effect_1.wav", hit->hitSound);
    EXPECT_EQ("Rat's attack returned!", hit->description);
    // The recorder holds the same message that the shield changed, so the missing actor is visible
    // here afterwards. Without an actor in it, the message can no longer hurt the knight.
    EXPECT_EQ(nullptr, tap->entries[0].message->objectForArg(MessageArgActor)) << "taken out of the message";
}

// A shield asked to register again still hears each blow once: one roll, which here keeps the shot.
TEST_F(RangedImpactTest, AShieldRegisteredTwiceRollsOncePerBlow) {
    Monster* rat = stage.place(gunner("Rat"), kShooterCell);
    turn_test::TestActor* knight = stage.place(bystander("Knight", TeamPlayers), kTargetCell);
    engine::RefPtr<ProjectileReflectorController> guard =
        ProjectileReflectorController::createProjectileReflectorController(8);
    postBuffApplied(knight, guard.get());
    // The first registration has to be in place, or the call below would be the only one and the
    // test would prove nothing.
    ASSERT_TRUE(guard->isRegistered());
    guard->registerForMessages();
    // The third draw lets the blow through and the fourth would return it. A shield that heard the
    // blow twice would use the fourth as well and play its sound, so a count of 0 shows there was
    // a single roll.
    turn_test::seedForDraws({kAnyRoll, kAnyRoll, d100(50, false), d100(50, true)});
    aimAndFire(RangedAttack::create(rat, monsterModel("Orange Fireball")), kTargetCell, false);
    advance(1.0);
    EXPECT_EQ(0, stage.timesPlayed("skill-hymnal-reflect.wav"));
}

// With animation the returned projectile flies back (120 points at 300 a second) after the shot has
// ended; the shooter's own shield sends it back once more.
TEST_F(RangedImpactTest, AReturnedShotFliesBackAfterTheShotEnds) {
    Recorder* tap = Recorder::create(
        {MessageTypeAttackConnected, MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    Monster* rat = stage.place(gunner("Rat"), kShooterCell);
    shield(rat);
    turn_test::TestActor* knight =
        stage.place(bystander("Knight", TeamPlayers), kShooterCell + MapPoint(3, 0));
    shield(knight);
    engine::RefPtr<RangedAttack> shot = RangedAttack::create(rat, monsterModel("Orange Fireball"));
    // After the gunner's two draws come three shield rolls: the knight returns the shot, the rat's
    // shield returns it again, and the last roll fails, which ends the exchange. Were it to pass,
    // a further return would follow.
    turn_test::seedForDraws({kAnyRoll, kAnyRoll, d100(50, true), d100(50, true), d100(50, false)});
    aimAndFire(shot, kShooterCell + MapPoint(3, 0), true);
    advance(3.0, 0.02f);
    EXPECT_EQ(2, stage.timesPlayed("skill-hymnal-reflect.wav"));
    ASSERT_EQ(3, tap->count(MessageTypeAttackConnected));
    const double impact = tap->timeOf(MessageTypeAttackConnected, 0);
    // The action ends at the moment of impact and does not wait for the projectile on its way
    // back.
    EXPECT_NEAR(impact, tap->timeOf(MessageTypeActorActionEnded), 0.001);
    EXPECT_NEAR(impact + 120.0 / 300.0, tap->timeOf(MessageTypeAttackConnected, 1), 0.041);
    // Expected at the same time as the message before it, 0.4 seconds after the impact: the second
    // return adds no flight time.
    EXPECT_NEAR(impact + 120.0 / 300.0, tap->timeOf(MessageTypeAttackConnected, 2), 0.041)
        << "from the shooter";
    // However many times the shot is sent back, a single report is made, and it comes after the
    // action has already ended. Whoever counts reports must still accept it then.
    ASSERT_EQ(1, tap->count(MessageTypeActionStepFinished));
    EXPECT_GT(tap->timeOf(MessageTypeActionStepFinished), tap->timeOf(MessageTypeActorActionEnded));
    EXPECT_FLOAT_EQ(28.0f, rat->getHealth());
    // The picture has to be off the map once the exchange is over.
    EXPECT_EQ(nullptr, shot->getProjectileSprite()->getParent());
}

// A returned explosive throw strikes each cell of its area once, with exactly the reports it declared,
// and lays nothing anywhere else.
TEST_F(RangedImpactTest, AReturnedExplosionStrikesItsAreaOnce) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "with animation" : "without animation");
        reopen();
        Recorder* steps = Recorder::create({MessageTypeActionStepFinished});
        Archer* thrower = stage.place(Archer::create(nullptr), kShooterCell);
        turn_test::TestActor* knight = stage.place(bystander("Knight", TeamPlayers), kTargetCell);
        // The knight stands inside the blast, so it needs health enough to outlive it; a death
        // would add events this test is not about.
        knight->setMaxHealth(100.0f);
        knight->setHealth(100.0f);
        shield(knight);
        engine::RefPtr<RangedAttack> shot = throwOf(thrower, thrower->carry("Fire Flask"));
        // The catch roll fails and the shield's roll passes, so the throw itself is returned while
        // its area still goes off around the knight.
        turn_test::seedForDraws({d100(70, false), d100(50, true)});
        aimAndFire(shot, kTargetCell, animated);
        // One report for the hit plus nine for the cells. The return must not add to this, so the
        // count after the advance, the nine sounds and the nine sprites all stay at what was
        // declared.
        EXPECT_EQ(10, shot->getModel()->numResponses);
        advance(3.0, 0.02f);
        EXPECT_EQ(10, steps->count(MessageTypeActionStepFinished));
        EXPECT_EQ(9, stage.timesPlayed("explode-small.wav"));
        EXPECT_EQ(9u, shot->getExplosionSprites()->count());
    }
}

// A return at the first of three piercing impacts: the shot's own flight goes on to the other two and
// its end, and the piece that lands keeps its picture on the floor.
TEST_F(RangedImpactTest, AReturnLeavesTheShotsOwnFlightAlone) {
    BlowTap* tap = BlowTap::create();
    Recorder* steps = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    Archer* thrower = stage.place(Archer::create(nullptr, "Bob"), kShooterCell);
    turn_test::TestActor* knight =
        stage.place(bystander("Knight", TeamPlayers), kShooterCell + MapPoint(1, 0));
    shield(knight);
    stage.place(bystander("B2"), kShooterCell + MapPoint(2, 0));
    stage.place(bystander("T"), kShooterCell + MapPoint(3, 0));
    engine::RefPtr<SuperItem> ball = thrower->carry("Bowling Ball");
    turn_test::seedForDraws(
        {d100(70, false), d100(70, false), d100(70, false), d100(50, true), d100(50, true)});
    aimAndFire(throwOf(thrower, ball), kShooterCell + MapPoint(3, 0), true);
    advance(3.0, 0.02f);
    // A multiset leaves the order of the blows open but still notices a blow that arrives twice,
    // which a plain set would hide.
    std::multiset<std::string> struck;
    for (const BlowTap::Blow& blow : tap->blows) {
        struck.insert(blow.description);
    }
    // There is no entry for the knight, since its blow was returned; the returned hit on Bob
    // stands in its place, so three impacts still make three reports.
    EXPECT_EQ((std::multiset<std::string>{"Bob chucked item at B2", "Bob chucked item at T",
                                          "Bob's attack returned!"}),
              struck);
    EXPECT_EQ(3, steps->count(MessageTypeActionStepFinished));
    EXPECT_EQ(1, steps->count(MessageTypeActorActionEnded));

    reopen();
    tap = BlowTap::create();
    thrower = stage.place(Archer::create(nullptr, "Bob"), kShooterCell);
    knight = stage.place(bystander("Knight", TeamPlayers), kTargetCell);
    shield(knight);
    engine::RefPtr<SuperItem> rock = thrower->carry("Rock");
    turn_test::seedForDraws({d100(70, false), d100(50, true)});
    aimAndFire(throwOf(thrower, rock), kTargetCell, true);
    advance(3.0, 0.02f);
    ASSERT_EQ(1u, tap->blows.size());
    EXPECT_EQ("Bob's attack returned!", tap->blows[0].description);
    // The piece lands on the cell it was aimed at even though the shield returned the shot; only
    // the hit goes back to the thrower.
    EXPECT_EQ(rock, stage.map()->getTileAtPoint(kTargetCell)->getItem());
    EXPECT_EQ(stage.map(), rock->getDropSprite(false)->getParent());
    EXPECT_TRUE(rock->getDropSprite(false)->isVisible());
}

// The shot's contract in both paths: a struck actor, one gone from its cell, bystanders that may catch
// it, piercing, an explosion, smoke, a return and a shot whose targets all left.
TEST_F(RangedImpactTest, ShotsKeepTheContract) {
    // The contract check hands its own stage to the function below, so the fixture's stage is
    // closed first.
    stage.close();
    // The function furnish places the actors and returns the shot but does not aim it. The target
    // is kept beside it, so that aiming and collecting are done in one place for all cases.
    struct ContractCase {
        const char* name;
        std::function<RangedAttack*(LevelStage&)> furnish;
        MapPoint target;
    };
    const auto fireball = [](LevelStage& level) {
        return RangedAttack::create(level.place(gunner("Rat"), kShooterCell),
                                    monsterModel("Orange Fireball"));
    };
    const auto throwing = [](const char* item) {
        return [item](LevelStage& level) {
            Archer* thrower = level.place(Archer::create(nullptr), kShooterCell);
            return throwOf(thrower, thrower->carry(item));
        };
    };
    const std::vector<ContractCase> cases = {
        {"struck actor",
         [fireball](LevelStage& level) {
             level.place(bystander("T", TeamPlayers), kTargetCell);
             return fireball(level);
         },
         kTargetCell},
        {"bystanders",
         [fireball](LevelStage& level) {
             level.place(bystander("B", TeamPlayers), kShooterCell + MapPoint(1, 0));
             level.place(bystander("T", TeamPlayers), kTargetCell);
             return fireball(level);
         },
         kTargetCell},
        {"piercing",
         [throwing](LevelStage& level) {
             level.place(bystander("A"), kShooterCell + MapPoint(1, 0));
             level.place(bystander("B"), kShooterCell + MapPoint(2, 0));
             level.place(bystander("C"), kShooterCell + MapPoint(3, 0));
             return throwing("Bowling Ball")(level);
         },
         kShooterCell + MapPoint(3, 0)},
        {"explosion",
         [throwing](LevelStage& level) {
             level.place(bystander("A"), kTargetCell);
             // Stands at (5, 9), off the line of fire but inside the 3x3 area, so the explosion
             // reaches an actor whom the flask itself does not hit.
             level.place(bystander("B"), kTargetCell + MapPoint(0, 1));
             return throwing("Fire Flask")(level);
         },
         kTargetCell},
        {"smoke",
         [](LevelStage& level) { return smokeBomb(level.place(Archer::create(nullptr), kShooterCell)); },
         kTargetCell},
        {"return",
         [fireball](LevelStage& level) {
             postBuffApplied(level.place(bystander("Knight", TeamPlayers), kTargetCell),
                             ProjectileReflectorController::createProjectileReflectorController(8));
             return fireball(level);
         },
         kTargetCell},
    };
    for (const ContractCase& contract : cases) {
        for (const bool leaves : {false, true}) {
            SCOPED_TRACE(std::string(contract.name) + (leaves ? ", the first struck actor gone" : ""));
            // Several seeds let the catch, shield and critical rolls fall differently, as the
            // contract has to hold for whatever is drawn.
            for (long seed : {1L, 2L, 3L, 4L}) {
                action_contract::expectContract(
                    [&](LevelStage& level) {
                        // Each check begins on a stage of its own, so the fixtures are installed
                        // again before any item or projectile is made.
                        useRangedFixtures();
                        engine::RefPtr<RangedAttack> shot = contract.furnish(level);
                        shot->setTargetLocation(contract.target);
                        shot->utilityOfExecution();
                        // The removal comes after the line of fire is collected, so the shot
                        // starts with a victim already gone. Only the first one leaves: the
                        // piercing case still has two to strike, while the struck actor case has
                        // none left. The smoke bomb strikes nobody, hence the check for an empty
                        // list.
                        if (leaves && !shot->getStruckActors().empty()) {
                            Actor* first = shot->getStruckActors().front();
                            first->setHealth(0.0f);
                            level.map()->removeDeadActorFromMap(first);
                        }
                        action_contract::Stage staged;
                        staged.action = shot.get();
                        return staged;
                    },
                    seed);
            }
        }
    }
    // TearDown closes the stage, so one is opened again for it.
    stage.open();
}

}  // namespace

/*
 * Checks a charge that runs up to six cells in a straight line, strikes whoever is in the way and
 * ends on the last cell it can take. Walls shorten the run, and victims are thrown aside, crushed
 * or left standing, which decides where the charger stops. Most tests place a Bruiser at (4, 8),
 * aim at (5, 8), start the action and advance the clock, then compare blows, message counts and
 * final cells. Several repeat this animated and quick, since both paths must end in the same
 * state. After a round, reopen gives the next one a new stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/Charge.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kStart(4, 8);
// The aim is just the neighbouring cell: it gives the direction, and the run goes on beyond it.
const MapPoint kAimRight(5, 8);
constexpr float kFrame = 1.0f / 30.0f;

// Melee damage is set to a plain number because the expected blows are multiples of it: 5 per cell
// run, and twice 5 for a cleave.
TestActor* bruiser(float damage = 5.0f) {
    TestActor* actor = target("Bruiser", 30.0f, TeamPlayers);
    actor->meleeDamage = damage;
    return actor;
}

Charge* chargeFor(Actor* actor) {
    return Charge::create(actor, TurnActionModel::buildPlayerSkillTaM("Charge"));
}

class ChargeTest : public SkillFixture {
protected:
    TestActor* placeBruiser(float damage = 5.0f) { return placeSkiller(stage, bruiser(damage), kStart); }
    // Asks the tile, not the actor. The two are kept separately, so an actor may hold the right
    // map point while its tile does not know of it.
    bool recordedOn(Actor* actor, MapPoint cell) {
        return stage.map()->getTileAtPoint(cell)->getActor() == actor;
    }
};

// A run stopped by a wall three cells away: two ticks 0.2 s apart, then the reports of the four cells not
// run and the end, on the second cell.
TEST_F(ChargeTest, ARunShortOfSixCellsReportsTheCellsNotRun) {
    for (const bool cleaves : {false, true}) {
        for (const bool animated : {true, false}) {
            SCOPED_TRACE(std::string(cleaves ? "cleaving" : "plain") + (animated ? ", animated" : ", quick"));
            getGameSettings()->noAnimationToggled = !animated;
            TestActor* charger = placeBruiser();
            charger->setMeleeAttackCleaves(cleaves ? 1.0f : 0.0f);
            // From x 4 the cells 5 and 6 can be run and 7 cannot, which leaves two cells run and
            // four to be reported without running.
            stage.wall(MapPoint(7, 8));
            Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
            Charge* charge = chargeFor(charger);
            start(charge, kAimRight);
            // A cleaving charger reports four times per cell: once for the cell itself and once
            // for each of the three cells ahead of and beside it. Six cells make 24 responses
            // against 6 for a plain one.
            const int perCell = cleaves ? 4 : 1;
            EXPECT_EQ(6 * perCell, charge->getModel()->numResponses);
            advance(1.0, kFrame);
            // The reports must match the promised number of responses even though the run was cut
            // short and nobody was struck.
            ASSERT_EQ(6 * perCell, tap->count(MessageTypeActionStepFinished));
            ASSERT_EQ(1, tap->count(MessageTypeActorActionEnded));
            const double firstTick = animated ? 0.2 : 0.0;
            const double lastTick = animated ? 0.4 : 0.0;
            EXPECT_NEAR(firstTick, tap->timeOf(MessageTypeActionStepFinished, 0), 0.02);
            // Index perCell is the first report of the second cell: 1 when plain, 4 when cleaving,
            // as reports 0 to 3 then belong to the first cell.
            EXPECT_NEAR(lastTick, tap->timeOf(MessageTypeActionStepFinished, perCell), 0.02);
            // The very last report comes at the same tick as the second cell's, so the cells not
            // run add no time.
            EXPECT_NEAR(lastTick, tap->timeOf(MessageTypeActionStepFinished, 6 * perCell - 1), 0.02);
            // On the quick path the reports come at once and the end follows one frame later.
            EXPECT_NEAR(animated ? 0.4 : kFrame, tap->timeOf(MessageTypeActorActionEnded), 0.02);
            EXPECT_EQ(MapPoint(6, 8), charger->getMapPoint());
            // Three records of the same place are compared: the actor's map point, the tile's
            // actor and the drawn position. A run that updates just one of them would leave the
            // charger visible on one cell and struck on another.
            EXPECT_TRUE(recordedOn(charger, MapPoint(6, 8)));
            EXPECT_EQ(VTLMap::centerOfPoint(MapPoint(6, 8)), charger->getPosition());
            EXPECT_FLOAT_EQ(2.0f, charger->getEnergy());
            reopen();
        }
    }
}

TEST_F(ChargeTest, AVictimIsStruckHarderTheFartherTheRun) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* charger = placeBruiser(5.0f);
    put(target("Goblin"), MapPoint(7, 8));
    BlowTap* blows = BlowTap::create();
    start(chargeFor(charger), kAimRight);
    const BlowTap::Blow& blow = blows->only();
    // The goblin is three cells from the start, so 5 is multiplied by 3. Next to the charger the
    // same blow would be 5.
    EXPECT_FLOAT_EQ(15.0f, blow.damage);
    EXPECT_EQ(kStart, blow.record->source);
    EXPECT_EQ(AttackRangeMelee, blow.record->range);
    EXPECT_EQ(100, blow.record->accuracy);
    EXPECT_FALSE(blow.record->critical);
    EXPECT_EQ(DmgTypePhysical, blow.damageType);
    // The run goes right, so the direction points from the victim back to the charger.
    EXPECT_EQ(DirectionLeft, blow.record->direction);
    EXPECT_EQ("monster-punch.wav", blow.record->hitSound);
    EXPECT_EQ("Actor charged ", blow.record->description);
    EXPECT_EQ(charger->getFist(), blow.record->weapon.get());
    EXPECT_EQ(charger, blow.record->attacker.get());
}

// The sides are tried in a drawn order and the last one that can be entered wins. The charger takes the
// end cell its victim is thrown from, and both stay recorded where they stand: the victim's later move
// leaves the charger's tile alone.
TEST_F(ChargeTest, AVictimOnTheEndCellIsThrownAsideAndTheChargerTakesItsCell) {
    struct SideCase {
        const char* name;
        int order;
        bool upFree;
        bool downFree;
        MapPoint landing;
    };
    // Up is (5, 9) and down is (5, 7). With both free and up tried first, down is tried last and
    // wins; the reverse order ends up. With one side free the order makes no difference.
    const std::vector<SideCase> cases = {
        {"up then down, both free", 0, true, true, MapPoint(5, 7)},
        {"down then up, both free", 1, true, true, MapPoint(5, 9)},
        {"only up free, up first", 0, true, false, MapPoint(5, 9)},
        {"only up free, down first", 1, true, false, MapPoint(5, 9)},
        {"only down free, up first", 0, false, true, MapPoint(5, 7)},
        {"only down free, down first", 1, false, true, MapPoint(5, 7)},
    };
    for (const SideCase& side : cases) {
        for (const bool animated : {true, false}) {
            SCOPED_TRACE(std::string(side.name) + (animated ? ", animated" : ", quick"));
            getGameSettings()->noAnimationToggled = !animated;
            TestActor* charger = placeBruiser();
            TestActor* victim = put(target("Goblin"), kAimRight);
            // The wall behind the victim makes its own cell the end of the run, so the charger
            // needs the very cell the victim stands on.
            stage.wall(MapPoint(6, 8));
            if (!side.upFree) {
                stage.wall(MapPoint(5, 9));
            }
            if (!side.downFree) {
                stage.wall(MapPoint(5, 7));
            }
            // Pins the draw of the order, 0 for up first and 1 for down first, so that both orders
            // are covered and not left to chance.
            seedForDraws({{0, 1, side.order, side.order}});
            start(chargeFor(charger), kAimRight);
            advance(2.0, kFrame);
            EXPECT_EQ(kAimRight, charger->getMapPoint());
            EXPECT_EQ(side.landing, victim->getMapPoint());
            EXPECT_EQ(VTLMap::centerOfPoint(side.landing), victim->getPosition());
            expectWholeOccupancy();
            reopen();
        }
    }
}

// With no side free the victim is crushed: the blow is multiplied by its max health and turns godly. Only
// a victim the blow kills becomes remains; one that blocks it keeps its looks, in the level and the save.
TEST_F(ChargeTest, ACrushedVictimBecomesRemainsOnlyWhenTheBlowKillsIt) {
    for (const bool blocks : {false, true}) {
        for (const bool animated : {true, false}) {
            SCOPED_TRACE(std::string(blocks ? "blocking" : "struck") + (animated ? ", animated" : ", quick"));
            getGameSettings()->noAnimationToggled = !animated;
            TestActor* charger = placeBruiser(5.0f);
            // Both victims have 20 max health and take the same blow; the shielded one blocks it
            // and lives.
            TestActor* victim = blocks ? put(ShieldedTarget::create("Goblin", 20.0f), kAimRight)
                                       : put(target("Goblin", 20.0f), kAimRight);
            // With both sides walled there is nowhere to throw the victim, which is what turns the
            // blow into a crush.
            stage.wall(MapPoint(5, 9));
            stage.wall(MapPoint(5, 7));
            BlowTap* blows = BlowTap::create();
            start(chargeFor(charger), kAimRight);
            advance(3.0, kFrame);
            // Stops the round here if nothing was struck, because front() on an empty vector is
            // undefined.
            ASSERT_FALSE(blows->blows.empty());
            // Melee damage 5, times one cell run, times max health 20, gives 100. The recorded
            // damage is the same when the blow is blocked.
            EXPECT_FLOAT_EQ(100.0f, blows->blows.front().damage);
            EXPECT_EQ(DmgTypeGodly, blows->blows.front().damageType);
            // (-1, -1) means no knock-back: a crushed victim is not moved.
            EXPECT_EQ(MapPoint(-1, -1), blows->blows.front().knockback);
            EXPECT_EQ(blocks ? "fighter" : "reanimate-jib", victim->getImageFilename());
            EXPECT_EQ(blocks, victim->getHealth() > 0.0f);
            // Six cells from x 4 is x 10, the full run. It holds for the blocking victim too,
            // which is alive on (5, 8) but not on the end cell, so it does not hold the charger
            // up.
            EXPECT_EQ(MapPoint(10, 8), charger->getMapPoint()) << "the run goes on past the victim";
            expectWholeOccupancy();
            reopen();
        }
    }
}

// A blow a flyer evades leaves it on the end cell, so the charger stops one cell short.
TEST_F(ChargeTest, AMissedFlyerLeavesTheChargerOneCellShort) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* charger = placeBruiser();
        TestActor* bat = put(target("Bat"), MapPoint(6, 8));
        bat->setFlying(true);
        // Makes the bat's cell the end cell; without the wall the charger could run on past it.
        stage.wall(MapPoint(7, 8));
        // The side order is drawn first and may be either; then a 25 in 100 roll has to fail,
        // which is the blow missing.
        seedForDraws({{0, 1, 0, 1}, d100(25, false)});
        start(chargeFor(charger), kAimRight);
        advance(2.0, kFrame);
        EXPECT_FLOAT_EQ(40.0f, bat->getHealth());
        EXPECT_EQ(MapPoint(6, 8), bat->getMapPoint());
        EXPECT_EQ(MapPoint(5, 8), charger->getMapPoint());
        EXPECT_EQ(VTLMap::centerOfPoint(MapPoint(5, 8)), charger->getPosition());
        // Two actors now stand side by side, the bat on the cell the charger was meant to take, so
        // the tiles are checked for the whole level.
        expectWholeOccupancy();
        reopen();
    }
}

TEST_F(ChargeTest, ABossStopsTheRunAndIsNeverOfferedAsADirection) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* charger = placeBruiser();
    // Four cells from the start and within reach of a run of six, so it is the boss that stops the
    // charger on (7, 8), without a blow.
    TestActor* boss = put(target("Genie"), MapPoint(8, 8));
    boss->setIsBoss(true);
    BlowTap* blows = BlowTap::create();
    start(chargeFor(charger), kAimRight);
    advance(1.0, kFrame);
    EXPECT_TRUE(blows->blows.empty());
    EXPECT_EQ(MapPoint(7, 8), charger->getMapPoint());

    reopen();
    // The second half asks which directions are offered. Above stands a boss and to the left an
    // actor with godly resistance, and both are left out; the ordinary goblin to the right and the
    // empty cell below remain.
    TestActor* bruiserThere = placeBruiser();
    put(target("Genie"), kStart + MapPoint(0, 1))->setIsBoss(true);
    put(target("Golem"), kStart + MapPoint(-1, 0))->setGodlyResistance(10.0f);
    put(target("Goblin"), kStart + MapPoint(1, 0));
    const std::vector<MapPoint> offered = chargeFor(bruiserThere)->getTargetingOffsets(1);
    // The offsets are sorted by x and then y, both falling, so that the comparison does not depend
    // on the order in which they are offered.
    EXPECT_EQ((std::vector<MapPoint>{MapPoint(1, 0), MapPoint(0, -1)}), [&] {
        std::vector<MapPoint> sorted = offered;
        std::sort(sorted.begin(), sorted.end(),
                  [](MapPoint a, MapPoint b) { return a.x != b.x ? a.x > b.x : a.y > b.y; });
        return sorted;
    }());
}

// A cleaving Bruiser strikes ahead of and beside each victim, never behind, for twice the victim's blow
// before any crushing, with no knock-back; an empty cell reports itself.
TEST_F(ChargeTest, ACleaveStrikesAroundEachVictim) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* charger = placeBruiser(5.0f);
    charger->setMeleeAttackCleaves(1.0f);
    put(target("Goblin", 20.0f), kAimRight);
    put(target("Ahead"), MapPoint(6, 8));
    put(target("Above"), MapPoint(5, 9));
    // The goblin on (5, 8) has this wall below and Above on (5, 9), so no side is free and it is
    // crushed. An occupied cell counts as closed just as a wall does.
    stage.wall(MapPoint(5, 7));
    stage.wall(MapPoint(7, 8));
    BlowTap* blows = BlowTap::create();
    Recorder* steps = Recorder::create({MessageTypeActionStepFinished});
    // Starts the quick path directly instead of through start, so that the number of responses can
    // be read right after the beginning, inside the same delivery run.
    DeliveryRunner::run([&]() {
        Charge* charge = chargeFor(charger);
        charge->setTargetLocation(kAimRight);
        charge->beginExecutionNoAnimation();
        EXPECT_EQ(24, charge->getModel()->numResponses);
    });
    // At least three, not exactly three: the run goes on to (6, 8), where Ahead stands, and may
    // add further blows. The checks below look at the first three, those around the goblin.
    ASSERT_GE(blows->blows.size(), 3u);
    EXPECT_FLOAT_EQ(100.0f, blows->blows[0].damage) << "crushed: no side is free";
    for (std::size_t index : {1u, 2u}) {
        const BlowTap::Blow& cleave = blows->blows[index];
        // Twice the plain blow of 5 at one cell. The crush factor of 20 is left out; with it the
        // neighbours would take 200.
        EXPECT_FLOAT_EQ(10.0f, cleave.damage);
        EXPECT_FALSE(cleave.record->critical);
        EXPECT_EQ("Bruiser cleaved", cleave.record->description);
        EXPECT_EQ(MapPoint(-1, -1), cleave.knockback);
        EXPECT_EQ(charger, cleave.record->attacker.get());
    }
    // Of the goblin's neighbours, the one beside it is struck before the one ahead.
    EXPECT_EQ("Above", blows->blows[1].defender->getName());
    EXPECT_EQ("Ahead", blows->blows[2].defender->getName());
    advance(3.0, kFrame);
    // The wall on (7, 8) ends the run after two cells, yet 6 × 4 = 24 reports arrive, as announced
    // at the beginning.
    EXPECT_EQ(24, steps->count(MessageTypeActionStepFinished));
}

// A closed door ahead makes a run of none: the actor standing in it is not struck and the charger stays.
TEST_F(ChargeTest, ABlockedFirstCellMakesARunOfNone) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* charger = placeBruiser();
        TestActor* doorman = put(target("Doorman"), kAimRight);
        // The wall is on the doorman's own cell, so the cell is both occupied and closed. Being
        // closed has to win, or he would be struck.
        stage.wall(kAimRight);
        BlowTap* blows = BlowTap::create();
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(chargeFor(charger), kAimRight);
        advance(1.0, kFrame);
        EXPECT_TRUE(blows->blows.empty());
        // None of the six cells is run, so all six are reported as not run, and the action still
        // ends once.
        EXPECT_EQ(6, tap->count(MessageTypeActionStepFinished));
        EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
        EXPECT_EQ(kStart, charger->getMapPoint());
        EXPECT_EQ(VTLMap::centerOfPoint(kStart), charger->getPosition());
        EXPECT_FLOAT_EQ(40.0f, doorman->getHealth());
        expectWholeOccupancy();
        reopen();
    }
}

// The charger is off the level during its run, so its blows name it as their attacker: a kill is the
// Bruiser's, which is what earns the experience and the tally.
TEST_F(ChargeTest, AChargeKillIsCreditedToTheCharger) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        // A real Player instead of the TestActor used elsewhere here, because the credit for a
        // kill concerns a player.
        Player* player = Player::create();
        player->setName("Bruiser");
        player->setPlayerClass(PlayerClassBruiser);
        player->setOriginalTeam(TeamPlayers);
        // Strength 100 against a goblin of 5 health leaves no doubt that the blow kills, without
        // having to seed a draw.
        player->setStrength(100.0f);
        player->setMaxEnergy(10.0f);
        player->setEnergy(10.0f);
        player->setMaxHealth(30.0f);
        player->setHealth(30.0f);
        put(player, kStart);
        TestActor* victim = put(target("Goblin", 5.0f), MapPoint(6, 8));
        Recorder* dealt = Recorder::create({MessageTypeDamageDealt});
        start(chargeFor(player), kAimRight);
        advance(2.0, kFrame);
        EXPECT_LE(victim->getHealth(), 0.0f);
        // The credit is checked in two places, the victim's last attacker and the actor named in
        // the damage message, since either could lose the charger while it is off the level.
        EXPECT_EQ(player, victim->getLastAttacker());
        // One message is required before the first entry is read; an empty list would make front()
        // undefined.
        ASSERT_EQ(1, dealt->count(MessageTypeDamageDealt));
        EXPECT_EQ(player, dealt->entries.front().message->objectForArg(MessageArgActor));
        reopen();
    }
}

// The charge's contract in both paths: an open run, a blocked first cell, victims thrown aside (each with
// one free side, so the drawn order cannot matter), a crush, a cleave and a victim of two cells.
TEST_F(ChargeTest, ChargesKeepTheContract) {
    stage.close();
    struct ContractCase {
        const char* name;
        // The charger is passed as well as the level, so that a case can change it; the cleave
        // case does.
        std::function<void(LevelStage&, TestActor*)> furnish;
    };
    const std::vector<ContractCase> cases = {
        {"open run", [](LevelStage&, TestActor*) {}},
        {"blocked first cell",
         [](LevelStage& level, TestActor*) {
             placeSkiller(level, target("Doorman"), kAimRight);
             level.wall(kAimRight);
         }},
        {"victims thrown aside",
         [](LevelStage& level, TestActor*) {
             // The walls alternate: A and C have theirs above and go down to (5, 7) and (10, 7), B
             // has its wall below and goes up to (7, 9). C stands on the sixth cell, the end of
             // the run.
             placeSkiller(level, target("A"), MapPoint(5, 8));
             level.wall(MapPoint(5, 9));
             placeSkiller(level, target("B"), MapPoint(7, 8));
             level.wall(MapPoint(7, 7));
             placeSkiller(level, target("C"), MapPoint(10, 8));
             level.wall(MapPoint(10, 9));
         }},
        {"victim on the end cell",
         [](LevelStage& level, TestActor*) {
             placeSkiller(level, target("A"), MapPoint(6, 8));
             level.wall(MapPoint(6, 9));
             level.wall(MapPoint(7, 8));
         }},
        {"crush",
         [](LevelStage& level, TestActor*) {
             // A is not on the end cell, so the run also has to pass the cell where it was
             // crushed.
             placeSkiller(level, target("A", 20.0f), MapPoint(6, 8));
             level.wall(MapPoint(6, 9));
             level.wall(MapPoint(6, 7));
         }},
        {"crush on the end cell",
         [](LevelStage& level, TestActor*) {
             // The shielded victim can outlive the crush, and the wall on (7, 8) makes its cell
             // the end cell, so a survivor holds the cell the charger would take.
             placeSkiller(level, ShieldedTarget::create("A", 20.0f), MapPoint(6, 8));
             level.wall(MapPoint(6, 9));
             level.wall(MapPoint(6, 7));
             level.wall(MapPoint(7, 8));
         }},
        {"cleave",
         [](LevelStage& level, TestActor* charger) {
             charger->setMeleeAttackCleaves(1.0f);
             // B closes the side above A, which leaves (6, 7) below. The wall on (7, 7) leaves C
             // the side above, and the one on (8, 8) makes C's cell the end of the run.
             placeSkiller(level, target("A"), MapPoint(6, 8));
             placeSkiller(level, target("B"), MapPoint(6, 9));
             placeSkiller(level, target("C"), MapPoint(7, 8));
             level.wall(MapPoint(7, 7));
             level.wall(MapPoint(8, 8));
         }},
        {"two-cell victim",
         [](LevelStage& level, TestActor*) {
             TestActor* big = target("Big");
             // The second cell, one above the first, is added before placing, so that the map
             // records the victim with both cells.
             big->addTileLocationRelativeToOrigin(MapPoint(0, 1));
             placeSkiller(level, big, MapPoint(6, 8));
             level.wall(MapPoint(7, 8));
         }},
    };
    for (const ContractCase& contract : cases) {
        SCOPED_TRACE(contract.name);
        expectContractForSeeds([&](LevelStage& level) {
            useSkillResources();
            // The charger is placed first, then the case furnishes the level, and the charge is
            // made last. A case that gives the charger cleaving has thus done so before the action
            // exists.
            TestActor* charger = placeSkiller(level, bruiser(), kStart);
            contract.furnish(level, charger);
            action_contract::Stage staged;
            Charge* charge = chargeFor(charger);
            charge->setTargetLocation(kAimRight);
            staged.action = charge;
            return staged;
        });
    }
    // The fixture's stage was closed at the start of the test; it is opened again so that the
    // fixture finds one when the test ends.
    open();
}

}  // namespace

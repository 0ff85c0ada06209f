/*
 * Checks two boss attacks on a staged level: a lightning ball that falls on a chosen player and a
 * fire swipe over three cells. A test puts the boss at (8, 12), makes the action through a factory
 * helper, picks a seed where the outcome hangs on random draws, starts the action and advances the
 * clock frame by frame. Taps gather the blows and message times, which are then compared with
 * expected values, so a tap has to exist before the action starts. Rounds that need an untouched
 * level are separated by reopen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/DarkPopeLightning.h"
#include "svn/actions/SatanSwipe.h"
#include "svn/world/Player.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kPope(8, 12);
// The same cell as the Pope's, which lets the contract test place either boss at kPope.
const MapPoint kSatan(8, 12);
constexpr float kFrame = 1.0f / 30.0f;
// One and a half frames, 0.05 s. The clock moves in steps of a frame, so an event due between two
// frames is seen up to one frame late; the extra half absorbs rounding.
constexpr double kLate = 1.5 * kFrame;

DarkPopeLightning* lightningFor(Actor* pope) {
    return DarkPopeLightning::create(pope, TurnActionModel::buildMonsterAbilityTaM("Pope Lightning"));
}

SatanSwipe* swipeFor(Actor* satan) {
    return SatanSwipe::create(satan, TurnActionModel::buildMonsterAbilityTaM("Satan Swipe"));
}

Player* playerOfClass(PlayerClass playerClass) {
    Player* player = Player::create();
    player->setName(stringForPlayerClass(playerClass));
    player->setPlayerClass(playerClass);
    player->setOriginalTeam(TeamPlayers);
    player->setMaxHealth(40.0f);
    player->setHealth(40.0f);
    return player;
}

class BossAttacksTest : public SkillFixture {
protected:
    // Besides placing the player, registers it with the map as a player and sets it idling, which
    // a plain put does not do here.
    Player* putPlayer(PlayerClass playerClass, MapPoint cell) {
        Player* player = put(playerOfClass(playerClass), cell);
        stage.map()->setPlayer(player);
        player->idle();
        return player;
    }
    // The 300 health is far above the 40 of the players, and the boss flag is set after placing.
    TestActor* boss(const std::string& name, MapPoint cell) {
        TestActor* actor = put(target(name, 300.0f), cell);
        actor->setIsBoss(true);
        return actor;
    }
};

// --- Dark Pope lightning ---

// From a drawn slot on, every present player becomes the target in turn: the last one stays.
TEST_F(BossAttacksTest, ThePopeTargetsTheLastPresentPlayerFromADrawnSlot) {
    TestActor* pope = boss("Dark Pope", kPope);
    DarkPopeLightning* lightning = lightningFor(pope);
    Player* bruiser = putPlayer(PlayerClassBruiser, MapPoint(4, 4));
    for (int slot = 0; slot < 4; ++slot) {
        // A draw is written as its lower and upper bound followed by the lowest and highest result
        // accepted. {0, 3, 2, 2} therefore asks for a seed whose draw from 0 to 3 gives exactly 2.
        seedForDraws({{0, 3, slot, slot}});
        lightning->utilityOfExecution();
        EXPECT_EQ(bruiser, pope->getTarget()) << "a single player, slot " << slot;
    }
    Player* crusader = putPlayer(PlayerClassCrusader, MapPoint(6, 4));
    int crusaderChosen = 0;
    // The search wraps round the four slots. Starting on the Crusader's slot it meets the Crusader
    // first and the Bruiser last, so the Bruiser stays; from the three other slots the Crusader
    // comes last. Hence 3 out of 4.
    for (int slot = 0; slot < 4; ++slot) {
        seedForDraws({{0, 3, slot, slot}});
        lightning->utilityOfExecution();
        crusaderChosen += pope->getTarget() == crusader ? 1 : 0;
    }
    EXPECT_EQ(3, crusaderChosen) << "the Bruiser's slot is followed by the Crusader's";
}

// He prefers it whenever he can pay, and chooses his target even when he cannot.
TEST_F(BossAttacksTest, ThePopeCastsWhenHeCanPay) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* pope = boss("Dark Pope", kPope);
    Player* wizard = putPlayer(PlayerClassWizard, MapPoint(8, 6));
    DarkPopeLightning* lightning = lightningFor(pope);
    // With no energy the utility is 0, yet the target must be set all the same: the choice of
    // target comes from asking for the utility, not from casting.
    pope->setEnergy(0.0f);
    EXPECT_FLOAT_EQ(0.0f, lightning->utilityOfExecution());
    EXPECT_EQ(wizard, pope->getTarget());
    // One point is exactly the price: it is enough to raise the utility to 2, and the cast below
    // leaves 0.
    pope->setEnergy(1.0f);
    EXPECT_FLOAT_EQ(2.0f, lightning->utilityOfExecution());
    start(lightning, wizard->getMapPoint());
    EXPECT_FLOAT_EQ(0.0f, pope->getEnergy());
}

TEST_F(BossAttacksTest, ThePopesStrengthAddsToTheLightning) {
    // The two ends of the damage draw. With strength 4 added they give 6 + 4 = 10 and 8 + 4 = 12.
    for (const int roll : {6, 8}) {
        SCOPED_TRACE(roll);
        getGameSettings()->noAnimationToggled = true;
        TestActor* pope = boss("Dark Pope", kPope);
        pope->setStrength(4.0f);
        Player* wizard = putPlayer(PlayerClassWizard, MapPoint(8, 6));
        BlowTap* blows = BlowTap::create();
        // The first draw accepts either result, but it has to be listed because it comes before
        // the damage draw in the sequence the seed must match.
        seedForDraws({{1, 2, 1, 2}, {6, 8, roll, roll}});
        start(lightningFor(pope), wizard->getMapPoint());
        const BlowTap::Blow& blow = blows->only();
        EXPECT_FLOAT_EQ(static_cast<float>(roll + 4), blow.damage);
        EXPECT_EQ(DmgTypeGodly, blow.damageType);
        EXPECT_EQ(AttackRangeRanged, blow.record->range);
        // The wizard stands six cells below the Pope, as y grows upwards, so the blow points from
        // the caster to the victim.
        EXPECT_EQ(DirectionDown, blow.record->direction);
        EXPECT_EQ(kPope, blow.record->source);
        EXPECT_EQ("Pope Lightning struck Wizard", blow.record->description);
        EXPECT_EQ(1, stage.timesPlayed("pope_thunder.wav"));
        reopen();
    }
}

// The ball sinks and swoops for one second after the cast point; its carrier moves sideways frame by
// frame and stops at the first frame past the second. A player who moved away meanwhile is missed.
TEST_F(BossAttacksTest, TheBallLandsOneSecondAfterTheCastPoint) {
    for (const bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "the player stays" : "the player moves away");
        TestActor* pope = boss("Dark Pope", kPope);
        // Three columns to the Pope's right, so that the mover has a sideways way to go.
        Player* wizard = putPlayer(PlayerClassWizard, MapPoint(11, 6));
        DarkPopeLightning* lightning = lightningFor(pope);
        Recorder* tap = Recorder::create(
            {MessageTypeAttackConnected, MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(lightning, wizard->getMapPoint());
        // At 0.5 s the cast point at 0.4 s is past and the ball is in flight until about 1.4 s, so
        // a move made now comes too late to change the aim but early enough to dodge.
        advance(0.5, kFrame);
        if (!stays) {
            stage.map()->moveActorToPoint(wizard, MapPoint(12, 6));
        }
        advance(1.5, kFrame);
        EXPECT_EQ(stays ? 1 : 0, tap->count(MessageTypeAttackConnected));
        // A miss must still report its step, or whoever waits for the action would wait on.
        EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
        EXPECT_NEAR(0.4 + 1.0, tap->timeOf(MessageTypeActorActionEnded), kLate);
        EXPECT_EQ(stays, wizard->getHealth() < 40.0f);
        LightningBallXMover* mover = lightning->getMover();
        // The mover stops on the first frame after a full second, so its time lies above 1 and at
        // most one frame beyond it; 0.001 covers float rounding.
        EXPECT_GT(mover->getElapsed(), 1.0f);
        EXPECT_LE(mover->getElapsed(), 1.0f + kFrame + 0.001f);
        const float startX = pope->getPositionX();
        // The position follows from the real elapsed time and is not clamped to the second: at
        // 1.02 s the mover is 122.4 to the right of the Pope, not 120.
        EXPECT_FLOAT_EQ(startX + mover->getElapsed() * 120.0f, mover->getPositionX()) << "its overshoot kept";
        reopen();
    }
}

// --- Satan swipe ---

TEST_F(BossAttacksTest, SatanSwipesTheThreeCellsBelowHim) {
    TestActor* satan = boss("Satan", kSatan);
    SatanSwipe* swipe = swipeFor(satan);
    // The order matters as well as the cells: the blows fall from right to left, which the timing
    // test relies on.
    EXPECT_EQ((std::array<MapPoint, 3>{MapPoint(9, 11), MapPoint(8, 11), MapPoint(7, 11)}),
              swipe->getSwipeCells());
    EXPECT_FLOAT_EQ(0.0f, swipe->utilityOfExecution());
    Player* beside = putPlayer(PlayerClassBruiser, kSatan + MapPoint(1, 0));
    EXPECT_FLOAT_EQ(0.0f, swipe->utilityOfExecution()) << "straight to his side";
    put(target("Imp"), kSatan + MapPoint(0, -1));
    EXPECT_FLOAT_EQ(0.0f, swipe->utilityOfExecution()) << "a monster below";
    // The Imp stays at (8, 11), so the utility of 2 comes from the player at (7, 11) alone.
    stage.map()->moveActorToPoint(beside, kSatan + MapPoint(-1, -1));
    EXPECT_FLOAT_EQ(2.0f, swipe->utilityOfExecution()) << "diagonally below";
}

// The blows fall a quarter into "melee" and then 0.2 s apart, each 10 to 16 fire damage with a knock-back
// of 2 to 5 cells down half of the time, stopping before whatever stands in the way.
TEST_F(BossAttacksTest, ASwipeMayKnockItsVictimDown) {
    struct SwipeCase {
        const char* name;
        bool knocked;
        int distance;
        bool obstacle;
        MapPoint landing;
    };
    // A landing of (-1, -1) means no knock-back. Otherwise the victim goes down from (8, 11): two
    // cells reach (8, 9), five reach (8, 6), and with a wall on (8, 7) five are cut to three,
    // ending on (8, 8).
    const std::vector<SwipeCase> cases = {
        {"no knock-back", false, 2, false, MapPoint(-1, -1)},
        {"two cells", true, 2, false, MapPoint(8, 9)},
        {"five cells", true, 5, false, MapPoint(8, 6)},
        {"five cells, a wall in the way", true, 5, true, MapPoint(8, 8)},
    };
    for (const SwipeCase& swipeCase : cases) {
        SCOPED_TRACE(swipeCase.name);
        getGameSettings()->noAnimationToggled = true;
        TestActor* satan = boss("Satan", kSatan);
        TestActor* victim = put(target("Bruiser", 100.0f, TeamPlayers), kSatan + MapPoint(0, -1));
        if (swipeCase.obstacle) {
            stage.wall(MapPoint(8, 7));
        }
        BlowTap* blows = BlowTap::create();
        std::vector<Draw> draws = {{10, 16, 13, 13}, d100(50, swipeCase.knocked)};
        // The distance is expected as a draw only after a successful 50 in 100 roll; without it
        // the distance in the case table goes unused.
        if (swipeCase.knocked) {
            draws.push_back({2, 5, swipeCase.distance, swipeCase.distance});
        }
        seedForDraws(draws);
        start(swipeFor(satan), kSatan);
        advance(1.5, kFrame);
        const BlowTap::Blow& blow = blows->only();
        EXPECT_FLOAT_EQ(13.0f, blow.damage);
        EXPECT_EQ(DmgTypeFire, blow.damageType);
        // Unlike the lightning's, this direction points from the victim back to Satan above it.
        EXPECT_EQ(DirectionUp, blow.record->direction);
        EXPECT_EQ("Satan swiped Bruiser", blow.record->description);
        // The record holds the cell the victim lands on, not a distance or an offset.
        EXPECT_EQ(swipeCase.landing, blow.knockback);
        EXPECT_EQ(swipeCase.knocked ? swipeCase.landing : kSatan + MapPoint(0, -1), victim->getMapPoint());
        reopen();
    }
}

// The cells were fixed when the swipe was made: after Satan moves, the swipe still falls on them.
TEST_F(BossAttacksTest, TheSwipeCellsDoNotFollowSatan) {
    TestActor* satan = boss("Satan", kSatan);
    SatanSwipe* swipe = swipeFor(satan);
    // Satan goes to (11, 12) after the swipe was made. Cells taken from there would be x 10 to 12,
    // so a victim on (7, 11) can be struck only if the first cells were kept.
    stage.map()->moveActorToPoint(satan, kSatan + MapPoint(3, 0));
    TestActor* victim = put(target("Wizard", 40.0f, TeamPlayers), MapPoint(7, 11));
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    start(swipe, kSatan);
    advance(1.5, kFrame);
    EXPECT_EQ(victim, blows->only().defender.get());
    EXPECT_NEAR(0.1 + 0.4, blows->only().time, kLate) << "the third cell's blow";
    // The two empty cells report at their own times, 0.1 and 0.3 s, and the end comes with the
    // third blow at 0.5 s.
    EXPECT_NEAR(0.1, tap->timeOf(MessageTypeActionStepFinished, 0), kLate);
    EXPECT_NEAR(0.3, tap->timeOf(MessageTypeActionStepFinished, 1), kLate);
    EXPECT_NEAR(0.5, tap->timeOf(MessageTypeActorActionEnded), kLate);
}

TEST_F(BossAttacksTest, BossAttacksKeepTheContract) {
    // The contract check hands its own level to the builder below, so the fixture's stage is
    // closed first and opened again at the end.
    stage.close();
    struct BossCase {
        const char* name;
        bool pope;
        std::function<void(LevelStage&)> furnish;
    };
    const std::vector<BossCase> cases = {
        {"lightning at nobody", true, [](LevelStage&) {}},
        {"lightning", true,
         [](LevelStage& level) { placeSkiller(level, target("A", 40.0f, TeamPlayers), MapPoint(8, 6)); }},
        {"swipe at nobody", false, [](LevelStage&) {}},
        {"swipe with a knock-back each", false,
         [](LevelStage& level) {
             // One player on each swiped cell, x 7 to 9 in the row below Satan, gives all three
             // blows somebody to hit.
             for (int x = 7; x <= 9; ++x) {
                 placeSkiller(level, target("A", 40.0f, TeamPlayers), MapPoint(x, 11));
             }
         }},
    };
    for (const BossCase& bossCase : cases) {
        SCOPED_TRACE(bossCase.name);
        expectContractForSeeds(
            [&](LevelStage& level) {
                useSkillResources();
                TestActor* bossActor =
                    placeSkiller(level, target(bossCase.pope ? "Dark Pope" : "Satan", 300.0f), kPope);
                bossActor->setIsBoss(true);
                // The boss stands before the others are placed, and the action is made last, when
                // the level is complete.
                bossCase.furnish(level);
                action_contract::Stage staged;
                if (bossCase.pope) {
                    staged.action = lightningFor(bossActor);
                } else {
                    staged.action = swipeFor(bossActor);
                }
                // The cell of the player in the lightning case. The swipe takes its cells from
                // Satan's place, so for it the value does not choose the victims.
                staged.action->setTargetLocation(MapPoint(8, 6));
                return staged;
            },
            {1, 2});
    }
    open();
}

}  // namespace

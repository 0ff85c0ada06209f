/*
 * Checks two monster abilities: a laser that strikes along a straight line of cells, and a rocket
 * that is handed to an actor as a buff once the launch has ended. The fixture opens a wide stage
 * for each test, and tests with several passes close and reopen it between them. Blow taps and
 * recorders are created before the action starts, then time is stepped on and the recorded order,
 * times and receivers are compared. The contract test at the end works on stages it is given, so
 * it closes the fixture's stage for that time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillTestSupport.h"
#include "engine/base/Log.h"
#include "svn/actions/HeadLaser.h"
#include "svn/actions/RocketLaunch.h"
#include "svn/effects/RocketGuideController.h"
#include "svn/effects/RocketGuideModel.h"
#include "svn/items/SuperItem.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kMonster(2, 8);
constexpr float kFrame = 1.0f / 30.0f;
// Half a frame more than one step of the clock, 0.05 s, so an event handled on the next frame
// still passes.
constexpr double kLate = 1.5 * kFrame;

HeadLaser* laserFor(Actor* actor) {
    return HeadLaser::create(actor, TurnActionModel::buildMonsterAbilityTaM("Head Laser"));
}

RocketLaunch* launcherFor(Actor* actor) {
    return RocketLaunch::create(actor, TurnActionModel::buildMonsterAbilityTaM("RocketLauncher"));
}

class HeadLaserAndRocketTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }
    void TearDown() override { stage.close(); }

    // Wide enough for a beam of 20 cells and one beyond.
    void open() {
        // With the monster at x = 2 the beam covers x = 3 to 22, and the cell beyond is x = 23; a
        // width of 32 holds them all.
        stage.open(32, 16);
        useSkillResources();
    }
    // Gives the next pass an empty stage. Actors and actions of the pass before must not be used
    // after this call.
    void reopen() {
        stage.close();
        open();
    }
    template <typename T>
    T* put(T* actor, MapPoint cell) {
        return placeSkiller(stage, actor, cell);
    }
    // The default of 10 energy pays for two laser shots at 5 each, so tests that are not about the
    // cost need not think of it.
    TestActor* robot(float energy = 10.0f) {
        TestActor* monster = put(target("Robot"), kMonster);
        monster->setEnergy(energy);
        return monster;
    }

    LevelStage stage;
};

// --- Head Laser ---

TEST_F(HeadLaserAndRocketTest, TheLaserCostsFiveEnergy) {
    // One value below the cost, one equal to it and one above. Exactly 5 must be enough and leaves
    // 0, while 9 leaves 4.
    for (const float energy : {4.0f, 5.0f, 9.0f}) {
        SCOPED_TRACE(energy);
        getGameSettings()->noAnimationToggled = true;
        TestActor* monster = robot(energy);
        HeadLaser* laser = laserFor(monster);
        EXPECT_FLOAT_EQ(energy >= 5.0f ? 1.0f : 0.0f, laser->utilityOfExecution());
        // With 4 energy the utility is 0 and the shot is not started, so there is no energy left
        // over to compare.
        if (energy >= 5.0f) {
            start(laser, kMonster + MapPoint(2, 0));
            EXPECT_FLOAT_EQ(energy - 5.0f, monster->getEnergy());
        }
        reopen();
    }
}

// Through walls, friend and foe, twice for an actor of two cells on the line, and no farther than 20
// cells.
TEST_F(HeadLaserAndRocketTest, TheBeamStrikesEveryoneOnTwentyCells) {
    TestActor* monster = robot();
    stage.wall(MapPoint(4, 8));
    put(target("Ally"), MapPoint(5, 8));
    TestActor* big = target("Big", 40.0f, TeamPlayers);
    // The second cell is added before the actor is placed, so that it occupies both (8, 8) and (9,
    // 8) from the start.
    big->addTileLocationRelativeToOrigin(MapPoint(1, 0));
    put(big, MapPoint(8, 8));
    // The last cell within reach: 2 + 20 = 22. The next actor, one cell farther, must stay
    // unharmed.
    put(target("Twentieth", 40.0f, TeamPlayers), MapPoint(22, 8));
    put(target("Beyond", 40.0f, TeamPlayers), MapPoint(23, 8));
    HeadLaser* laser = laserFor(monster);
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    // The aim gives the direction and not the end of the beam: it is set on the ally at x = 5, yet
    // the actors behind are struck too.
    start(laser, MapPoint(5, 8));
    // One response for each struck cell: Ally one, Big two, Twentieth one.
    EXPECT_EQ(4, laser->getModel()->numResponses);
    advance(2.0, kFrame);
    ASSERT_EQ(4u, blows->blows.size());
    EXPECT_EQ("Ally", blows->blows[0].defender->getName());
    // Blows run outward from the monster, so the two on Big stand next to each other, between the
    // nearer and the farther actor.
    EXPECT_EQ(big, blows->blows[1].defender.get());
    EXPECT_EQ(big, blows->blows[2].defender.get());
    EXPECT_EQ("Twentieth", blows->blows[3].defender->getName());
    const BlowTap::Blow& blow = blows->blows[0];
    EXPECT_FLOAT_EQ(8.0f, blow.damage);
    EXPECT_EQ(DmgTypeGodly, blow.damageType);
    EXPECT_EQ(AttackRangeRanged, blow.record->range);
    // The beam flies right, and the recorded direction points from the victim back to the shooter.
    EXPECT_EQ(DirectionLeft, blow.record->direction);
    EXPECT_EQ(kMonster, blow.record->source);
    EXPECT_EQ("Laser shot through Ally", blow.record->description);
    EXPECT_NEAR(0.4, blow.time, kLate) << "half the cast";
    // The action ends at the moment of the blows, without a further wait for the beam.
    EXPECT_NEAR(0.4, tap->timeOf(MessageTypeActorActionEnded), kLate);
    EXPECT_EQ(4, tap->count(MessageTypeActionStepFinished));
    // The beam is built as an upright column, so a shot to the right turns it by 90 degrees.
    EXPECT_EQ(90.0f, laser->getBeam()->getRotation());
    EXPECT_EQ(monster->getPosition() + engine::Vec2(42.0f, 4.0f), laser->getBeam()->getPosition());
}

TEST_F(HeadLaserAndRocketTest, AnActorThatLeftTheLineIsSparedAndAnEmptyLineAwaitsNothing) {
    TestActor* monster = robot();
    TestActor* goblin = put(target("Goblin", 40.0f, TeamPlayers), MapPoint(4, 8));
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    start(laserFor(monster), MapPoint(4, 8));
    // The goblin steps aside after the start but before the blow at 0.4 s. The response was
    // already counted at the start, so its report must still come although nobody is struck.
    stage.map()->moveActorToPoint(goblin, MapPoint(4, 9));
    advance(1.0, kFrame);
    EXPECT_TRUE(blows->blows.empty());
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));

    reopen();
    getGameSettings()->noAnimationToggled = true;
    TestActor* lonely = robot();
    HeadLaser* laser = laserFor(lonely);
    Recorder* quiet = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    // The shot goes straight up, where no actor stands: nothing is awaited, and in quick mode the
    // end follows after 0.1 s.
    start(laser, kMonster + MapPoint(0, 3));
    EXPECT_EQ(0, laser->getModel()->numResponses);
    advance(0.5, kFrame);
    EXPECT_EQ(0, quiet->count(MessageTypeActionStepFinished));
    EXPECT_NEAR(0.1, quiet->timeOf(MessageTypeActorActionEnded), kLate);
}

// The column reaches across the window; a frame of two points or less would never get there.
TEST_F(HeadLaserAndRocketTest, TheBeamColumnReachesAcrossTheWindowAndAFlatFrameMakesOne) {
    HeadLaser* laser = laserFor(robot());
    ASSERT_EQ(32u, laser->getBeam()->getChildrenCount()) << "1280 / 40";
    // Neighbouring pieces overlap by 2 points: the frame is 40 high but the step is 38, so the
    // last of 32 pieces sits at 31 x 38 = 1178.
    EXPECT_EQ(engine::Vec2(0.0f, 38.0f * 31.0f), laser->getBeam()->getChildren().back()->getPosition());
    // Building the ability must not show the beam before it is fired.
    EXPECT_FALSE(laser->getBeam()->isVisible());

    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    // The reference keeps the real frame alive while it is out of the cache, so that it can be put
    // back below. The cache is shared by the whole program, and later tests need the frame under
    // this name.
    engine::RefPtr<engine::SpriteFrame> usual = cache.spriteFrameByName("laser-effect_01.png");
    cache.removeSpriteFrameByName("laser-effect_01.png");
    // A frame of height 0 would give a step of 0 - 2 = -2, and no number of pieces would cross the
    // window.
    cache.addSpriteFrame(engine::SpriteFrame::create(usual->getTexture(), engine::Rect(0, 0, 32, 0)),
                         "laser-effect_01.png");
    {
        // The capture lives for this block alone, so it counts just the message from building the
        // flat beam.
        engine::LogCapture log;
        HeadLaser* flat = laserFor(stage.map()->actorAtPoint(kMonster));
        EXPECT_EQ(1u, flat->getBeam()->getChildrenCount());
        EXPECT_EQ(1, log.count("column of one"));
    }
    cache.removeSpriteFrameByName("laser-effect_01.png");
    cache.addSpriteFrame(usual.get(), "laser-effect_01.png");
}

// --- Rocket Launch ---

TEST_F(HeadLaserAndRocketTest, ARocketIsFiredOnlyFromAfarWithARocketInHand) {
    TestActor* monster = robot();
    RocketLaunch* launch = launcherFor(monster);
    // Three cells away is far enough, so the missing rocket is the sole reason for the 0 that
    // follows.
    TestActor* player = put(target("Wizard", 40.0f, TeamPlayers), kMonster + MapPoint(3, 0));
    monster->setTarget(player);
    EXPECT_FLOAT_EQ(0.0f, launch->utilityOfExecution()) << "no rocket";
    monster->addItemToInventory(itemWithName("Rocket", false));
    EXPECT_FLOAT_EQ(1.0f, launch->utilityOfExecution());
    // The rocket is still in the inventory here, so these zeros come from the distance: one cell,
    // two cells and the diagonal neighbour are all too near.
    for (const MapPoint& close : {MapPoint(1, 0), MapPoint(2, 0), MapPoint(1, 1)}) {
        stage.map()->moveActorToPoint(player, kMonster + close);
        EXPECT_FLOAT_EQ(0.0f, launch->utilityOfExecution()) << close.x << "," << close.y;
    }
}

// The end comes first, then the rocket goes onto the actor on the aimed cell, or onto the target when the
// cell is empty; each launch spends one rocket and the last leaves the inventory.
TEST_F(HeadLaserAndRocketTest, TheRocketGoesToWhoeverItWasAimedAt) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* monster = robot();
        SuperItem* rockets = itemWithName("Rocket", false);
        monster->addItemToInventory(rockets);
        // The item comes as a stack of two, which is just what the two launches below use up.
        ASSERT_EQ(2, rockets->getCount());
        TestActor* aimedAt = put(target("Wizard", 40.0f, TeamPlayers), MapPoint(6, 9));
        TestActor* chased = put(target("Crusader", 40.0f, TeamPlayers), MapPoint(9, 3));
        // The monster's target is deliberately not the actor on the first aimed cell, so the
        // receiver shows which of the two was used.
        monster->setTarget(chased);
        Recorder* tap = Recorder::create({MessageTypeActorActionEnded, MessageTypeBuffApplied});
        // The same action is started twice, with time passing in between, so the test holds its
        // own reference to it.
        engine::RefPtr<RocketLaunch> launch = launcherFor(monster);
        start(launch.get(), MapPoint(6, 9));
        // Nothing is awaited from the rocket, which is why the action can end before the buff is
        // applied.
        EXPECT_EQ(0, launch->getModel()->numResponses);
        advance(2.0, kFrame);
        // Nobody stands on (6, 3), so this launch falls back on the target at (9, 3).
        start(launch.get(), MapPoint(6, 3));
        advance(2.0, kFrame);
        EXPECT_EQ((std::vector<int>{MessageTypeActorActionEnded, MessageTypeBuffApplied,
                                    MessageTypeActorActionEnded, MessageTypeBuffApplied}),
                  tap->types());
        // With the order just compared, entries 1 and 3 are the two buff messages, and each names
        // the actor that carries the rocket.
        const std::vector<Actor*> carriers = {
            dynamic_cast<Actor*>(tap->entries[1].message->objectForArg(MessageArgActor)),
            dynamic_cast<Actor*>(tap->entries[3].message->objectForArg(MessageArgActor))};
        EXPECT_EQ(aimedAt, carriers[0]);
        EXPECT_EQ(chased, carriers[1]) << "nobody on the aimed cell";
        auto* rocket =
            dynamic_cast<RocketGuideController*>(tap->entries[1].message->objectForArg(MessageArgBuff));
        ASSERT_NE(nullptr, rocket);
        auto* model = dynamic_cast<RocketGuideModel*>(rocket->getStackModels()->objectAtIndex(0));
        ASSERT_NE(nullptr, model);
        // The aim is four cells to the right and one up, so the rocket leaves by the cell to the
        // right, (3, 8).
        EXPECT_EQ(kMonster + MapPoint(1, 0), model->getStartPoint());
        EXPECT_EQ(MapPoint(6, 9), model->getEndPoint());
        // After the second launch the stack is at zero and its entry is gone, rather than left
        // behind empty.
        EXPECT_EQ(0u, monster->getInventory()->count());
        if (animated) {
            EXPECT_NEAR(0.4, tap->timeOf(MessageTypeActorActionEnded), kLate) << "when the bow is drawn";
        }
        EXPECT_EQ(2, stage.timesPlayed("attack_launcher.wav"));
        reopen();
    }
}

// With nobody on the aimed cell and no target the rocket is lost, and nothing goes out for nobody.
TEST_F(HeadLaserAndRocketTest, ARocketForNobodyIsLost) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* monster = robot();
    monster->addItemToInventory(itemWithName("Rocket", false));
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded, MessageTypeBuffApplied});
    engine::LogCapture log;
    start(launcherFor(monster), MapPoint(6, 9));
    // The action ends as usual and no buff message follows, although the launch found no receiver.
    EXPECT_EQ(std::vector<int>{MessageTypeActorActionEnded}, tap->types());
    EXPECT_EQ(1, log.count("nobody stands to carry it"));
    // The stack of two has dropped to one: the rocket is spent even when nobody receives it.
    EXPECT_EQ(1, static_cast<SuperItem*>(monster->getInventory()->objectAtIndex(0))->getCount());
}

TEST_F(HeadLaserAndRocketTest, LasersAndRocketsKeepTheContract) {
    stage.close();
    struct AbilityCase {
        const char* name;
        bool laser;
        MapPoint aim;
        // The monster is passed in as well, because the rocket cases must fill its inventory
        // before the action is made.
        std::function<void(LevelStage&, Actor*)> furnish;
    };
    const std::vector<AbilityCase> cases = {
        {"laser at nobody", true, MapPoint(5, 8), [](LevelStage&, Actor*) {}},
        {"laser through walls and a big one", true, MapPoint(5, 8),
         [](LevelStage& level, Actor*) {
             level.wall(MapPoint(4, 8));
             placeSkiller(level, target("A", 40.0f, TeamPlayers), MapPoint(5, 8));
             TestActor* big = target("Big", 40.0f, TeamPlayers);
             big->addTileLocationRelativeToOrigin(MapPoint(1, 0));
             // Covers (9, 8) and (10, 8), so the contract also sees an action that strikes one
             // actor twice.
             placeSkiller(level, big, MapPoint(9, 8));
         }},
        {"rocket at someone", false, MapPoint(6, 8),
         [](LevelStage& level, Actor* monster) {
             monster->addItemToInventory(itemWithName("Rocket", false));
             placeSkiller(level, target("A", 40.0f, TeamPlayers), MapPoint(6, 8));
         }},
        {"rocket at nobody", false, MapPoint(6, 8),
         [](LevelStage&, Actor* monster) { monster->addItemToInventory(itemWithName("Rocket", false)); }},
    };
    for (const AbilityCase& ability : cases) {
        SCOPED_TRACE(ability.name);
        expectContractForSeeds(
            [&](LevelStage& level) {
                useSkillResources();
                TestActor* monster = placeSkiller(level, target("Robot"), kMonster);
                ability.furnish(level, monster);
                action_contract::Stage staged;
                if (ability.laser) {
                    staged.action = laserFor(monster);
                } else {
                    staged.action = launcherFor(monster);
                }
                staged.action->setTargetLocation(ability.aim);
                return staged;
            },
            {1, 2});
    }
    // Opens a stage again, so that TearDown closes an open one as after the other tests.
    open();
}

}  // namespace

/*
 * Checks a skill that throws a blade along a straight line, wounding whoever stands there and
 * bursting where the flight ends. A typical test furnishes a level, hooks up a blow tap or a
 * message recorder, starts the action towards a cell and then advances the clock in frame-sized
 * steps. The recorders must exist before the start so that they hear the messages. Expected times
 * are the release moment plus a fraction of the flight, while the response count, read straight
 * after the start, shows what the line was found to hold. The last test runs the shared action
 * contract over several layouts instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/SearingBlade.h"
#include "svn/effects/StatBuffController.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kHere(8, 8);
// Next to the caster, so aiming here mainly gives a direction: the line runs on past this cell to
// a wall or the level's edge.
const MapPoint kRight(9, 8);
// Serves both as the clock step and as the tolerance of the time checks, since an event can only
// be noticed on a step.
constexpr float kFrame = 1.0f / 30.0f;
// Half the skiller's 0.8 s "cast-right".
constexpr double kRelease = 0.4;

// The level is put on the model before the action is created from it, so the action starts out
// with it.
SearingBlade* bladeFor(Actor* actor, int level = 1) {
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Searing Blade");
    model->setLevel(level);
    return SearingBlade::create(actor, model);
}

class SearingBladeTest : public SkillFixture {
protected:
    TestActor* crusader() { return caster("Crusader", kHere); }
};

// A target with a wall right behind it: the caster's cell, the target's and the wall make three shares
// of the flight; the blow falls after two, the burst at the wall after three.
TEST_F(SearingBladeTest, EachTracedCellTakesAnEqualShareOfTheFlight) {
    TestActor* caster = crusader();
    put(target("Goblin"), kRight);
    stage.wall(MapPoint(10, 8));
    SearingBlade* blade = bladeFor(caster);
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    start(blade, kRight);
    // One response for the goblin and one for the burst at the wall.
    EXPECT_EQ(2, blade->getModel()->numResponses);
    // Two cells to the wall make 60 points here, and six make 220 in the next test, so each
    // further cell adds 40.
    const float flight = 60.0f / SearingBlade::kPointsPerSecond;
    EXPECT_FLOAT_EQ(flight, blade->getFlightSeconds());
    advance(1.0, kFrame);
    // Cells 8, 9 and 10 share the flight. The goblin's is the second, so its blow falls two thirds
    // of the way through.
    EXPECT_NEAR(kRelease + 2.0 * flight / 3.0, blows->only().time, kFrame);
    EXPECT_NEAR(kRelease + flight, tap->timeOf(MessageTypeActorActionEnded), kFrame);
    EXPECT_EQ(2, tap->count(MessageTypeActionStepFinished));
}

// Past the target to the wall, friends and foes alike, each at its own share of a longer flight.
TEST_F(SearingBladeTest, TheBladeSearsEveryoneOnTheLineUpToTheWall) {
    TestActor* caster = crusader();
    put(target("Goblin"), kRight);
    put(target("Ally", 40.0f, TeamPlayers), MapPoint(11, 8));
    stage.wall(MapPoint(14, 8));
    put(target("Beyond"), MapPoint(15, 8));
    SearingBlade* blade = bladeFor(caster, 3);
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
    start(blade, kRight);
    // Goblin, Ally and the wall; Beyond stands behind the wall and adds nothing.
    EXPECT_EQ(3, blade->getModel()->numResponses);
    const double flight = 220.0 / SearingBlade::kPointsPerSecond;
    advance(2.0, kFrame);
    ASSERT_EQ(2u, blows->blows.size());
    EXPECT_EQ("Goblin", blows->blows[0].defender->getName());
    EXPECT_EQ("Ally", blows->blows[1].defender->getName());
    // Cells 8 to 14 make seven shares. The goblin in cell 9 is reached after two and the ally in
    // cell 11 after four; the empty cells between still take their time.
    EXPECT_NEAR(kRelease + 2.0 * flight / 7.0, blows->blows[0].time, kFrame);
    EXPECT_NEAR(kRelease + 4.0 * flight / 7.0, blows->blows[1].time, kFrame);
    EXPECT_NEAR(kRelease + flight, tap->timeOf(MessageTypeActorActionEnded), kFrame);
    const AttackInfo* record = blows->blows[0].record.get();
    EXPECT_FLOAT_EQ(21.0f, blows->blows[0].damage);
    EXPECT_EQ(AttackRangeRanged, record->range);
    EXPECT_EQ(DmgTypeMagic, blows->blows[0].damageType);
    // The blade flies right, yet the recorded direction is left, pointing from the victim back to
    // the caster.
    EXPECT_EQ(DirectionLeft, record->direction);
    EXPECT_EQ("Goblin seared", record->description);
    ASSERT_EQ(1u, record->buffs->count());
    auto* lowering = dynamic_cast<StatBuffController*>(record->buffs->objectAtIndex(0));
    ASSERT_NE(nullptr, lowering);
    auto* model = dynamic_cast<StatBuffModel*>(lowering->getReplaceModel());
    ASSERT_NE(nullptr, model) << "combines by Replace";
    EXPECT_EQ("armor", model->getStatName());
    // The same amount as the level 1 blade gives in the next test, though this one is level 3.
    EXPECT_FLOAT_EQ(-20.0f, model->getStatAmount());
    EXPECT_EQ(9, model->getDuration());
    EXPECT_EQ(90.0f, blade->getBlade()->getRotation());
}

// The armour lowering replaces an earlier one rather than adding to it.
TEST_F(SearingBladeTest, ASecondSearingDoesNotLowerTheArmourTwice) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* caster = crusader();
    caster->setMaxEnergy(30.0f);
    caster->setEnergy(30.0f);
    TestActor* goblin = put(target("Goblin", 100.0f), kRight);
    // Held by a reference because the same action is started again after the clock has run.
    engine::RefPtr<SearingBlade> blade = bladeFor(caster);
    start(blade.get(), kRight);
    advance(0.5, kFrame);
    EXPECT_FLOAT_EQ(-20.0f, goblin->getArmor());
    start(blade.get(), kRight);
    advance(0.5, kFrame);
    // Adding up would give -40 here.
    EXPECT_FLOAT_EQ(-20.0f, goblin->getArmor());
    // Two casts take 10 energy each from the 30 given above, so both were paid for.
    EXPECT_FLOAT_EQ(10.0f, caster->getEnergy());
}

// Victims are picked at the start but checked again when the blow is due. A target gone by then
// takes no blow, yet its step must still finish, or the action would wait for a response that
// never comes.
TEST_F(SearingBladeTest, AnActorThatLeftItsCellIsSpared) {
    TestActor* caster = crusader();
    TestActor* goblin = put(target("Goblin"), kRight);
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    SearingBlade* blade = bladeFor(caster);
    start(blade, kRight);
    // Moved after the start and before the release, so the goblin is already counted among the
    // responses.
    stage.map()->moveActorToPoint(goblin, MapPoint(9, 9));
    advance(2.0, kFrame);
    EXPECT_TRUE(blows->blows.empty());
    EXPECT_EQ(2, tap->count(MessageTypeActionStepFinished));
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
    EXPECT_EQ(2u, blade->getBurstSprites().size()) << "one per actor on the line and one for the wall";
}

// An actor covering two cells of the line is struck once, on its origin, and shields whoever stands
// behind it; one whose origin is off the line is not struck at all, and shields them as well.
TEST_F(SearingBladeTest, AnActorOfSeveralCellsIsStruckOnceAndShieldsWhatLiesBehind) {
    for (const bool originOnLine : {true, false}) {
        SCOPED_TRACE(originOnLine ? "origin on the line" : "origin beside it");
        TestActor* caster = crusader();
        TestActor* big = target("Big");
        // With its origin on the line the actor covers (10, 8) and (11, 8); otherwise its origin
        // is (10, 9) and only the extra cell (10, 8) touches the line.
        big->addTileLocationRelativeToOrigin(originOnLine ? MapPoint(1, 0) : MapPoint(0, -1));
        put(big, originOnLine ? MapPoint(10, 8) : MapPoint(10, 9));
        put(target("Behind"), MapPoint(12, 8));
        BlowTap* blows = BlowTap::create();
        SearingBlade* blade = bladeFor(caster);
        start(blade, kRight);
        // The big actor and the final burst make two; with the origin off the line only the burst
        // is left. Behind, at (12, 8), is counted in neither case.
        EXPECT_EQ(originOnLine ? 2 : 1, blade->getModel()->numResponses);
        advance(2.0, kFrame);
        ASSERT_EQ(originOnLine ? 1u : 0u, blows->blows.size());
        if (originOnLine) {
            EXPECT_EQ(big, blows->blows[0].defender.get());
        }
        // Gives the second pass an empty level, without the actors of the first.
        reopen();
    }
}

// With no wall on the line the edge of the level ends the flight; nothing is read beyond it.
TEST_F(SearingBladeTest, TheEdgeOfTheLevelEndsTheFlight) {
    TestActor* caster = crusader();
    put(target("Goblin"), MapPoint(15, 8));
    SearingBlade* blade = bladeFor(caster);
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    start(blade, kRight);
    EXPECT_EQ(2, blade->getModel()->numResponses);
    // Burst 0 belongs to the goblin and burst 1 to the end of the flight, one cell past it.
    EXPECT_EQ(VTLMap::centerOfPoint(MapPoint(16, 8)), blade->getBurstSprites()[1]->getPosition());
    advance(2.0, kFrame);
    EXPECT_EQ(2, tap->count(MessageTypeActionStepFinished));
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
    // Once finished, the blade must be hidden and have no action still running on it.
    EXPECT_FALSE(blade->getBlade()->isVisible());
    EXPECT_EQ(0u, blade->getBlade()->numberOfRunningActions());
}

TEST_F(SearingBladeTest, SearingBladesKeepTheContract) {
    // The contract check hands its own level to the callback, so the fixture's stage is closed
    // first and opened again at the end.
    stage.close();
    struct LineCase {
        const char* name;
        MapPoint aim;
        std::function<void(LevelStage&)> furnish;
    };
    // On the slant the line rises two cells for every three across: (9, 9) is the nearest cell to
    // its first step, (11, 10) is the aim, and (14, 12) lies as far again beyond it.
    const std::vector<LineCase> cases = {
        {"nobody on the line", kRight, [](LevelStage&) {}},
        {"wall right behind", kRight,
         [](LevelStage& level) {
             placeSkiller(level, target("Goblin"), kRight);
             level.wall(MapPoint(10, 8));
         }},
        {"several on a slant", MapPoint(11, 10),
         [](LevelStage& level) {
             placeSkiller(level, target("A"), MapPoint(9, 9));
             placeSkiller(level, target("B"), MapPoint(11, 10));
             placeSkiller(level, target("C", 40.0f, TeamPlayers), MapPoint(14, 12));
         }},
        {"two-cell actor", kRight,
         [](LevelStage& level) {
             TestActor* big = target("Big");
             big->addTileLocationRelativeToOrigin(MapPoint(1, 0));
             placeSkiller(level, big, MapPoint(10, 8));
             placeSkiller(level, target("Behind"), MapPoint(12, 8));
         }},
    };
    for (const LineCase& line : cases) {
        SCOPED_TRACE(line.name);
        expectContractForSeeds(
            [&](LevelStage& level) {
                // Resources, actors and action are built anew on every call, so no staging
                // inherits state from an earlier one.
                useSkillResources();
                TestActor* caster = placeSkiller(level, target("Crusader", 30.0f, TeamPlayers), kHere);
                line.furnish(level);
                action_contract::Stage staged;
                staged.action = bladeFor(caster);
                staged.action->setTargetLocation(line.aim);
                return staged;
            },
            {1, 2});
    }
    open();
}

}  // namespace

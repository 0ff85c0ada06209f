/*
 * Casts the Amafyst skill from one fixed cell at another two cells to the right and checks the
 * flight, the blow, the caltrops it lays and the messages that end it. Each test places a caster,
 * starts the action through the fixture and steps the clock, then reads what the taps, the map and
 * the action itself have kept. Random draws are pinned by seeding just before the skill is built
 * and started. Loops run the animated and the quick path over the same expectations and reopen the
 * stage between passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/Amafyst.h"
#include "svn/world/TileAgent.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kHere(8, 8);
const MapPoint kAim(10, 8);
constexpr float kFrame = 1.0f / 30.0f;
// One and a half frames, 0.05 s: an event is only noticed on a frame step, so it may show up to a
// frame late.
constexpr double kLate = 1.5 * kFrame;

Amafyst* amafystFor(Actor* actor, int level) {
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Amafyst");
    model->setLevel(level);
    return Amafyst::create(actor, model);
}

// Keeps the order of the map's own list, so comparing the result also checks the order in which
// the caltrops were laid.
std::vector<MapPoint> caltropCells(VTLMap* map) {
    std::vector<MapPoint> cells;
    for (const engine::RefPtr<TileAgent>& agent : map->getTileAgents()) {
        cells.push_back(agent->getMapPoint());
    }
    return cells;
}

class AmafystTest : public SkillFixture {
protected:
    TestActor* wizard() { return caster("Wizard", kHere, 30.0f); }
};

// The crystal flies from the hand at 200 points a second, strikes and bursts where it lands.
TEST_F(AmafystTest, TheCrystalFliesToTheTargetAndStrikes) {
    TestActor* caster = wizard();
    put(target("Goblin"), kAim);
    Amafyst* amafyst = amafystFor(caster, 1);
    BlowTap* blows = BlowTap::create();
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
    start(amafyst, kAim);
    // Read before any time passes: the launcher already sits 20 points towards the target, which
    // lies to the right.
    EXPECT_EQ(engine::Vec2(20.0f, 0.0f), amafyst->getLauncher()->getPosition());
    advance(2.0, kFrame);
    const BlowTap::Blow& blow = blows->only();
    // 60 points at 200 a second take 0.3 s, so the blow is due 0.7 s after the start.
    EXPECT_NEAR(0.4 + 60.0 / Amafyst::kPointsPerSecond, blow.time, kLate);
    EXPECT_FLOAT_EQ(21.0f, blow.damage);
    EXPECT_EQ(DmgTypeMagic, blow.damageType);
    EXPECT_EQ(AttackRangeRanged, blow.record->range);
    EXPECT_EQ(DirectionRight, blow.record->direction) << "the caster's facing";
    EXPECT_EQ(MapPoint(0, 0), blow.knockback);
    EXPECT_EQ("Wizard shot Amafyst at Goblin", blow.record->description);
    EXPECT_FLOAT_EQ(90.0f, amafyst->getCrystal()->getRotation());
    EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
    EXPECT_FLOAT_EQ(20.0f, caster->getEnergy());
    EXPECT_EQ(1, stage.timesPlayed("skill-amafyst-hit.wav"));
}

// Level + 1 sides from a drawn one round, and from level 3 on 1 to 3 corners, laid in their fixed order.
TEST_F(AmafystTest, CaltropsGrowWithTheLevel) {
    struct LevelCase {
        int level;
        std::vector<Draw> draws;
        std::vector<MapPoint> cells;
    };
    // The sides go round as (0, 1), (1, 0), (0, -1), (-1, 0), and the draw picks where to begin.
    // At level 1 a draw of 2 begins at (0, -1) and takes two sides; at level 2 a draw of 3 begins
    // at (-1, 0) and wraps round to (0, 1) and (1, 0). At level 3 the first draw asks for two
    // corners, the second begins the sides at (0, 1), and the corners follow after the four sides.
    const std::vector<LevelCase> cases = {
        {1, {{0, 3, 2, 2}}, {kAim + MapPoint(0, -1), kAim + MapPoint(-1, 0)}},
        {2, {{0, 3, 3, 3}}, {kAim + MapPoint(-1, 0), kAim + MapPoint(0, 1), kAim + MapPoint(1, 0)}},
        {3,
         {{1, 3, 2, 2}, {0, 3, 0, 0}, {0, 3, 2, 2}},
         {kAim + MapPoint(0, 1), kAim + MapPoint(1, 0), kAim + MapPoint(0, -1), kAim + MapPoint(-1, 0),
          kAim + MapPoint(1, -1), kAim + MapPoint(1, 1)}},
    };
    for (const LevelCase& levelCase : cases) {
        for (const bool animated : {true, false}) {
            SCOPED_TRACE("level " + std::to_string(levelCase.level) + (animated ? ", animated" : ", quick"));
            getGameSettings()->noAnimationToggled = !animated;
            TestActor* caster = wizard();
            seedForDraws(levelCase.draws);
            start(amafystFor(caster, levelCase.level), kAim);
            advance(2.0, kFrame);
            EXPECT_EQ(levelCase.cells, caltropCells(stage.map()));
            for (const engine::RefPtr<TileAgent>& agent : stage.map()->getTileAgents()) {
                EXPECT_EQ(levelCase.level, agent->getLevel());
            }
            // The cells are read from the whole map, so caltrops left from this pass would spoil
            // the next comparison.
            reopen();
        }
    }
}

// In a corridor only the two open sides take caltrops, even at level 3, and the action still ends.
TEST_F(AmafystTest, ACorridorTakesCaltropsOnlyOnItsOpenCells) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* caster = wizard();
        // Rows 7 and 9 wall off the sides (0, 1) and (0, -1) of the target cell as well as its
        // four corners.
        for (int x = 8; x <= 12; ++x) {
            stage.wall(MapPoint(x, 9));
            stage.wall(MapPoint(x, 7));
        }
        Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
        // Asks for three corners, none of which is open, and begins the sides at (-1, 0), so the
        // left cell comes before the right one in the expected list.
        seedForDraws({{1, 3, 3, 3}, {0, 3, 3, 3}});
        start(amafystFor(caster, 3), kAim);
        advance(2.0, kFrame);
        EXPECT_EQ((std::vector<MapPoint>{kAim + MapPoint(-1, 0), kAim + MapPoint(1, 0)}),
                  caltropCells(stage.map()));
        EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
        reopen();
    }
}

// Cast at an emptied cell, the crystal still bursts there and lays its caltrops; without animation the
// burst shows on the cell, as the crystal never flew.
TEST_F(AmafystTest, AnEmptyCellStillGetsTheBurstAndTheCaltrops) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* caster = wizard();
        Amafyst* amafyst = amafystFor(caster, 1);
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(amafyst, kAim);
        advance(2.0, kFrame);
        // Compares the whole list, so the finished step must come before the end of the action and
        // neither may be sent twice.
        EXPECT_EQ((std::vector<int>{MessageTypeActionStepFinished, MessageTypeActorActionEnded}),
                  tap->types());
        EXPECT_EQ(2u, stage.map()->getTileAgents().size());
        const engine::Vec2 burst = amafyst->getExplosion()->getPosition();
        EXPECT_NEAR(VTLMap::centerOfPoint(kAim).x, burst.x, 0.5f);
        EXPECT_NEAR(VTLMap::centerOfPoint(kAim).y, burst.y, 0.5f);
        reopen();
    }
}

TEST_F(AmafystTest, CaltropsTakeTheCastersCurrentTeam) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* caster = wizard();
    // Changed after the wizard was made and before the skill starts, so caltrops that took the
    // team he began with would fail.
    caster->setTeam(static_cast<float>(TeamMonsters));
    start(amafystFor(caster, 1), kAim);
    // No time is stepped: without animation the caltrops lie there as soon as the start returns.
    // An empty map would let the loop below pass without checking anything.
    ASSERT_FALSE(stage.map()->getTileAgents().empty());
    for (const engine::RefPtr<TileAgent>& agent : stage.map()->getTileAgents()) {
        EXPECT_EQ(TeamMonsters, agent->getTeam());
    }
}

TEST_F(AmafystTest, AmafystKeepsTheContract) {
    // The contract check hands each run a level of its own, so the fixture's stage is closed for
    // that time and opened again at the end.
    stage.close();
    struct AmafystCase {
        const char* name;
        int level;
        std::function<void(LevelStage&)> furnish;
    };
    const std::vector<AmafystCase> cases = {
        {"at nobody", 1, [](LevelStage&) {}},
        {"at a goblin with neighbours", 3,
         [](LevelStage& level) {
             placeSkiller(level, target("Goblin"), kAim);
             placeSkiller(level, target("Beside"), kAim + MapPoint(0, 1));
         }},
        {"in a corridor", 3,
         [](LevelStage& level) {
             placeSkiller(level, target("Goblin"), kAim);
             for (int x = 9; x <= 11; ++x) {
                 level.wall(MapPoint(x, 9));
                 level.wall(MapPoint(x, 7));
             }
         }},
    };
    for (const AmafystCase& amafystCase : cases) {
        SCOPED_TRACE(amafystCase.name);
        // The lambda builds caster, surroundings and action anew from the level it is given, and
        // returns the action aimed but not started.
        expectContractForSeeds(
            [&](LevelStage& level) {
                useSkillResources();
                TestActor* caster = placeSkiller(level, target("Wizard", 30.0f, TeamPlayers), kHere);
                amafystCase.furnish(level);
                action_contract::Stage staged;
                staged.action = amafystFor(caster, amafystCase.level);
                staged.action->setTargetLocation(kAim);
                return staged;
            },
            {1, 2});
    }
    open();
}

}  // namespace

/*
 * Casts both fire skills on a small stage and checks whom they strike, how hard, in what order and
 * at what moment. A test places actors, attaches a blow tap and a message recorder, starts the
 * action and steps time on by frames; the taps must be in place before the start, because in quick
 * mode much of the action happens inside that call. Tests that loop over several settings reopen
 * the stage at the end of each pass, so the next one can use the same cells again. The last test
 * runs both skills through the shared action contract on stages of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/HolyFires.h"
#include "svn/actions/UnholyFires.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"
#include "svn/world/VTLMap.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kHere(8, 8);
const MapPoint kSatan(8, 10);
constexpr float kFrame = 1.0f / 30.0f;
// Tolerance for timed checks: 1.5 frames of 1/30 s is 0.05 s, enough for an event that is noticed
// on the frame after it falls due.
constexpr double kLate = 1.5 * kFrame;

HolyFires* holyFiresFor(Actor* actor, int level = 1) {
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Holy Fires");
    model->setLevel(level);
    return HolyFires::create(actor, model);
}

UnholyFires* unholyFiresFor(Actor* actor) {
    return UnholyFires::create(actor, TurnActionModel::buildMonsterAbilityTaM("Unholy Fires"));
}

// Orders cells by x, then by y, so that std::set can hold them. Two cells count as the same only
// if both coordinates agree, which lets the size of the set reveal a cell picked twice.
struct CellOrder {
    bool operator()(const MapPoint& a, const MapPoint& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

class FiresTest : public SkillFixture {
protected:
    TestActor* crusader() { return caster("Crusader", kHere); }
};

// --- Holy Fires ---

TEST_F(FiresTest, HolyFiresWithNobodyAroundStillReportsFiveTimes) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        // Set again in each pass, since the two passes need opposite values.
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* caster = crusader();
        BlowTap* blows = BlowTap::create();
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(holyFiresFor(caster), kHere);
        advance(2.0, kFrame);
        EXPECT_TRUE(blows->blows.empty());
        // The number of reports does not depend on victims: five come although no blow is dealt.
        // The loop below times the first four, at 0.4, 0.7, 1.0 and 1.3 s.
        EXPECT_EQ(5, tap->count(MessageTypeActionStepFinished));
        EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
        EXPECT_FLOAT_EQ(2.0f, caster->getEnergy());
        if (animated) {
            // Half of "cast-down" is 0.4 s; the fireballs follow 0.3 s apart.
            for (int fireball = 0; fireball < 4; ++fireball) {
                EXPECT_NEAR(0.4 + 0.3 * fireball, tap->timeOf(MessageTypeActionStepFinished, fireball),
                            kLate);
            }
            // The end falls together with the fourth fireball: 0.4 + 3 x 0.3 = 1.3 s.
            EXPECT_NEAR(1.3, tap->timeOf(MessageTypeActorActionEnded), kLate);
        }
        reopen();
    }
}

// Every actor beside the Crusader adds to the blow and is struck by it, allies included.
TEST_F(FiresTest, HolyFiresGrowWithTheActorsAround) {
    for (const bool withAlly : {false, true}) {
        SCOPED_TRACE(withAlly ? "with an ally" : "two monsters");
        getGameSettings()->noAnimationToggled = true;
        TestActor* caster = crusader();
        put(target("Left"), kHere + MapPoint(-1, 0));
        put(target("Right"), kHere + MapPoint(1, 0));
        if (withAlly) {
            put(target("Friend", 40.0f, TeamPlayers), kHere + MapPoint(0, 1));
        }
        BlowTap* blows = BlowTap::create();
        start(holyFiresFor(caster, 1), kHere);
        ASSERT_EQ(withAlly ? 3u : 2u, blows->blows.size());
        for (const BlowTap::Blow& blow : blows->blows) {
            // At level 1 each neighbour is worth 10 damage, and everyone struck takes the full
            // sum: two neighbours give 20 apiece, three give 30.
            EXPECT_FLOAT_EQ(withAlly ? 30.0f : 20.0f, blow.damage);
            EXPECT_EQ(DmgTypeGodly, blow.damageType);
            EXPECT_EQ("Holy Fires blasted", blow.record->description);
            EXPECT_EQ(MapPoint(0, 0), blow.knockback);
        }
        // Blows come in a fixed order of directions, not in the order of placement: Right is
        // struck before Left although it was placed second, and the ally pushes it from index 0 to
        // index 1.
        EXPECT_EQ("Right", blows->blows[withAlly ? 1 : 0].defender->getName());
        EXPECT_EQ(DirectionLeft, blows->blows[withAlly ? 1 : 0].record->direction)
            << "back toward the caster";
        reopen();
    }
}

TEST_F(FiresTest, AHolyFireOnAWallShowsNothing) {
    getGameSettings()->noAnimationToggled = true;
    TestActor* caster = crusader();
    stage.wall(kHere + MapPoint(0, 1));
    put(target("In the wall"), kHere + MapPoint(0, -1));
    // Both vertical neighbours are now walls and differ only in the actor standing in this one, so
    // a difference in the result can come from nothing else.
    stage.wall(kHere + MapPoint(0, -1));
    start(holyFiresFor(caster), kHere);
    int burning = 0;
    // Fires are told from other sprites by their running actions, and the check on x keeps the
    // caster's column, leaving out the fires to the left and right on open floor.
    for (const engine::RefPtr<engine::Node>& child : stage.map()->getChildren()) {
        auto* fire = dynamic_cast<engine::Sprite*>(child.get());
        if (fire != nullptr && fire->numberOfRunningActions() > 0 &&
            fire->getPosition().x == VTLMap::centerOfPoint(kHere).x) {
            ++burning;
            EXPECT_EQ(VTLMap::centerOfPoint(kHere + MapPoint(0, -1)), fire->getPosition());
        }
    }
    EXPECT_EQ(1, burning) << "the wall above burns not; the one below holds an actor";
}

// --- Unholy Fires ---

// Half of Satan's forty cells are picked and all but the first picked are struck, from the last back.
TEST_F(FiresTest, SatansFireRainStrikesNineteenOfHisFortyCells) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        TestActor* satan = put(target("Satan", 300.0f), kSatan);
        satan->setEnergy(0.0f);
        // A victim on every cell of the pattern turns each strike into a recorded blow, so the
        // blows show exactly which cells were hit.
        for (const MapPoint& offset : TileMask::createUnholyFiresTileMask()->getContainedOffsets()) {
            put(target("Victim", 40.0f, TeamPlayers), kSatan + offset);
        }
        UnholyFires* fires = unholyFiresFor(satan);
        BlowTap* blows = BlowTap::create();
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(fires, kSatan);
        // Half of forty is 20 picked cells; less the first picked, 19 strikes remain to be
        // awaited.
        EXPECT_EQ(19, fires->getModel()->numResponses);
        const std::vector<MapPoint> picked = fires->getPickedCells();
        ASSERT_EQ(20u, picked.size());
        const std::set<MapPoint, CellOrder> distinct(picked.begin(), picked.end());
        // Twenty different cells in the set prove that no cell was picked twice.
        EXPECT_EQ(20u, distinct.size());
        advance(2.0, kFrame);
        ASSERT_EQ(19u, blows->blows.size());
        for (std::size_t index = 0; index < blows->blows.size(); ++index) {
            // Blow 0 belongs to picked[19] and blow 18 to picked[1], so picked[0] is never
            // reached.
            EXPECT_EQ(picked[picked.size() - 1 - index], blows->blows[index].defender->getMapPoint());
            EXPECT_FLOAT_EQ(20.0f, blows->blows[index].damage);
            EXPECT_EQ(DmgTypeFire, blows->blows[index].damageType);
            EXPECT_EQ(AttackRangeRanged, blows->blows[index].record->range);
        }
        EXPECT_EQ(19, tap->count(MessageTypeActionStepFinished));
        EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
        if (animated) {
            EXPECT_NEAR(0.4 + 0.03, blows->blows.front().time, kLate);
            // Strikes are 0.03 s apart, beginning one step after the 0.4 s cast point: the first
            // lands at 0.43 s and the nineteenth, which also ends the action, at 0.97 s.
            EXPECT_NEAR(0.4 + 0.03 * 19, tap->timeOf(MessageTypeActorActionEnded), kLate);
        } else {
            EXPECT_NEAR(0.1, tap->timeOf(MessageTypeActorActionEnded), kLate);
        }
        reopen();
    }
}

TEST_F(FiresTest, APlayersFireRainFallsOnTheOctagonAroundIt) {
    getGameSettings()->noAnimationToggled = true;
    Player* player = Player::create();
    player->setName("Wizard");
    player->setOriginalTeam(TeamPlayers);
    player->setMaxHealth(30.0f);
    player->setHealth(30.0f);
    put(player, kHere);
    UnholyFires* fires = unholyFiresFor(player);
    // No draw is seeded here: for a player the utility must be 1 without depending on chance.
    EXPECT_FLOAT_EQ(1.0f, fires->utilityOfExecution());
    Recorder* tap = Recorder::create({MessageTypeActionStepFinished});
    start(fires, kHere);
    EXPECT_EQ(17, fires->getModel()->numResponses);
    EXPECT_EQ(TileMask::createRangedTileMask(), fires->getPattern());
    advance(0.5, kFrame);
    // The octagon is empty, yet all 17 awaited responses must be reported, or whoever counts them
    // would wait on.
    EXPECT_EQ(17, tap->count(MessageTypeActionStepFinished));
}

// A monster uses it one turn in five, whatever its energy.
TEST_F(FiresTest, AMonsterChoosesTheFireRainOneTurnInFive) {
    TestActor* satan = put(target("Satan", 300.0f), kSatan);
    satan->setEnergy(0.0f);
    UnholyFires* fires = unholyFiresFor(satan);
    for (int draw = 0; draw <= 4; ++draw) {
        // Holds the draw from 0 to 4 at the value of this pass. Of the five possible results only
        // 3 makes the monster choose the skill, which gives the one in five.
        seedForDraws({{0, 4, draw, draw}});
        EXPECT_FLOAT_EQ(draw == 3 ? 1.0f : 0.0f, fires->utilityOfExecution()) << draw;
    }
}

TEST_F(FiresTest, FiresKeepTheContract) {
    // The contract check supplies its own stage to the lambda below, so the fixture's stage is
    // closed first and opened again after the last case.
    stage.close();
    struct FireCase {
        const char* name;
        bool holy;
        std::function<void(LevelStage&)> furnish;
    };
    const std::vector<FireCase> cases = {
        {"holy, nobody around", true, [](LevelStage&) {}},
        {"holy, crowded and walled", true,
         [](LevelStage& level) {
             placeSkiller(level, target("A"), kSatan + MapPoint(1, 0));
             placeSkiller(level, target("B", 40.0f, TeamPlayers), kSatan + MapPoint(0, -1));
             level.wall(kSatan + MapPoint(-1, 0));
         }},
        {"unholy, a few below", false,
         [](LevelStage& level) {
             placeSkiller(level, target("A", 40.0f, TeamPlayers), kSatan + MapPoint(0, -2));
             placeSkiller(level, target("B", 40.0f, TeamPlayers), kSatan + MapPoint(2, -4));
         }},
    };
    for (const FireCase& fire : cases) {
        SCOPED_TRACE(fire.name);
        expectContractForSeeds(
            [&](LevelStage& level) {
                useSkillResources();
                TestActor* caster = placeSkiller(level, target("Caster", 300.0f), kSatan);
                // The surroundings are furnished before the action is created, so the action meets
                // a finished level from its first call on.
                fire.furnish(level);
                action_contract::Stage staged;
                if (fire.holy) {
                    staged.action = holyFiresFor(caster);
                } else {
                    staged.action = unholyFiresFor(caster);
                }
                // The contract check starts the action itself, so the target has to be set on it
                // here.
                staged.action->setTargetLocation(kSatan);
                return staged;
            },
            {1, 2});
    }
    open();
}

}  // namespace

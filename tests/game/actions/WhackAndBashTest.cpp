/*
 * Checks two melee skills, Whack of Glory and Crystal Ball Bash, through the blow record they
 * produce, the messages they send and the moments at which these arrive. A test puts actors on the
 * stage, creates its listeners, fixes the random draws where the result depends on them, starts
 * the action and then advances time frame by frame. Listeners and seeds must be in place before
 * the start, since the draws and messages follow from it. Loops reopen the stage after each pass
 * so that no actor or blow carries over. The last test repeats both skills under the general
 * action contract.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkillFixture.h"
#include "SkillTestSupport.h"
#include "svn/actions/CrystalBallBash.h"
#include "svn/actions/WhackOfGlory.h"
#include "svn/world/Player.h"

using namespace turn_test;
using namespace skills_test;

namespace {

const MapPoint kHere(8, 8);
const MapPoint kRight(9, 8);
constexpr float kFrame = 1.0f / 30.0f;

// Strength 10 and 20 energy are the inputs behind the damage and energy figures expected below.
Player* crusader() {
    Player* player = Player::create();
    player->setName("Crusader");
    player->setPlayerClass(PlayerClassCrusader);
    player->setOriginalTeam(TeamPlayers);
    player->setMaxHealth(30.0f);
    player->setHealth(30.0f);
    player->setMaxEnergy(20.0f);
    player->setEnergy(20.0f);
    player->setStrength(10.0f);
    return player;
}

// The level goes into the model before the action is created from it; damage, knockback distance
// and cost are checked against that level.
WhackOfGlory* whackFor(Actor* actor, int level) {
    TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Whack of Glory");
    model->setLevel(level);
    return WhackOfGlory::create(actor, model);
}

CrystalBallBash* bashFor(Actor* actor) {
    return CrystalBallBash::create(actor, TurnActionModel::buildMonsterAbilityTaM("Crystal Ball Bash"));
}

class WhackAndBashTest : public SkillFixture {};

// With nowhere to go, the foe takes the blow times (level + 1) x 0.8 as a critical hit.
TEST_F(WhackAndBashTest, AWhackAtAFoeAgainstAWallHitsHarder) {
    getGameSettings()->noAnimationToggled = true;
    Player* player = put(crusader(), kHere);
    put(target("Goblin"), kRight);
    // The wall at (10, 8) is directly behind the goblin at (9, 8), so there is no cell to fly to.
    stage.wall(MapPoint(10, 8));
    BlowTap* blows = BlowTap::create();
    start(whackFor(player, 2), kRight);
    advance(0.2, kFrame);
    const BlowTap::Blow& blow = blows->only();
    // The same level 2 whack deals 8 on open floor. Here it is multiplied by (2 + 1) x 0.8 = 2.4,
    // and the 19.2 arrives as a whole 19.
    EXPECT_FLOAT_EQ(19.0f, blow.damage);
    EXPECT_TRUE(blow.record->critical);
    EXPECT_EQ(110, blow.record->accuracy);
    EXPECT_EQ(DmgTypeMagic, blow.damageType);
    // Stands for no knockback. On open floor this field holds the cell where the foe lands, not a
    // distance.
    EXPECT_EQ(MapPoint(-1, -1), blow.knockback);
    // The crusader strikes to the right, yet the record says left: the direction points from the
    // goblin back to the attacker.
    EXPECT_EQ(DirectionLeft, blow.record->direction);
    EXPECT_EQ(kHere, blow.record->source);
    EXPECT_EQ("Crusader whacked Goblin", blow.record->description);
    EXPECT_EQ(nullptr, blow.record->weapon.get());
    // A level 2 whack costs 8 energy: 20 - 8 = 12.
    EXPECT_FLOAT_EQ(12.0f, player->getEnergy());
}

// On open floor the foe flies level to 2 x level + 1 cells back; a monster's whack deals 10.
TEST_F(WhackAndBashTest, AWhackOnOpenFloorKnocksTheFoeBack) {
    // Covers the whole range for level 2, from 2 to 2 x 2 + 1 = 5 cells.
    for (int cells = 2; cells <= 5; ++cells) {
        SCOPED_TRACE(std::to_string(cells) + " cells");
        getGameSettings()->noAnimationToggled = true;
        Player* player = put(crusader(), kHere);
        TestActor* goblin = put(target("Goblin"), kRight);
        BlowTap* blows = BlowTap::create();
        // Picks a seed whose first draw from 2 to 5 gives exactly this distance; with 3, the
        // goblin lands on (12, 8).
        seedForDraws({{2, 5, cells, cells}});
        start(whackFor(player, 2), kRight);
        advance(1.0, kFrame);
        const BlowTap::Blow& blow = blows->only();
        EXPECT_FLOAT_EQ(8.0f, blow.damage);
        EXPECT_FALSE(blow.record->critical);
        EXPECT_EQ(kRight + MapPoint(cells, 0), blow.knockback);
        EXPECT_EQ(kRight + MapPoint(cells, 0), goblin->getMapPoint());
        // Clears the stage so that the next pass again has one crusader, one goblin and one blow.
        reopen();
    }
    getGameSettings()->noAnimationToggled = true;
    TestActor* monster = put(target("Paladin Ghost"), kHere);
    // The goblin joins the players' team here, so that the monster has an opponent to hit.
    put(target("Goblin", 40.0f, TeamPlayers), kRight);
    BlowTap* blows = BlowTap::create();
    start(whackFor(monster, 1), kRight);
    advance(0.2, kFrame);
    EXPECT_FLOAT_EQ(10.0f, blows->only().damage);
}

// Accuracy 110 less a flyer's 25 leaves 85 %: a roll of 16 still hits, 15 misses.
TEST_F(WhackAndBashTest, AWhackHitsAFlyerWithEightyFivePercent) {
    for (const bool hits : {true, false}) {
        SCOPED_TRACE(hits ? "roll of 16" : "roll of 15");
        getGameSettings()->noAnimationToggled = true;
        Player* player = put(crusader(), kHere);
        TestActor* bat = put(target("Bat"), kRight);
        bat->setFlying(true);
        // The draws are listed in the order the whack makes them: first the distance, where any
        // value will do, then the percentage roll. Swapping them would fix the wrong number. A
        // roll hits when it is above 100 - 85 = 15.
        seedForDraws({{2, 5, 2, 5}, hits ? Draw{1, 100, 16, 16} : Draw{1, 100, 15, 15}});
        start(whackFor(player, 2), kRight);
        advance(1.0, kFrame);
        // The bat starts with 40 health, so any loss proves the hit.
        EXPECT_EQ(hits, bat->getHealth() < 40.0f);
        reopen();
    }
}

TEST_F(WhackAndBashTest, AWhackAtAnEmptyCellStillReportsTwiceAndEnds) {
    for (const bool animated : {true, false}) {
        SCOPED_TRACE(animated ? "animated" : "quick");
        getGameSettings()->noAnimationToggled = !animated;
        Player* player = put(crusader(), kHere);
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        start(whackFor(player, 1), kRight);
        advance(1.0, kFrame);
        // Both reports come even though nobody is struck, so whoever waits for them is not left
        // waiting.
        EXPECT_EQ((std::vector<int>{MessageTypeActionStepFinished, MessageTypeActionStepFinished,
                                    MessageTypeActorActionEnded}),
                  tap->types());
        // The tolerance is smaller than a frame of about 0.033 s, so an end that comes one frame
        // late fails.
        EXPECT_NEAR(animated ? 0.3 : 0.1, tap->timeOf(MessageTypeActorActionEnded), 0.02)
            << "half the whack animation, or a tenth of a second";
        reopen();
    }
}

// The glow has right-facing frames only: it is mirrored facing left, and the mirroring is undone after.
TEST_F(WhackAndBashTest, TheWhackGlowIsMirroredOnlyFacingLeft) {
    Player* player = put(crusader(), kHere);
    // The reference keeps one action alive across two runs, as the test is about what the first
    // run leaves behind for the second.
    engine::RefPtr<WhackOfGlory> whack = whackFor(player, 1);
    start(whack.get(), kHere + MapPoint(-1, 0));
    EXPECT_TRUE(whack->getEffectSprite()->isFlipX());
    EXPECT_EQ(player, whack->getEffectSprite()->getParent());
    // Lets the first whack finish completely; the second start then has to find the sprite
    // unmirrored.
    advance(1.0, kFrame);
    start(whack.get(), kRight);
    EXPECT_FALSE(whack->getEffectSprite()->isFlipX());
}

TEST_F(WhackAndBashTest, ACrystalBallBashesAnAdjacentFoeForStrengthToFourTimesIt) {
    // The two ends of the range for strength 3: 3 x 1 and 3 x 4.
    for (const int roll : {3, 12}) {
        SCOPED_TRACE(roll);
        TestActor* ball = put(target("Crystal Ball", 10.0f, TeamPlayers), kHere);
        ball->setStrength(3.0f);
        // The fraction shows how accuracy becomes a whole number: 80.7 is expected as 80, so it is
        // cut off and not rounded to 81.
        ball->setAccuracy(80.7f);
        // Turned away from the goblin on purpose, so the recorded direction can tell the ball's
        // facing from the line of attack.
        ball->setDirection(DirectionUp);
        TestActor* goblin = put(target("Goblin"), kRight);
        ball->setTarget(goblin);
        CrystalBallBash* bash = bashFor(ball);
        // After this call the bash already has its target cell, which is why start() below is
        // given none.
        ASSERT_FLOAT_EQ(1.0f, bash->utilityOfExecution());
        EXPECT_EQ(kRight, bash->getTargetLocation());
        BlowTap* blows = BlowTap::create();
        Recorder* tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        seedForDraws({{3, 12, roll, roll}});
        start(bash);
        advance(1.5, kFrame);
        const BlowTap::Blow& blow = blows->only();
        EXPECT_FLOAT_EQ(static_cast<float>(roll), blow.damage);
        EXPECT_EQ(80, blow.record->accuracy);
        EXPECT_EQ(DmgTypeMagic, blow.damageType);
        EXPECT_EQ(DirectionUp, blow.record->direction) << "the ball's own facing";
        EXPECT_EQ(MapPoint(0, 0), blow.knockback);
        EXPECT_EQ("Crystal Ball bashed Goblin", blow.record->description);
        // The blow lands after 6 frames and the action ends after 18; the rest of the time goes
        // into the return to the starting cell.
        EXPECT_NEAR(0.2, blow.time, 0.02);
        EXPECT_NEAR(0.6, tap->timeOf(MessageTypeActorActionEnded), 0.02);
        EXPECT_EQ(VTLMap::centerOfPoint(kHere), ball->getPosition()) << "back where it started";
        reopen();
    }
}

// Takes away one condition at a time: no target at all, a living target two cells off, and an
// adjacent target with no health left.
TEST_F(WhackAndBashTest, ACrystalBallBashesOnlyALivingAdjacentTarget) {
    TestActor* ball = put(target("Crystal Ball", 10.0f, TeamPlayers), kHere);
    CrystalBallBash* bash = bashFor(ball);
    EXPECT_FLOAT_EQ(0.0f, bash->utilityOfExecution()) << "no target";
    TestActor* far = put(target("Goblin"), kHere + MapPoint(2, 0));
    ball->setTarget(far);
    EXPECT_FLOAT_EQ(0.0f, bash->utilityOfExecution());
    TestActor* near = put(target("Rat"), kRight);
    ball->setTarget(near);
    near->setHealth(0.0f);
    EXPECT_FLOAT_EQ(0.0f, bash->utilityOfExecution());
}

TEST_F(WhackAndBashTest, WhacksAndBashesKeepTheContract) {
    // The contract checker brings its own levels, so the fixture's stage is closed first and
    // opened again at the end, which leaves the fixture as its tear-down expects to find it.
    stage.close();
    struct BlowCase {
        const char* name;
        bool bash;
        // Adds what stands around the attacker; an empty function leaves the struck cell free.
        std::function<void(LevelStage&)> furnish;
    };
    const std::vector<BlowCase> cases = {
        {"whack at nobody", false, [](LevelStage&) {}},
        {"whack against a wall", false,
         [](LevelStage& level) {
             placeSkiller(level, target("Goblin"), kRight);
             level.wall(MapPoint(10, 8));
         }},
        {"whack knocking back", false,
         [](LevelStage& level) { placeSkiller(level, target("Goblin"), kRight); }},
        {"bash at nobody", true, [](LevelStage&) {}},
        {"bash", true, [](LevelStage& level) { placeSkiller(level, target("Goblin"), kRight); }},
    };
    for (const BlowCase& blow : cases) {
        SCOPED_TRACE(blow.name);
        // Runs each of the five cases with two seeds, since the knockback distance and the bash
        // damage are drawn at random.
        expectContractForSeeds(
            [&](LevelStage& level) {
                useSkillResources();
                action_contract::Stage staged;
                Actor* actor = nullptr;
                if (blow.bash) {
                    actor = placeSkiller(level, target("Crystal Ball", 10.0f, TeamPlayers), kHere);
                    staged.action = bashFor(actor);
                } else {
                    actor = placeSkiller(level, crusader(), kHere);
                    staged.action = whackFor(actor, 1);
                }
                blow.furnish(level);
                // Set for every case, also where nobody stands on that cell, so the action has a
                // place to strike without a utility call before it.
                staged.action->setTargetLocation(kRight);
                return staged;
            },
            {1, 2});
    }
    open();
}

}  // namespace

/*
 * Checks which cells a TurnAction offers as targets and how it reports its end. The tests place
 * actors and walls on a LevelStage, give an action a targeting type and a mask, and compare the
 * offsets it returns; type, team, tiles and line of sight decide which cells of the mask remain.
 * The last tests follow a cast to its callback and read the end report through a Recorder, which
 * has to exist before the message is sent. The fixture opens the stage before a test and closes it
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/LevelStage.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"

using namespace turn_test;

namespace {

// Offsets in most scenes count from this cell: kHere + MapPoint(1, 0) is (9, 8), while an action
// returns (1, 0) for it.
const MapPoint kHere(8, 8);

class TurnActionTest : public ::testing::Test {
protected:
    void SetUp() override { stage.open(); }
    void TearDown() override { stage.close(); }

    // Returns the actor under its own type, so the call can be nested in stage.place without a
    // cast. Ten of ten health points make it a living actor.
    template <typename T>
    T* actorOfTeam(T* actor, _team team, const char* name) {
        actor->setName(name);
        actor->setMaxHealth(10.0f);
        actor->setHealth(10.0f);
        actor->setOriginalTeam(team);
        return actor;
    }
    // The model is changed after the action is created, so the values set here count when offsets
    // are asked for. The mask may be null; such an action offers nothing.
    ScriptedAction* actionFor(Actor* actor, int targetingType, TileMask* mask, bool lineOfSight = true) {
        ScriptedAction* action = ScriptedAction::create(actor, TurnActionPhaseAction, 0);
        action->getModel()->targetingType = targetingType;
        action->getModel()->targetingRequiresLineOfSight = lineOfSight;
        action->setPrimaryMask(mask);
        return action;
    }
    // The last argument selects the mask, 1 for the primary and 2 for the secondary. Searching for
    // one offset leaves the rest of a wide mask out of the check.
    static bool offers(TurnAction* action, MapPoint offset, int which = 1) {
        const std::vector<MapPoint> offsets = action->getTargetingOffsets(which);
        return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
    }

    LevelStage stage;
};

TEST_F(TurnActionTest, WithoutATargetingTypeNothingIsOffered) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), kHere);
    EXPECT_TRUE(actionFor(monster, 0, TileMask::createRangedTileMask())->getTargetingOffsets(1).empty());
    EXPECT_TRUE(actionFor(monster, 3, nullptr)->getTargetingOffsets(1).empty());
}

TEST_F(TurnActionTest, OffsetsStayRelativeAndCellTypesFollowTheTiles) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), kHere);
    stage.wall(kHere + MapPoint(1, 0));
    stage.place(actorOfTeam(Monster::create(), TeamMonsters, "Friend"), kHere + MapPoint(0, 1), false);
    ScriptedAction* anyCell = actionFor(monster, 1, TileMask::createCrossTileMask());
    ScriptedAction* freeCell = actionFor(monster, 2, TileMask::createCrossTileMask());
    // The wall's cell drops out of both lists. The friend's cell (0, 1) stays for type 1, which
    // accepts an occupied cell, and goes for type 2, which wants a free one.
    EXPECT_EQ((std::vector<MapPoint>{{0, 1}, {-1, 0}, {0, -1}}), anyCell->getTargetingOffsets(1));
    EXPECT_EQ((std::vector<MapPoint>{{-1, 0}, {0, -1}}), freeCell->getTargetingOffsets(1));
}

// Who may be targeted: player-can-target applies to players only; teams 4 and up are never enemies;
// allies include the actor itself when the mask holds its own cell.
TEST_F(TurnActionTest, EnemiesAndAlliesAreChosenByTeam) {
    Player* player = stage.place(actorOfTeam(Player::create(), TeamPlayers, "P"), kHere);
    Monster* hidden =
        stage.place(actorOfTeam(Monster::create(), TeamMonsters, "Hidden"), kHere + MapPoint(1, 0));
    Monster* shown =
        stage.place(actorOfTeam(Monster::create(), TeamMonsters, "Shown"), kHere + MapPoint(-1, 0));
    Monster* aside =
        stage.place(actorOfTeam(Monster::create(), TeamMonsters, "Aside"), kHere + MapPoint(0, 1));
    hidden->setPlayerCanTarget(false);
    shown->setPlayerCanTarget(true);
    aside->setPlayerCanTarget(true);
    // Its original team is still that of the monsters, so this shows that the current team
    // decides.
    aside->setTeam(static_cast<float>(TeamUntargetable));

    ScriptedAction* playerAttack = actionFor(player, 3, TileMask::createCrossTileMask());
    EXPECT_EQ((std::vector<MapPoint>{{-1, 0}}), playerAttack->getTargetingOffsets(1));

    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), MapPoint(3, 3));
    // The flag that hides a monster from players does not shield a player from a monster.
    stage.place(actorOfTeam(Player::create(), TeamPlayers, "Far"), MapPoint(4, 3))->setPlayerCanTarget(false);
    EXPECT_TRUE(offers(actionFor(monster, 3, TileMask::createCrossTileMask()), MapPoint(1, 0)));

    ScriptedAction* heal = actionFor(shown, 4, TileMask::createPlusTileMask());
    EXPECT_EQ((std::vector<MapPoint>{{0, 0}}), heal->getTargetingOffsets(1))
        << "the player beside it is no ally";
}

TEST_F(TurnActionTest, LineOfSightStopsAtWallsButNotAtActors) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), kHere);
    stage.place(actorOfTeam(Player::create(), TeamPlayers, "BehindWall"), kHere + MapPoint(0, 3));
    stage.wall(kHere + MapPoint(0, 2));
    stage.place(actorOfTeam(Player::create(), TeamPlayers, "BehindActor"), kHere + MapPoint(3, 0));
    stage.place(actorOfTeam(Player::create(), TeamPlayers, "InTheWay"), kHere + MapPoint(2, 0));
    ScriptedAction* shot = actionFor(monster, 3, TileMask::createRangedTileMask());
    EXPECT_FALSE(offers(shot, MapPoint(0, 3)));
    EXPECT_TRUE(offers(shot, MapPoint(3, 0)));
    // The same target behind the wall is offered once sight is not required, so the wall alone had
    // kept it out.
    EXPECT_TRUE(offers(actionFor(monster, 3, TileMask::createRangedTileMask(), false), MapPoint(0, 3)));
}

TEST_F(TurnActionTest, TheSecondaryMaskIsJudgedByThePrimaryTypeAndKeepsTheSecondTarget) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), kHere);
    stage.place(actorOfTeam(Player::create(), TeamPlayers, "P"), kHere + MapPoint(0, 1));
    ScriptedAction* action = actionFor(monster, 3, TileMask::createCrossTileMask());
    action->setSecondaryMask(TileMask::createPlusTileMask());
    action->setTarget2Location(MapPoint(1, 1));
    // actionFor sets the primary targeting type and no secondary one, yet the enemy is found: type
    // 3 judges this mask too.
    EXPECT_EQ((std::vector<MapPoint>{{0, 1}}), action->getTargetingOffsets(2));
    EXPECT_EQ(MapPoint(1, 1), action->getTarget2Location());
    // Called for its side effect: asking for the primary offsets resets the second target to (-1,
    // -1).
    action->getTargetingOffsets(1);
    EXPECT_EQ(MapPoint(-1, -1), action->getTarget2Location());
}

// Near the grid's edge a mask reaches cells outside it; they hold nobody and cannot be entered.
TEST_F(TurnActionTest, MasksReachingPastTheGridOfferNothingThere) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), MapPoint(0, 0));
    const std::vector<MapPoint> offsets =
        actionFor(monster, 1, TileMask::createRangedTileMask())->getTargetingOffsets(1);
    for (const MapPoint& offset : offsets) {
        const MapPoint cell = monster->getMapPoint() + offset;
        EXPECT_TRUE(stage.map()->isOnGrid(cell)) << cell.x << "," << cell.y;
    }
    // An empty list would pass the loop without a single check.
    EXPECT_FALSE(offsets.empty());
}

TEST_F(TurnActionTest, ACastCallsBackHalfwayThroughTheCastAnimation) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), kHere);
    monster->setDirection(DirectionRight);
    ScriptedAction* action = ScriptedAction::create(monster, TurnActionPhaseAction, 0);
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
    TurnAction::cast(monster, action, &ScriptedAction::finish, 0.5f);
    EXPECT_EQ("cast-right", monster->getCurrentAnimationName());
    // The callback has to fall between 0.35 s and 0.45 s after the cast begins.
    advance(0.35, 0.05f);
    EXPECT_EQ(0, tap->count(MessageTypeActorActionEnded));
    advance(0.1, 0.05f);
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
}

TEST_F(TurnActionTest, TheEndReportCarriesTheActorAndTheAction) {
    Monster* monster = stage.place(actorOfTeam(Monster::create(), TeamMonsters, "M"), kHere);
    ScriptedAction* action = ScriptedAction::create(monster, TurnActionPhaseAction, 0);
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
    action->announceActorTurnEnded();
    ASSERT_EQ(1u, tap->entries.size());
    EXPECT_EQ(monster, tap->entries[0].message->objectForArg(MessageArgActor));
    EXPECT_EQ(action, tap->entries[0].message->objectForArg(MessageArgTurnAction));
    monster->setMaxEnergy(5.0f);
    monster->setEnergy(3.0f);
    action->getModel()->energyCost = 4;
    EXPECT_FALSE(action->canExecuteTurnAction());
    // Energy 3 is too little for cost 4, but an equal cost can still be paid.
    action->getModel()->energyCost = 3;
    EXPECT_TRUE(action->canExecuteTurnAction());
}

}  // namespace

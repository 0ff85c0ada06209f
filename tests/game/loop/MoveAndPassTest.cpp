/*
 * Tests stepping and passing, from a monster's choice of direction to whole turns run by the turn
 * controller. utilityOfExecution() both rates a monster's step and picks its direction, so it is
 * called before the direction is read; a player's direction is set by hand first. Actions are then
 * started through startInDelivery() or by a posted turn decision, advance() lets time pass, and a
 * Recorder made beforehand shows which messages came and when. Loops close and reopen the stage so
 * that each round has a fresh level.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/loop/TurnController.h"
#include "svn/world/Monster.h"
#include "svn/world/Player.h"

using namespace turn_test;

namespace {

const MapPoint kHere(8, 8);

Monster* monsterNamed(const char* name) {
    Monster* monster = Monster::create();
    monster->setName(name);
    monster->setMaxHealth(10.0f);
    monster->setHealth(10.0f);
    monster->setOriginalTeam(TeamMonsters);
    return monster;
}

Player* playerOfClass(PlayerClass playerClass) {
    Player* player = Player::create();
    player->setPlayerClass(playerClass);
    player->setMaxHealth(30.0f);
    player->setHealth(30.0f);
    player->setOriginalTeam(TeamPlayers);
    return player;
}

class MoveAndPassTest : public ::testing::Test {
protected:
    void SetUp() override { stage.open(); }
    void TearDown() override { stage.close(); }

    MoveTurnAction* moveOf(Actor* actor) { return stage.controllerOf(actor)->getMoveAction(); }
    // Starts the action inside DeliveryRunner and picks the entry point from the settings, so a
    // test switches between the animated and the unanimated start by the toggle alone.
    void startInDelivery(TurnAction* action) {
        DeliveryRunner::run([action]() {
            if (getGameSettings()->noAnimationToggled) {
                action->beginExecutionNoAnimation();
            } else {
                action->beginExecution();
            }
        });
    }

    LevelStage stage;
};

// A monster's choice of step toward its goal. Cells are relative to the monster; "(0, 0) absolute"
// makes the goal the map's corner, which is off the map, so the monster wanders.
struct StepCase {
    const char* name;
    MapPoint goal;
    bool goalIsCorner;
    bool targetOnGoal;
    std::vector<MapPoint> walls;
    // The directions that count as right; there is more than one where the pick is random.
    std::set<_VTLDirection> steps;
    float utility;
};

TEST_F(MoveAndPassTest, MonstersStepTowardTheirGoal) {
    const std::set<_VTLDirection> anyWay = {DirectionUp, DirectionRight, DirectionDown, DirectionLeft};
    // A goal at (1, 3) is farther off vertically, so up is tried first and then right; with both
    // blocked the monster stays put at utility 0 rather than step away. With the goal straight up
    // at (0, 3) and the way blocked, it sidesteps left or right, for 0.5 instead of 0.9.
    const std::vector<StepCase> cases = {
        {"standing on its goal", {0, 0}, false, false, {}, anyWay, 0.5f},
        {"next to its target", {1, 0}, false, true, {}, {DirectionNone}, 0.0f},
        {"wandering", {0, 0}, true, false, {}, anyWay, 0.9f},
        {"wandering past walls", {0, 0}, true, false, {{0, 1}, {1, 0}, {0, -1}}, {DirectionLeft}, 0.9f},
        {"three up, one right", {1, 3}, false, false, {}, {DirectionUp}, 0.9f},
        {"three up, one right, up blocked", {1, 3}, false, false, {{0, 1}}, {DirectionRight}, 0.9f},
        {"three up, one right, both blocked", {1, 3}, false, false, {{0, 1}, {1, 0}}, {DirectionNone}, 0.0f},
        {"aligned, the way ahead blocked",
         {0, 3},
         false,
         false,
         {{0, 1}},
         {DirectionRight, DirectionLeft},
         0.5f},
        {"shut in", {0, 3}, false, false, {{0, 1}, {1, 0}, {0, -1}, {-1, 0}}, {DirectionNone}, 0.0f},
    };
    for (const StepCase& step : cases) {
        SCOPED_TRACE(step.name);
        stage.close();
        stage.open();
        // Eight seeds vary the random part of the choice. Each pick has to lie in the allowed set,
        // but not every allowed direction has to turn up.
        for (long seed = 1; seed <= 8; ++seed) {
            Monster* monster = monsterNamed("Walker");
            stage.place(monster, kHere);
            for (const MapPoint& wall : step.walls) {
                stage.wall(kHere + wall);
            }
            monster->setPointOfInterest(step.goalIsCorner ? MapPoint(0, 0) : kHere + step.goal);
            if (step.targetOnGoal) {
                Monster* target = monsterNamed("Target");
                stage.place(target, kHere + step.goal, false);
                // monsterNamed() puts the target on the monsters' own team; switched here, it is
                // an enemy to the walker.
                target->setOriginalTeam(TeamPlayers);
                monster->setTarget(target);
            }
            // Seeded only now, so that draws made while the level is furnished cannot shift the
            // sequence the choice sees.
            srand48(seed);
            MoveTurnAction* move = moveOf(monster);
            EXPECT_FLOAT_EQ(step.utility, move->utilityOfExecution());
            EXPECT_EQ(1u, step.steps.count(move->getDirectionOfMovement())) << move->getDirectionOfMovement();
            stage.close();
            stage.open();
        }
    }
}

// A diagonal goal draws 1 to 100 to pick the axis before the random start of the search.
TEST_F(MoveAndPassTest, ADiagonalGoalRollsForItsAxisFirst) {
    // The goal (2, 2) is as far right as up, so distance cannot decide. A draw of 1 to 49 means
    // the horizontal axis and a step right, 50 to 100 the vertical one and a step up;
    // seedForDraws() fixes the first draw inside the wanted band.
    for (const bool horizontal : {true, false}) {
        Monster* monster = monsterNamed("Walker");
        stage.place(monster, kHere);
        monster->setPointOfInterest(kHere + MapPoint(2, 2));
        seedForDraws({horizontal ? Draw{1, 100, 1, 49} : Draw{1, 100, 50, 100}});
        MoveTurnAction* move = moveOf(monster);
        EXPECT_FLOAT_EQ(0.9f, move->utilityOfExecution());
        EXPECT_EQ(horizontal ? DirectionRight : DirectionUp, move->getDirectionOfMovement());
        stage.close();
        stage.open();
    }
}

// Next to the edge of the grid the neighbours outside it are walls, never cells with an occupant.
TEST_F(MoveAndPassTest, AtTheEdgeOfTheGridOnlyCellsInsideItAreSteppedTo) {
    // On (0, 0) down and left lead out of the grid, which leaves up and right. Several seeds are
    // tried because the search begins at a random direction.
    for (long seed = 1; seed <= 12; ++seed) {
        Monster* monster = monsterNamed("Walker");
        stage.place(monster, MapPoint(0, 0));
        monster->setPointOfInterest(MapPoint(0, 0));
        srand48(seed);
        MoveTurnAction* move = moveOf(monster);
        move->utilityOfExecution();
        const _VTLDirection step = move->getDirectionOfMovement();
        EXPECT_TRUE(step == DirectionUp || step == DirectionRight) << step;
        stage.close();
        stage.open();
    }
}

TEST_F(MoveAndPassTest, AnImmobilizedPlayerIsToldWhyItCannotMove) {
    for (const bool tutorial : {false, true}) {
        Player* player = stage.place(playerOfClass(PlayerClassWizard), kHere);
        getGameSettings()->inTutorial = tutorial;
        player->setImmobilized(1.0f);
        Recorder* log = Recorder::create({MessageTypeLogRequested});
        MoveTurnAction* move = moveOf(player);
        move->setHighPriorityDirectionOfMovement(DirectionUp);
        // Asking for the utility is enough to get the refusal: it comes back as 0 and the reason
        // is logged without the move being started. In the tutorial the text points to the
        // objective instead of the immobilization.
        EXPECT_FLOAT_EQ(0.0f, move->utilityOfExecution());
        ASSERT_FALSE(log->texts().empty());
        EXPECT_EQ(tutorial ? "Press R2 to review your objective." : "Can't move. Immobilized",
                  log->texts().back());
        stage.close();
        stage.open();
    }
}

TEST_F(MoveAndPassTest, APlayersStepIsWorthTwoAndTakesItsCellAtOnce) {
    Player* player = stage.place(playerOfClass(PlayerClassWizard), kHere);
    MoveTurnAction* move = moveOf(player);
    move->setHighPriorityDirectionOfMovement(DirectionUp);
    EXPECT_FLOAT_EQ(2.0f, move->utilityOfExecution());
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
    startInDelivery(move);
    // Checked before any time passes: actor and map have both changed over, so a later mover
    // already finds the new cell taken and the old one free.
    EXPECT_EQ(kHere + MapPoint(0, 1), player->getMapPoint());
    EXPECT_EQ(player, stage.map()->actorAtPoint(kHere + MapPoint(0, 1)));
    EXPECT_EQ(nullptr, stage.map()->actorAtPoint(kHere));
    advance(0.5);
    EXPECT_NEAR(0.4, tap->timeOf(MessageTypeActorActionEnded), 0.11);
    EXPECT_EQ(VTLMap::centerOfPoint(player->getMapPoint()), player->getPosition());
    // The finished move clears its own direction and utility, so the next turn needs a new choice.
    EXPECT_EQ(DirectionNone, move->getDirectionOfMovement());
    EXPECT_FLOAT_EQ(0.0f, move->getUtility());
}

TEST_F(MoveAndPassTest, AStunnedActorsMoveEndsAtOnceWhereItStands) {
    Monster* monster = stage.place(monsterNamed("Walker"), kHere);
    MoveTurnAction* move = moveOf(monster);
    // The direction is set while the step is still possible, and the stun comes afterwards, so the
    // start of the move has to notice it. The end arrives without advance(), which means nobody
    // waits for an animation.
    move->setDirectionOfMovement(DirectionUp);
    monster->setStunned(1.0f);
    Recorder* tap = Recorder::create({MessageTypeActorActionEnded});
    startInDelivery(move);
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
    EXPECT_EQ(kHere, monster->getMapPoint());
}

TEST_F(MoveAndPassTest, AFreeMoveHoldsTheTurnsAndAnnouncesTheMove) {
    for (const bool free : {true, false}) {
        Player* player = stage.place(playerOfClass(PlayerClassWizard), kHere);
        MoveTurnAction* move = moveOf(player);
        move->getModel()->takesTurnForPlayer = !free;
        move->setHighPriorityDirectionOfMovement(DirectionRight);
        Recorder* tap = Recorder::create({MessageTypeHoldTurns, MessageTypeActorActionEnded,
                                          MessageTypeReleaseTurns, MessageTypeActorMoved});
        startInDelivery(move);
        advance(0.5);
        // types() gives the message types as numbers in order of arrival: four messages for a free
        // move, just one for an ordinary step.
        const std::vector<int> expected = free ? std::vector<int>{53, 20, 54, 19} : std::vector<int>{20};
        EXPECT_EQ(expected, tap->types());
        // Being free lasts for one step: the flag is true again afterwards, even in the round that
        // set it to false.
        EXPECT_TRUE(move->getModel()->takesTurnForPlayer);
        stage.close();
        stage.open();
    }
}

TEST_F(MoveAndPassTest, AMonsterPicksUpAmmunitionAheadEvenWhenItsStepIsDropped) {
    Monster* monster = stage.place(monsterNamed("Archer"), kHere);
    monster->setAmmoName("Arrow");
    SuperItem* arrows = itemWithName("Arrow", false);
    ASSERT_NE(nullptr, arrows);
    const MapPoint ahead = kHere + MapPoint(0, 1);
    stage.map()->addItem(arrows, ahead);
    stage.place(monsterNamed("Blocker"), ahead, false);

    MoveTurnAction* move = moveOf(monster);
    // Setting the direction is enough to collect the item; the move is not started at all. The
    // blocker reduces the step to DirectionNone, yet the arrows, whose name matches the monster's
    // ammunition, have left the tile for the inventory.
    move->setDirectionOfMovement(DirectionUp);
    EXPECT_EQ(DirectionNone, move->getDirectionOfMovement()) << "the step cannot be made";
    EXPECT_EQ(nullptr, stage.map()->getTileAtPoint(ahead)->getItem());
    ASSERT_EQ(1u, monster->getInventory()->count());
    EXPECT_EQ(arrows, monster->getInventory()->objectAtIndex(0));
}

TEST_F(MoveAndPassTest, AnAnnouncedPassLogsTheClassAndEndsAHundredthOfASecondLater) {
    Player* player = stage.place(playerOfClass(PlayerClassCrusader), kHere);
    PassAction* pass = stage.controllerOf(player)->getPassAction();
    pass->setAnnouncePass(true);
    EXPECT_FLOAT_EQ(0.1f, pass->utilityOfExecution());
    Recorder* tap = Recorder::create({MessageTypeLogRequested, MessageTypeActorActionEnded});
    startInDelivery(pass);
    EXPECT_EQ(std::vector<std::string>{"Crusader passed turn."}, tap->texts());
    EXPECT_EQ(0, tap->count(MessageTypeActorActionEnded));
    advance(0.01, 0.01f);
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
}

// The turn engine with a real move: the step runs in the movement phase and ends 0.4 s later, or 0.2 s
// without animation.
TEST_F(MoveAndPassTest, APlayersMoveRunsInTheMovementPhase) {
    for (const bool animated : {true, false}) {
        Player* player = stage.place(playerOfClass(PlayerClassWizard), kHere);
        getGameSettings()->noAnimationToggled = !animated;
        // Takes the part of the monster side with nothing scripted, so that the phase requests are
        // replied to and the turn can run to its end.
        PhaseAnswerer::create();
        TurnController* turns = TurnController::create(1);
        turns->registerForMessages();
        Recorder* tap = Recorder::create({MessageTypePlayerTurnDecided, MessageTypeAgentTurnsDecided,
                                          MessageTypePreMovePhaseRequested, MessageTypeActionPhaseRequested,
                                          MessageTypeMovementPhaseRequested, MessageTypePassPhaseRequested,
                                          MessageTypeActorActionEnded, MessageTypeTurnEnded});
        const int turnCount = getGameSettings()->currentRun.turnCount;
        MoveTurnAction* move = moveOf(player);
        move->setHighPriorityDirectionOfMovement(DirectionUp);
        post(MessageTypePlayerTurnDecided, player, move);
        advance(1.0);
        // 33 follows each of 28, 29, 30 and 31, as the reply to that phase's request. 20, the end
        // of the step, falls between the reply to 30 and the request 31, so the last phase is not
        // asked for until the move is over.
        EXPECT_EQ((std::vector<int>{18, 28, 33, 29, 33, 30, 33, 20, 31, 33, 32}), tap->types());
        EXPECT_NEAR(animated ? 0.4 : 0.2, tap->timeOf(MessageTypeActorActionEnded), 0.11);
        EXPECT_EQ(turnCount + 1, getGameSettings()->currentRun.turnCount);
        stage.close();
        stage.open();
    }
}

TEST_F(MoveAndPassTest, OfTwoMovesIntoOneCellTheSecondIsDropped) {
    Player* player = stage.place(playerOfClass(PlayerClassWizard), kHere);
    Monster* first = stage.place(monsterNamed("First"), MapPoint(5, 6));
    Monster* second = stage.place(monsterNamed("Second"), MapPoint(7, 6));
    PhaseAnswerer* monsters = PhaseAnswerer::create();
    TurnController::create(1)->registerForMessages();
    MoveTurnAction* firstMove = moveOf(first);
    MoveTurnAction* secondMove = moveOf(second);
    // Both choose their step toward the free cell between them, as the monster side does.
    first->setPointOfInterest(MapPoint(6, 6));
    second->setPointOfInterest(MapPoint(6, 6));
    // Both are asked while (6, 6) is still empty, so both hold a valid step into it before either
    // starts.
    ASSERT_GT(firstMove->utilityOfExecution(), 0.0f);
    ASSERT_GT(secondMove->utilityOfExecution(), 0.0f);
    // The order decides: the first move takes the cell as it starts, so the second finds it
    // occupied and its monster stays on (7, 6).
    monsters->scripted[MessageTypeMovementPhaseRequested] = {firstMove, secondMove};
    post(MessageTypePlayerTurnDecided, player, stage.controllerOf(player)->getPassAction());
    advance(1.0);
    EXPECT_EQ(MapPoint(6, 6), first->getMapPoint());
    EXPECT_EQ(MapPoint(7, 6), second->getMapPoint());
    EXPECT_TRUE(action_contract::occupancyFaults(stage.map()).empty());
}

// The contract of moves and passes: a free target, an occupied one, a wall, and a pass. A move that
// cannot be made still ends once when it is started.
TEST_F(MoveAndPassTest, MovesAndPassesKeepTheContract) {
    // expectContract() hands a LevelStage to its callback, so the fixture's own stage is closed
    // meanwhile and reopened at the end for TearDown() to close.
    stage.close();
    struct ContractCase {
        const char* name;
        std::function<void(LevelStage&)> furnish;
        bool pass;
    };
    const std::vector<ContractCase> cases = {
        {"free cell", [](LevelStage&) {}, false},
        {"occupied cell",
         [](LevelStage& level) { level.place(monsterNamed("Blocker"), kHere + MapPoint(1, 0)); }, false},
        {"wall", [](LevelStage& level) { level.wall(kHere + MapPoint(1, 0)); }, false},
        {"pass", [](LevelStage&) {}, true},
    };
    for (const ContractCase& contract : cases) {
        SCOPED_TRACE(contract.name);
        action_contract::expectContract([&](LevelStage& level) {
            Player* player = level.place(playerOfClass(PlayerClassWizard), kHere);
            // The obstacle goes in before the direction is set, so the move already meets it when
            // the step is chosen.
            contract.furnish(level);
            ActorController* controller = level.controllerOf(player);
            action_contract::Stage staged;
            if (contract.pass) {
                staged.action = controller->getPassAction();
            } else {
                controller->getMoveAction()->setHighPriorityDirectionOfMovement(DirectionRight);
                staged.action = controller->getMoveAction();
            }
            return staged;
        });
    }
    stage.open();
}

}  // namespace

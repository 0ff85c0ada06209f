/*
 * Posts requests to a PlayerController and checks what it announces: the chosen action, log texts,
 * and targeting overlays pushed or popped. The fixture puts a Crusader at (5, 5), registers the
 * controller and records its messages in one list that grows through the whole test, so the
 * expected counts are running totals. An announced decision blocks further ones until
 * MessageTypeTurnEnded is posted, which is why tests that need a second decision post it in
 * between. Timed behaviour happens only when the test advances the clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "support/ControllerRecords.h"
#include "svn/interface/Radial.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ConsoleController.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/TargetingLayer.h"
#include "svn/loop/TurnController.h"
#include "svn/world/TileMask.h"

namespace {

using flow_test::FlowLevelTest;
using turn_test::ScriptedAction;

// Builds the player and controller that the tests share, with helpers to send requests and read
// back the answers. The move, pass and attack actions belong to the controller and are used again
// from turn to turn, so tests compare pointers and read direction or target from the same object.
class PlayerControllerTest : public FlowLevelTest {
protected:
    void SetUp() override {
        FlowLevelTest::SetUp();
        // Controller records are reached through getController() and outlive a test, so they are
        // reset before and after; a stick left held would otherwise make a later test's player
        // step at a turn's end.
        resetControllerRecords();
        player = playerAt(PlayerClassCrusader, MapPoint(5, 5));
        // The attack model has to be in the player's list before the controller is created, as the
        // tests expect getAttack() to be set from the start.
        player->getTurnActionModels()->addObject(makeAttackTurnActionModel("0"));
        controller = PlayerController::create(player);
        controller->setControllerNumber(1);
        controller->registerForMessages();
        // The recorder is attached after the controller is registered and before any request goes
        // out, so it holds just what the test itself causes.
        decisions = tap({MessageTypePlayerTurnDecided, MessageTypeLogRequested, MessageTypePushResponder,
                         MessageTypePopResponder});
    }
    void TearDown() override {
        resetControllerRecords();
        FlowLevelTest::TearDown();
    }

    // Without a direction the request carries none, which suits requests such as pass, pickup or
    // stairs.
    void ask(_messageType type, std::optional<_VTLDirection> direction = {}) {
        post(request(type, player, direction));
    }
    // The actions announced so far.
    std::vector<TurnAction*> decided() const {
        std::vector<TurnAction*> actions;
        for (const auto& entry : decisions->entries) {
            // The type has to be checked before the cast, because the recorder also keeps log and
            // responder messages, which carry no action to cast.
            if (entry.message->getType() == MessageTypePlayerTurnDecided) {
                actions.push_back(
                    static_cast<TurnAction*>(entry.message->objectForArg(MessageArgTurnAction)));
            }
        }
        return actions;
    }
    Actor* enemyAt(MapPoint cell) { return monsterAt(cell); }
    // Adds a scripted action that the controller can choose. With both targeting values at 0 it
    // starts without an overlay, 1 for the first asks for a target, and 1 for both asks for two.
    // Level 1 matters because a skill at level 0 is refused, and line of sight is switched off so
    // that walls play no part.
    ScriptedAction* skill(int targeting = 0, int secondary = 0) {
        ScriptedAction* action = ScriptedAction::create(player, TurnActionPhaseAction, 0);
        action->getModel()->targetingType = targeting;
        action->getModel()->secondaryTargetingType = secondary;
        action->getModel()->level = 1;
        action->getModel()->targetingRequiresLineOfSight = false;
        action->setPrimaryMask(TileMask::createCrossTileMask());
        action->setSecondaryMask(TileMask::createThreeByThreeTileMask());
        controller->getTurnActions()->addObject(action);
        return action;
    }
    void askForSkill(TurnAction* action) {
        VTLMessage* message = request(MessageTypeSkillRequested, player);
        // The message carries the model and not the action, so the controller has to find the
        // action itself. That works only for actions in its list, where skill() puts them.
        message->setObjectForArg(action->getModel(), MessageArgSkill);
        post(message);
    }
    TargetingLayer* lastOverlay() const {
        TargetingLayer* overlay = nullptr;
        for (const auto& entry : decisions->entries) {
            if (entry.message->getType() == MessageTypePushResponder) {
                // A later push replaces an earlier one, even with null if its node is no
                // TargetingLayer. The pointer isn't retained here, so a test that goes on using an
                // overlay after it closes holds it in a RefPtr.
                overlay = dynamic_cast<TargetingLayer*>(entry.message->objectForArg(MessageArgNode));
            }
        }
        return overlay;
    }

    Player* player = nullptr;
    // The RefPtr keeps the controller alive in tests that drain the autorelease pool midway.
    engine::RefPtr<PlayerController> controller;
    turn_test::Recorder* decisions = nullptr;
};

TEST_F(PlayerControllerTest, WalkingIntoADoorOpensItAndUsesTheTurnButOnABossLevelDoesNothing) {
    const MapPoint door(6, 5);
    // The door's cell is a wall as well as a closed door, so the player can't simply step in.
    stage.wall(door);
    map()->addClosedDoor(door);
    map()->setDoorPicture(door, engine::Sprite::create("door.png"));
    // Level 4 is the boss level of this test: the same request that opens the door on level 2
    // leaves it closed and costs no turn.
    map()->setLevelNum(4);
    ask(MessageTypeMoveRequested, DirectionRight);
    EXPECT_TRUE(decided().empty());
    EXPECT_TRUE(map()->isClosedDoorAtLocation(door));

    map()->setLevelNum(2);
    ask(MessageTypeMoveRequested, DirectionRight);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getPassAction()});
    EXPECT_FALSE(map()->isClosedDoorAtLocation(door));
    EXPECT_EQ(player->getMapPoint(), MapPoint(5, 5));
    // Opening the door spends the turn through the pass action, but with its announcement off, so
    // no pass line is due.
    EXPECT_FALSE(controller->getPassAction()->getAnnouncePass());
}

TEST_F(PlayerControllerTest, WalkingIntoAChestOpensItAndUsesTheTurn) {
    // Up adds one to y, so the chest at (5, 6) is directly above the player at (5, 5).
    const MapPoint chest(5, 6);
    map()->addTreasure(chest);
    map()->setChestPicture(chest, engine::Sprite::create("chest.png"));
    ask(MessageTypeMoveRequested, DirectionUp);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getPassAction()});
    EXPECT_FALSE(map()->isTreasureAtLocation(chest));
}

TEST_F(PlayerControllerTest, AStepIsAnnouncedAndAfterADecisionOnlyTurnsTheMove) {
    ask(MessageTypeMoveRequested, DirectionUp);
    ASSERT_EQ(decided(), std::vector<TurnAction*>{controller->getMoveAction()});
    EXPECT_TRUE(controller->hasDecided());
    ask(MessageTypeMoveRequested, DirectionRight);
    EXPECT_EQ(decided().size(), 1u) << "refused";
    // The refused request still turned the shared move action to the right, although the announced
    // step was up. Code that reads the direction after a decision sees the latest request.
    EXPECT_EQ(controller->getMoveAction()->getDirectionOfMovement(), DirectionRight);
    stage.wall(MapPoint(5, 4));
    // Without the turn's end the last request would be refused as already decided, and the wall at
    // (5, 4) would not be tested.
    post(VTLMessage::create(MessageTypeTurnEnded));
    ask(MessageTypeMoveRequested, DirectionDown);
    EXPECT_EQ(decided().size(), 1u) << "a wall";
}

TEST_F(PlayerControllerTest, FacingAnotherWayCostsTheTurnAndTheSameWayNothing) {
    // The player starts out facing left, so this request changes nothing and neither logs nor
    // costs a turn.
    ask(MessageTypeFaceDirectionRequested, DirectionLeft);
    EXPECT_TRUE(decided().empty());
    EXPECT_TRUE(decisions->texts().empty());
    ask(MessageTypeFaceDirectionRequested, DirectionUp);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getPassAction()});
    EXPECT_EQ(decisions->texts(), std::vector<std::string>{"Crusader faced Up."});
    EXPECT_EQ(player->getDirection(), DirectionUp);
    ask(MessageTypeFaceDirectionRequested, DirectionDown);
    EXPECT_EQ(player->getDirection(), DirectionUp) << "refused once decided";
}

TEST_F(PlayerControllerTest, TheDPadTurnsTheCrusaderThroughTheInputLayerWithoutAPassLine) {
    engine::RefPtr<GameInputLayer> layer = GameInputLayer::create();
    layer->mapPlayerToController(player, 1);
    layer->registerForMessages();
    // A real turn controller is needed here, so that the decision leads on to MessageTypeTurnEnded
    // without the test posting it.
    TurnController::create(1)->registerForMessages();
    turn_test::PhaseAnswerer::create();
    turn_test::Recorder* seen = tap({MessageTypeFaceDirectionRequested, MessageTypePlayerTurnDecided,
                                     MessageTypeLogRequested, MessageTypeTurnEnded});
    const char left = 'z';
    layer->insertText(&left, 1);
    EXPECT_EQ(seen->types(), std::vector<int>{MessageTypeFaceDirectionRequested}) << "already facing left";
    seen->clear();
    const char up = 'e';
    layer->insertText(&up, 1);
    turn_test::advance(0.5);
    // The order counts as well: request, decision, log text, then the turn's end. The single text
    // shows that the pass used for turning adds no line of its own.
    EXPECT_EQ(seen->types(),
              (std::vector<int>{MessageTypeFaceDirectionRequested, MessageTypePlayerTurnDecided,
                                MessageTypeLogRequested, MessageTypeTurnEnded}));
    EXPECT_EQ(seen->texts(), std::vector<std::string>{"Crusader faced Up."});
}

TEST_F(PlayerControllerTest, AMeleeAttackIsAnnouncedOnlyAgainstAnEnemyBeside) {
    ASSERT_NE(controller->getAttack(), nullptr);
    // The three directions are an empty cell, an ally and an enemy. A monster moved to the
    // players' team is passed over, so being next to the player isn't enough.
    ask(MessageTypeAttackRequested, DirectionRight);
    Actor* ally = monsterAt(MapPoint(5, 6));
    ally->setOriginalTeam(TeamPlayers);
    ask(MessageTypeAttackRequested, DirectionUp);
    EXPECT_TRUE(decided().empty());
    enemyAt(MapPoint(4, 5));
    ask(MessageTypeAttackRequested, DirectionLeft);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getAttack()});
    EXPECT_EQ(controller->getAttack()->getTargetLocation(), MapPoint(4, 5));
}

TEST_F(PlayerControllerTest, AFreeActionStartsAtOnceAndItsEndLetsThePlayerDecideAgain) {
    ScriptedAction* free = skill();
    free->getModel()->takesTurnForPlayer = false;
    // Holding back the end report keeps the action running until finish() is called, which gives
    // the test time to try a move in between.
    free->reportsEnd = false;
    askForSkill(free);
    EXPECT_TRUE(decided().empty());
    EXPECT_EQ(free->starts, 1);
    EXPECT_TRUE(controller->isFreeActionRunning());
    ask(MessageTypeMoveRequested, DirectionUp);
    // No decision was announced, yet the controller counts as decided while the free action runs.
    // Only its end clears that, and no turn's end is needed.
    EXPECT_TRUE(decided().empty()) << "decided until the free action ends";
    free->finish();
    EXPECT_FALSE(controller->hasDecided());
    ask(MessageTypeMoveRequested, DirectionUp);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getMoveAction()});
}

TEST_F(PlayerControllerTest, DuringACutsceneOnlyThePassIsAcceptedAndThePlayerPassesByItself) {
    post(VTLMessage::create(MessageTypeCutsceneBegan));
    ask(MessageTypeMoveRequested, DirectionUp);
    EXPECT_TRUE(decided().empty());
    // The pass asked for during the cutscene is announced as usual. The one the controller makes
    // by itself after the turn's end comes within 0.2 seconds and is silent, so the second
    // decision leaves getAnnouncePass() false.
    ask(MessageTypePassRequested);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getPassAction()});
    EXPECT_TRUE(controller->getPassAction()->getAnnouncePass());
    post(VTLMessage::create(MessageTypeTurnEnded));
    turn_test::advance(0.2);
    EXPECT_EQ(decided().size(), 2u);
    EXPECT_FALSE(controller->getPassAction()->getAnnouncePass());
}

TEST_F(PlayerControllerTest, APassWithATextLogsItInsteadOfThePassLine) {
    VTLMessage* message = request(MessageTypePassRequested, player);
    // The text in the request takes the place of the standard line, so announcing is switched off
    // to avoid logging both.
    message->setObjectForArg(engine::String::create("You wait."), MessageArgText);
    post(message);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getPassAction()});
    EXPECT_EQ(decisions->texts(), std::vector<std::string>{"You wait."});
    EXPECT_FALSE(controller->getPassAction()->getAnnouncePass());
}

TEST_F(PlayerControllerTest, AConfusedPlayerThatMayOnlyActOnItselfEndsUpPassing) {
    // The enemy makes the attack valid, so the pass must come from the confusion and not from a
    // missing target.
    enemyAt(MapPoint(4, 5));
    // A team other than the player's own 1 makes the controller treat the player as confused; this
    // test uses 0 and the step test uses 2. The turn's end sets it back to 1.
    player->setTeam(0.0f);
    player->setOnlyAffectingSelf(1.0f);
    ask(MessageTypeAttackRequested, DirectionLeft);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getPassAction()});
    EXPECT_EQ(decisions->texts(), std::vector<std::string>{"Confused Crusader passes turn"});
    post(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_EQ(player->getTeam(), 1.0f) << "the turn's end ends the confusion";
}

TEST_F(PlayerControllerTest, AConfusedChoiceNeverTakesASkillTheRadialWouldRefuse) {
    controller->getTurnActions()->removeAllObjects();
    engine::RefPtr<PlayerController> bare = PlayerController::create(player);
    // The old controller has to leave the message router before the new one joins, or both would
    // answer the same requests. skill() adds to whatever controller points at, so the swap also
    // has to come before the skills are made.
    controller->unregisterForMessages();
    controller = bare;
    controller->registerForMessages();
    ScriptedAction* dear = skill();
    dear->getModel()->energyCost = 50;
    ScriptedAction* cheap = skill();
    int cheapChosen = 0;
    // Fixed seeds make the random choice repeatable and let a failure name its seed. Over 40 seeds
    // the skill costing 50 must never come up, and the cheap one at least once, which shows that
    // skills are considered at all.
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        TurnAction* chosen = controller->randomizeDecision(controller->getPassAction());
        EXPECT_NE(chosen, dear) << "seed " << seed;
        cheapChosen += chosen == cheap ? 1 : 0;
    }
    EXPECT_GT(cheapChosen, 0);
    // At level 0 the cheap skill is refused as well, so nothing is left to choose and each seed
    // gives back the pass.
    cheap->getModel()->level = 0;
    for (long seed = 1; seed <= 10; ++seed) {
        srand48(seed);
        EXPECT_EQ(controller->randomizeDecision(controller->getPassAction()), controller->getPassAction());
    }
    // A negative level, as an edited run save can hold, is let through by the wheel and so here too.
    cheap->getModel()->level = -1;
    // This confirms the premise first: if the wheel refused the negative level, the count below
    // would be testing something else.
    ASSERT_TRUE(Radial::canRequestSkill(player, cheap->getModel()));
    cheapChosen = 0;
    for (long seed = 1; seed <= 40; ++seed) {
        srand48(seed);
        cheapChosen += controller->randomizeDecision(controller->getPassAction()) == cheap ? 1 : 0;
    }
    EXPECT_GT(cheapChosen, 0);
}

TEST_F(PlayerControllerTest, AConfusedStepGoesTheFirstFreeWayFromARandomStart) {
    // With up, right and down walled off, left is the only free way, so the result is the same
    // whatever direction the random start picks.
    for (MapPoint wall : {MapPoint(5, 6), MapPoint(6, 5), MapPoint(5, 4)}) {
        stage.wall(wall);
    }
    player->setTeam(2.0f);
    ask(MessageTypeMoveRequested, DirectionLeft);
    EXPECT_EQ(decided(), std::vector<TurnAction*>{controller->getMoveAction()});
    EXPECT_EQ(controller->getMoveAction()->getDirectionOfMovement(), DirectionLeft);
    EXPECT_EQ(decisions->texts(), std::vector<std::string>{"Confused Crusader executes Move"});
}

TEST_F(PlayerControllerTest, AStunnedPlayerSaysSoAtEveryTurnEndAndPassesATenthLater) {
    player->setStunned(1.0f);
    for (int turn = 1; turn <= 2; ++turn) {
        post(VTLMessage::create(MessageTypeTurnEnded));
        // The log line comes with the turn's end but the pass doesn't: in turn 1 there are 0
        // decisions before the clock moves and 1 after, in turn 2 it's 1 and then 2.
        EXPECT_EQ(decided().size(), static_cast<std::size_t>(turn - 1));
        turn_test::advance(0.1, 0.05f);
        EXPECT_EQ(decided().size(), static_cast<std::size_t>(turn));
    }
    EXPECT_EQ(decisions->texts(), (std::vector<std::string>{"Crusader Stunned and must pass a turn!",
                                                            "Crusader Stunned and must pass a turn!"}));
}

TEST_F(PlayerControllerTest, AStickHeldAtTheTurnsEndStepsAgainUnlessTheRecordIsLocked) {
    // Record 1 is the one the fixture gave the controller by number. The stick is pushed right and
    // stays there, so the turn's end alone causes the step.
    getController(1)->updateJoystick(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    post(VTLMessage::create(MessageTypeTurnEnded));
    ASSERT_EQ(decided(), std::vector<TurnAction*>{controller->getMoveAction()});
    EXPECT_EQ(controller->getMoveAction()->getDirectionOfMovement(), DirectionRight);
    post(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_EQ(decided().size(), 1u) << "the stick's read locked the record";
    // Time has to pass before the record can be read again, since the step above locked it. The
    // stick is then centred, so the next step can only come from the d-pad.
    getController(1)->tick(1.0f);
    getController(1)->updateJoystick(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    getController(1)->update(false, false, false, false, true, false, false, false, false, false, false,
                             false, false);
    post(VTLMessage::create(MessageTypeTurnEnded));
    ASSERT_EQ(decided().size(), 2u) << "a held d-pad steps too";
    EXPECT_EQ(controller->getMoveAction()->getDirectionOfMovement(), DirectionDown);
}

TEST_F(PlayerControllerTest, ATargetedAttackWithoutATargetShowsNothing) {
    ask(MessageTypeTargetedAttackRequested);
    EXPECT_EQ(decisions->count(MessageTypePushResponder), 0);
    // With nobody to aim at, neither an overlay nor a pending action may be left behind. The enemy
    // at (5, 6) is what makes the same request open one.
    EXPECT_EQ(controller->getPendingAction(), nullptr);
    enemyAt(MapPoint(5, 6));
    ask(MessageTypeTargetedAttackRequested);
    EXPECT_EQ(decisions->count(MessageTypePushResponder), 1);
    EXPECT_EQ(controller->getPendingAction(), controller->getAttack());
}

TEST_F(PlayerControllerTest, ATwoTargetActionAsksTwiceAndCancellingTheSecondLeavesItUndecided) {
    ScriptedAction* twoTargets = skill(1, 1);
    askForSkill(twoTargets);
    engine::RefPtr<TargetingLayer> first(lastOverlay());
    ASSERT_TRUE(first);
    // (-1, -1) stands for no target yet. Confirming the first overlay fills it in and pushes the
    // second overlay at once.
    EXPECT_EQ(twoTargets->getTargetLocation(), MapPoint(-1, -1));
    first->confirmTarget();
    EXPECT_TRUE(map()->isPointOnMap(twoTargets->getTargetLocation()));
    engine::RefPtr<TargetingLayer> second(lastOverlay());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    second->cancelTargeting();
    // One pop comes from confirming the first overlay and one from cancelling the second.
    EXPECT_EQ(decisions->count(MessageTypePopResponder), 2);
    EXPECT_TRUE(decided().empty());
    EXPECT_EQ(controller->getPendingAction(), twoTargets) << "kept until the next targeting";
    engine::AutoreleasePool::getInstance().drain();

    askForSkill(twoTargets);
    // lastOverlay() is called anew for each confirmation, because the first one pushes another
    // overlay and the old pointer would name the closed one.
    lastOverlay()->confirmTarget();
    const MapPoint firstTarget = twoTargets->getTargetLocation();
    lastOverlay()->confirmTarget();
    EXPECT_EQ(decided(), std::vector<TurnAction*>{twoTargets});
    // The second confirmation must go to getTarget2Location() and leave the first target alone.
    EXPECT_EQ(twoTargets->getTargetLocation(), firstTarget);
    EXPECT_TRUE(map()->isPointOnMap(twoTargets->getTarget2Location()));
    EXPECT_EQ(controller->getPendingAction(), nullptr);
}

TEST_F(PlayerControllerTest, ACancelledOverlayDecidesNothing) {
    ScriptedAction* aimed = skill(1);
    askForSkill(aimed);
    lastOverlay()->cancelTargeting();
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(decided().empty());
    EXPECT_EQ(decisions->count(MessageTypePopResponder), 1);
}

TEST_F(PlayerControllerTest, OnlyTheOwnPlayersSkillPurchaseChangesItsBackstabCounter) {
    Player* other = playerAt(PlayerClassWizard, MapPoint(9, 9));
    // The expected value is always that of the fixture's player, even when the other one buys. So
    // the wizard's purchase leaves 0, then levels 1, 2 and 3 give 1, 3 and 3.
    for (const auto& [whose, level, expected] : {std::tuple{other, 2, 0.0f}, std::tuple{player, 1, 1.0f},
                                                 std::tuple{player, 2, 3.0f}, std::tuple{player, 3, 3.0f}}) {
        VTLMessage* bought = request(MessageTypeSkillPurchased, whose);
        bought->setObjectForArg(engine::String::create("Skelly Vengeance"), MessageArgText);
        bought->setObjectForArg(engine::Integer::create(level), MessageArgSkill);
        post(bought);
        EXPECT_EQ(player->getMaxBackstabCounter(), expected) << level;
    }
}

TEST_F(PlayerControllerTest, TakingTheStairsClimbsFadesAndLeavesTheLevelThenAsksForTheChange) {
    turn_test::Recorder* changes = tap({MessageTypeLevelChangeRequested});
    player->addBuffIcon(engine::Sprite::create("buffs_stun.png"));
    // The position is taken before the request, because the climb moves the player 40 up from
    // here.
    const engine::Vec2 start = player->getPosition();
    ask(MessageTypeUseStairsRequested);
    EXPECT_TRUE(player->getExitedStage());
    EXPECT_EQ(player->getCurrentAnimationName(), "move-up");
    EXPECT_EQ(player->getBuffIcons()->count(), 0u);
    // The cell is freed at once, while the sprite is still climbing, so the player no longer
    // stands in the way. No turn is decided either.
    EXPECT_EQ(map()->actorAtPoint(MapPoint(5, 5)), nullptr);
    EXPECT_TRUE(decided().empty());
    turn_test::advance(0.3, 0.05f);
    EXPECT_EQ(player->getSprite()->getOpacity(), 0);
    // The player has faded out after 0.3 seconds but the level change waits; it is requested once
    // 0.45 seconds have passed in all.
    EXPECT_EQ(changes->count(MessageTypeLevelChangeRequested), 0);
    turn_test::advance(0.15, 0.05f);
    EXPECT_EQ(changes->count(MessageTypeLevelChangeRequested), 1);
    EXPECT_EQ(player->getPosition(), start + engine::Vec2(0, 40));
}

TEST_F(PlayerControllerTest, PickingUpTakesTheItemUnderfootWithoutTakingTheTurn) {
    turn_test::Recorder* pickups = tap({MessageTypeItemPickedUp});
    SuperItem* item = itemWithName("Arrow", true);
    ASSERT_TRUE(map()->addItem(item, MapPoint(5, 5)));
    ask(MessageTypePickupRequested);
    EXPECT_TRUE(player->getInventory()->containsObject(item));
    // Checking the tile as well as the inventory makes sure the item was moved and isn't in both
    // places.
    EXPECT_EQ(map()->getTileAtPoint(MapPoint(5, 5))->getItem(), nullptr);
    EXPECT_EQ(pickups->count(MessageTypeItemPickedUp), 1);
    EXPECT_TRUE(decided().empty());
}

TEST_F(PlayerControllerTest, AGrantedShiftMakesTheNextStepFreeUntilTheTurnEnds) {
    ask(MessageTypeGrantShiftAction);
    // The grant changes the move action itself and lasts for the turn, whether or not a step is
    // taken, so the turn's end has to set it back.
    EXPECT_FALSE(controller->getMoveAction()->takesTurnForPlayer());
    post(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_TRUE(controller->getMoveAction()->takesTurnForPlayer());
}

TEST_F(PlayerControllerTest, AGrantedAttackStandsInUntilItIsRemoved) {
    TurnAction* own = controller->getAttack();
    ScriptedAction* bite = ScriptedAction::create(player, TurnActionPhaseAction, 1);
    VTLMessage* gained = request(MessageTypeTemporaryAttackGained, player);
    gained->setObjectForArg(bite, MessageArgSkill);
    post(gained);
    EXPECT_EQ(controller->getAttack(), bite);
    ask(MessageTypeTemporaryAttackRemoved);
    // The same object has to come back, not a rebuilt one, so the controller must keep its own
    // attack while the granted one stands in.
    EXPECT_EQ(controller->getAttack(), own);
}

TEST_F(PlayerControllerTest, EquippingAMeleeWeaponRebuildsTheAttackAndAnnouncesTheItem) {
    turn_test::Recorder* equipped = tap({MessageTypeItemEquipped});
    TurnAction* old = controller->getAttack();
    SuperItem* armour = itemWithName("Buckler", true);
    VTLMessage* message = request(MessageTypeEquipmentChanged, player);
    message->setObjectForArg(armour, MessageArgItem);
    post(message);
    EXPECT_EQ(controller->getAttack(), old) << "no weapon";
    SuperItem* weapon = itemWithName("Backstabber", true);
    // An empty string means the item was equipped. The call announces the change itself, so no
    // message is posted by hand as for the armour.
    ASSERT_EQ(player->changeEquipItem(weapon, ItemSlotAutomatic, true), "") << "announced with 15";
    ASSERT_NE(controller->getAttack(), nullptr);
    EXPECT_NE(controller->getAttack(), old);
    EXPECT_TRUE(controller->getTurnActions()->containsObject(controller->getAttack()));
    // The old attack has to leave both lists, the controller's actions and the player's models;
    // otherwise the replaced weapon's attack could still be chosen.
    EXPECT_FALSE(controller->getTurnActions()->containsObject(old));
    EXPECT_TRUE(player->getTurnActionModels()->containsObject(controller->getAttack()->getModel()));
    EXPECT_FALSE(player->getTurnActionModels()->containsObject(old->getModel()));
    // One announcement is for the armour and one for the weapon: the item is announced whether or
    // not the attack is rebuilt.
    EXPECT_EQ(equipped->count(MessageTypeItemEquipped), 2);
}

TEST_F(PlayerControllerTest, ARangedWeaponShootsTheFarthestEnemyInLineBeforeAWall) {
    // The resource root is set first, then the item catalogue is reset and loaded again, so that
    // "Oak Wand" is found among the fixtures.
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/flow");
    resetItemDict();
    initItemDict();
    SuperItem* wand = itemWithName("Oak Wand", true);
    ASSERT_NE(wand, nullptr);
    ASSERT_EQ(player->changeEquipItem(wand, ItemSlotAutomatic, true), "");
    TurnAction* ranged = controller->getRangedAttack();
    ASSERT_NE(ranged, nullptr);

    const MapPoint here = player->getMapPoint();
    const MapPoint right1 = mapPointInDirection(here, DirectionRight);
    const MapPoint right2 = mapPointInDirection(right1, DirectionRight);
    enemyAt(right1);
    enemyAt(right2);
    ask(MessageTypeAttackRequested, DirectionRight);
    ASSERT_EQ(decided(), std::vector<TurnAction*>{ranged});
    // Enemies stand at (6, 5) and (7, 5), and the shot goes to the farther one.
    EXPECT_EQ(ranged->getTargetLocation(), right2);

    post(VTLMessage::create(MessageTypeTurnEnded));
    const MapPoint up1 = mapPointInDirection(here, DirectionUp);
    const MapPoint up2 = mapPointInDirection(up1, DirectionUp);
    enemyAt(up1);
    // Upwards the line is an enemy at (5, 6), a wall at (5, 7) and another enemy at (5, 8). The
    // search for the farthest ends at the wall, so (5, 6) is the target.
    stage.wall(up2);
    enemyAt(mapPointInDirection(up2, DirectionUp));
    ask(MessageTypeAttackRequested, DirectionUp);
    ASSERT_EQ(decided().size(), 2u);
    EXPECT_EQ(ranged->getTargetLocation(), up1) << "the wall hides the enemy behind it";

    post(VTLMessage::create(MessageTypeTurnEnded));
    ask(MessageTypeAttackRequested, DirectionDown);
    EXPECT_EQ(decided().size(), 2u) << "nobody in line";
}

TEST_F(PlayerControllerTest, ADeadPlayersControllerLetsGoOfItsActionsAndIgnoresRequests) {
    ScriptedAction* aimed = skill(1);
    // The player dies with an overlay open, so there is a pending action that the controller has
    // to give up.
    askForSkill(aimed);
    ASSERT_NE(controller->getPendingAction(), nullptr);
    player->setHealth(0.0f);
    post(request(MessageTypeActorDied, player));
    EXPECT_EQ(controller->getAttack(), nullptr);
    EXPECT_EQ(controller->getPendingAction(), nullptr);
    EXPECT_EQ(controller->getDecidedAction(), nullptr);
    // A living player could attack this enemy, so the ignored attack request is due to the death
    // alone.
    enemyAt(MapPoint(4, 5));
    for (_messageType type : {MessageTypeAttackRequested, MessageTypeMoveRequested, MessageTypePassRequested,
                              MessageTypeTargetedAttackRequested, MessageTypeEquipmentChanged}) {
        ask(type, DirectionLeft);
    }
    askForSkill(aimed);
    // Confirming an overlay pushed before the death must decide nothing either, and the same goes
    // for the turn's end after it.
    lastOverlay()->confirmTarget();
    post(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_TRUE(decided().empty());
}

}  // namespace

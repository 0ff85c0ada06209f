/*
 * Drives the monster side of a turn over the message bus and checks which actions it picks. A test
 * lists controllers in agents, gives them scripted actions with fixed utilities and calls
 * answer(), which posts one phase request and returns the actions from the single reply. The
 * chooser is built from agents on first use, so controllers have to be listed before that, or
 * rebuiltChooser() called after. Later tests look at its work between requests: who is still
 * waiting, spawns, decay, scaling by player count, fading and respawns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowTestSupport.h"
#include "engine/base/WeakRef.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/MonsterController.h"
#include "svn/loop/MoveTurnAction.h"
#include "svn/loop/PassAction.h"
#include "svn/world/LevelData.h"
#include "svn/world/TileMask.h"

namespace {

using flow_test::FlowLevelTest;
using turn_test::ScriptedAction;

// Indexed by the phase number in answer(), so the order has to follow the TurnActionPhase values:
// pre-move, action, movement, pass.
const _messageType kRequests[] = {MessageTypePreMovePhaseRequested, MessageTypeActionPhaseRequested,
                                  MessageTypeMovementPhaseRequested, MessageTypePassPhaseRequested};

class MonsterChoiceTest : public FlowLevelTest {
protected:
    void SetUp() override {
        FlowLevelTest::SetUp();
        player = playerAt(PlayerClassCrusader, MapPoint(2, 2));
    }

    // A registered controller for a listed monster on the cell.
    MonsterController* controllerAt(MapPoint cell) {
        Monster* monster = listedMonsterAt(cell);
        MonsterController* controller = MonsterController::create(monster);
        controller->registerForMessages();
        agents->addObject(controller);
        return controller;
    }
    // The fixed utility makes the choice depend on the test's own numbers. targeting goes into the
    // model: 0 where no target matters, 1 and 2 for an action that picks a cell, 3 for an attack
    // that needs the actor's target under the mask.
    ScriptedAction* give(MonsterController* controller, int phase, float utility, int targeting = 0) {
        ScriptedAction* action = ScriptedAction::create(controller->getActor(), phase, 0);
        action->utility = utility;
        action->getModel()->targetingType = targeting;
        action->setPrimaryMask(TileMask::createCrossTileMask());
        controller->getTurnActions()->addObject(action);
        return action;
    }
    // A chooser made anew from the agents, the old one off the bus.
    AgentActionsController* rebuiltChooser() {
        // The old chooser leaves the bus before it is let go; with two of them registered, one
        // request would bring two replies and the count in answer() would fail.
        if (chooser_) {
            chooser_->unregisterForMessages();
            chooser_ = nullptr;
        }
        return chooser();
    }
    AgentActionsController* chooser() {
        if (!chooser_) {
            chooser_ = AgentActionsController::createWithAgents(agents.get());
            chooser_->registerForMessages();
        }
        return chooser_.get();
    }
    // The actions of the one answer to the phase's request.
    std::vector<TurnAction*> answer(int phase) {
        // The chooser has to be on the bus and the recorder tapped before the request goes out,
        // because the reply is read as soon as post() returns.
        chooser();
        turn_test::Recorder* answers = tap({MessageTypeAgentTurnsDecided});
        post(VTLMessage::create(kRequests[phase]));
        EXPECT_EQ(answers->count(MessageTypeAgentTurnsDecided), 1);
        std::vector<TurnAction*> actions;
        // With no reply the count above has already failed the test. An empty result beside a
        // passing count means a reply whose list held no action.
        if (!answers->entries.empty()) {
            auto* array =
                dynamic_cast<engine::Array*>(answers->entries[0].message->objectForArg(MessageArgTurnAction));
            EXPECT_NE(array, nullptr);
            for (engine::Ref* entry : *array) {
                actions.push_back(static_cast<TurnAction*>(entry));
            }
        }
        // Each call taps a recorder of its own; off the bus, it stops collecting the replies to
        // later requests.
        answers->unregisterForMessages();
        return actions;
    }

    Player* player = nullptr;
    engine::RefPtr<engine::Array> agents = engine::Array::create();
    engine::RefPtr<AgentActionsController> chooser_;
};

TEST_F(MonsterChoiceTest, TheEarlierOfTwoEqualActionsWinsAndAStrictlyBetterOneReplacesIt) {
    MonsterController* controller = controllerAt(MapPoint(4, 4));
    ScriptedAction* first = give(controller, TurnActionPhaseAction, 1.0f);
    give(controller, TurnActionPhaseAction, 1.0f);
    // The highest utility of the three, but for another phase, so the action request has to pass
    // over it.
    give(controller, TurnActionPhasePreMove, 3.0f);
    EXPECT_EQ(answer(TurnActionPhaseAction), std::vector<TurnAction*>{first});
    ScriptedAction* better = give(controller, TurnActionPhaseAction, 1.5f);
    EXPECT_EQ(answer(TurnActionPhaseAction), std::vector<TurnAction*>{better});
}

TEST_F(MonsterChoiceTest, AnAttackWhoseMaskMissesTheTargetGivesWayToALesserAction) {
    MonsterController* controller = controllerAt(MapPoint(4, 4));
    controller->getActor()->setTarget(player);
    // From (4, 4) the player on (2, 2) lies at offset (-2, -2), which the cross mask does not
    // cover, so the 2.0 attack is passed over and the 1.0 action wins.
    ScriptedAction* attack = give(controller, TurnActionPhaseAction, 2.0f, 3);
    ScriptedAction* lesser = give(controller, TurnActionPhaseAction, 1.0f);
    EXPECT_EQ(answer(TurnActionPhaseAction), std::vector<TurnAction*>{lesser});
    // Now the offset is (-1, 0), on an arm of the cross, so the attack is usable and takes the
    // player's cell as its target.
    map()->moveActorToPoint(controller->getActor(), MapPoint(3, 2));
    EXPECT_EQ(answer(TurnActionPhaseAction), std::vector<TurnAction*>{attack});
    EXPECT_EQ(attack->getTargetLocation(), MapPoint(2, 2));
    controller->getActor()->setTarget(nullptr);
    EXPECT_EQ(answer(TurnActionPhaseAction), std::vector<TurnAction*>{lesser}) << "no target, no attack";
}

TEST_F(MonsterChoiceTest, CellTargetsTakeTheFirstOffsetOrTheFirstEnterableCellFromARandomStart) {
    MonsterController* controller = controllerAt(MapPoint(4, 4));
    ScriptedAction* anyCell = give(controller, TurnActionPhasePreMove, 1.0f, 1);
    const std::vector<MapPoint> offsets = anyCell->getTargetingOffsets(1);
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(answer(TurnActionPhasePreMove), std::vector<TurnAction*>{anyCell});
    EXPECT_EQ(anyCell->getTargetLocation(), MapPoint(4, 4) + offsets.front());

    // It has the same utility as the next action and an earlier place in the list, so it would win
    // the tie.
    controller->getTurnActions()->removeObject(anyCell);
    ScriptedAction* enterable = give(controller, TurnActionPhasePreMove, 1.0f, 2);
    // The search starts at a random offset, so several free cells would make the result vary. With
    // the others walled, only offset (1, 0) is left, which gives (5, 4) whatever the start.
    for (MapPoint offset : enterable->getTargetingOffsets(1)) {
        if (offset != MapPoint(1, 0)) {
            stage.wall(MapPoint(4, 4) + offset);
        }
    }
    EXPECT_EQ(answer(TurnActionPhasePreMove), std::vector<TurnAction*>{enterable});
    EXPECT_EQ(enterable->getTargetLocation(), MapPoint(5, 4));
    stage.wall(MapPoint(5, 4));
    EXPECT_TRUE(answer(TurnActionPhasePreMove).empty()) << "no enterable cell is left";
}

// One row of the distance rule. name becomes the suffix of the generated test, so it has to be
// unique and made of letters, digits or underscores.
struct DistanceCase {
    const char* name;
    MapPoint cell;
    bool acts;
};

class MonsterDistanceTest : public MonsterChoiceTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(MonsterDistanceTest, OnlyMonstersNearThePlayersActButEveryonePasses) {
    MonsterController* controller = controllerAt(GetParam().cell);
    give(controller, TurnActionPhasePreMove, 1.0f);
    give(controller, TurnActionPhaseAction, 1.0f);
    // No movement action is given, yet a near monster is expected to answer that phase too: the
    // controller brings its own move action.
    for (int phase = TurnActionPhasePreMove; phase <= TurnActionPhaseMovement; ++phase) {
        EXPECT_EQ(answer(phase).size(), GetParam().acts ? 1u : 0u) << "phase " << phase;
    }
    EXPECT_EQ(answer(TurnActionPhasePass), std::vector<TurnAction*>{controller->getPassAction()});
}

// Distance is the sum of both axes from the player on (2, 2): (6, 5) gives 4 + 3 = 7 and acts, (6,
// 6) gives 4 + 4 = 8 and does not. The longer axis alone is 4 in both rows and could not tell them
// apart.
INSTANTIATE_TEST_SUITE_P(Cases, MonsterDistanceTest,
                         ::testing::Values(DistanceCase{"SevenCells", MapPoint(6, 5), true},
                                           DistanceCase{"EightCells", MapPoint(6, 6), false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MonsterChoiceTest, ALargeMonsterActsWhenAnyOfItsCellsIsNear) {
    MonsterController* controller = controllerAt(MapPoint(6, 6));
    // The origin (6, 6) is eight cells off, too far by itself. The extra cell (5, 6) is 3 + 4 = 7
    // away, and that is enough.
    controller->getActor()->addTileLocationRelativeToOrigin(MapPoint(-1, 0));
    give(controller, TurnActionPhaseAction, 1.0f);
    EXPECT_EQ(answer(TurnActionPhaseAction).size(), 1u);
}

TEST_F(MonsterChoiceTest, StunnedAndVegetableMonstersOnlyPassAndACutsceneLetsDistantOnesAct) {
    MonsterController* stunned = controllerAt(MapPoint(3, 3));
    stunned->getActor()->setStunned(1.0f);
    MonsterController* vegetable = controllerAt(MapPoint(3, 4));
    static_cast<Monster*>(vegetable->getActor())->setIntLevel(IntLevelVegetable);
    MonsterController* distant = controllerAt(MapPoint(14, 14));
    for (MonsterController* controller : {stunned, vegetable, distant}) {
        give(controller, TurnActionPhaseAction, 1.0f);
    }
    // The first two are near the player but unable to act; the third could act but is 12 + 12 = 24
    // cells away. All three still pass.
    EXPECT_TRUE(answer(TurnActionPhaseAction).empty());
    EXPECT_EQ(answer(TurnActionPhasePass).size(), 3u);
    // The cutscene lifts only the distance limit, so the stunned and the vegetable monster stay
    // out of the reply. Its end brings the limit back.
    post(VTLMessage::create(MessageTypeCutsceneBegan));
    const std::vector<TurnAction*> during = answer(TurnActionPhaseAction);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0]->getActor(), distant->getActor());
    post(VTLMessage::create(MessageTypeCutsceneEnded));
    EXPECT_TRUE(answer(TurnActionPhaseAction).empty());
}

TEST_F(MonsterChoiceTest, AMonsterThatMayOnlyActOnItselfUsesOnlySelfOnlyActions) {
    MonsterController* controller = controllerAt(MapPoint(4, 4));
    controller->getActor()->setOnlyAffectingSelf(1.0f);
    // Twice the utility of the next action, but not marked as self-only, so it must not be chosen.
    give(controller, TurnActionPhaseAction, 2.0f);
    ScriptedAction* own = give(controller, TurnActionPhaseAction, 1.0f);
    own->getModel()->onlyAffectingSelf = true;
    EXPECT_EQ(answer(TurnActionPhaseAction), std::vector<TurnAction*>{own});
    EXPECT_EQ(answer(TurnActionPhaseMovement), std::vector<TurnAction*>{controller->getMoveAction()});
    EXPECT_EQ(answer(TurnActionPhasePass), std::vector<TurnAction*>{controller->getPassAction()});
}

TEST_F(MonsterChoiceTest, EveryRequestGetsExactlyOneAnswerEvenWithNobodyToAsk) {
    for (int phase = TurnActionPhasePreMove; phase <= TurnActionPhasePass; ++phase) {
        EXPECT_TRUE(answer(phase).empty());
    }
    MonsterController* dead = controllerAt(MapPoint(3, 3));
    // Health drops before the rebuild, and the rebuild is needed because the loop above already
    // made a chooser while agents was empty.
    dead->getActor()->setHealth(0.0f);
    rebuiltChooser();
    EXPECT_TRUE(answer(TurnActionPhasePass).empty()) << "the dead get nothing";
}

TEST_F(MonsterChoiceTest, AMonsterThatActedIsNotAskedAgainUntilTheTurnEnds) {
    MonsterController* first = controllerAt(MapPoint(3, 3));
    MonsterController* second = controllerAt(MapPoint(4, 3));
    ScriptedAction* target = give(first, TurnActionPhaseAction, 1.0f);
    target->setTargetLocation(MapPoint(9, 9));
    // Built before the message is posted; a chooser created later would not have heard that the
    // first monster acted.
    chooser();
    post(turn_test::message(MessageTypeActorActionEnded, first->getActor()));
    EXPECT_EQ(answer(TurnActionPhasePass), std::vector<TurnAction*>{second->getPassAction()});
    post(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_EQ(chooser()->getWaitingAgents()->count(), 2u);
    EXPECT_EQ(chooser()->getWaitingAgents()->objectAtIndex(0), first);
    EXPECT_EQ(target->getTargetLocation(), MapPoint(-1, -1)) << "targets are cleared at the turn's end";
    EXPECT_EQ(answer(TurnActionPhasePass).size(), 2u);
}

TEST_F(MonsterChoiceTest, ASummonedMonsterJoinsEveryoneButActsFromTheNextTurn) {
    chooser();
    Monster* summoned = Monster::create();
    summoned->setOriginalTeam(TeamMonsters);
    summoned->setMaxHealth(10.0f);
    summoned->setHealth(10.0f);
    summoned->setMapPoint(MapPoint(5, 5));
    // The message carries just the monster. By the time post() returns it has a registered
    // controller, stands on its map point and is listed with the level's monsters.
    post(request(MessageTypeAgentSpawned, summoned));
    ASSERT_EQ(chooser()->getAllAgents()->count(), 1u);
    EXPECT_EQ(chooser()->getWaitingAgents()->count(), 0u);
    auto* controller = static_cast<MonsterController*>(chooser()->getAllAgents()->objectAtIndex(0));
    EXPECT_TRUE(controller->isRegistered());
    EXPECT_EQ(map()->actorAtPoint(MapPoint(5, 5)), summoned);
    EXPECT_TRUE(map()->getMonsters()->containsObject(summoned));
    EXPECT_TRUE(answer(TurnActionPhasePass).empty());
    post(VTLMessage::create(MessageTypeTurnEnded));
    EXPECT_EQ(answer(TurnActionPhasePass).size(), 1u);
}

TEST_F(MonsterChoiceTest, ADecayedCorpsesControllerLeavesTheBusAndTheLists) {
    MonsterController* controller = controllerAt(MapPoint(3, 3));
    engine::WeakRef<MonsterController> watched(controller);
    Monster* corpse = static_cast<Monster*>(controller->getActor());
    chooser();
    // The fixture's array holds a reference of its own, which would keep the controller alive and
    // defeat the weak reference check at the end.
    agents->removeAllObjects();
    post(request(MessageTypeActorDecayed, corpse));
    EXPECT_EQ(chooser()->getAllAgents()->count(), 0u);
    EXPECT_EQ(chooser()->getWaitingAgents()->count(), 0u);
    EXPECT_EQ(corpse->getParent(), nullptr);
    EXPECT_FALSE(controller->isRegistered());
    engine::AutoreleasePool::getInstance().drain();
    EXPECT_FALSE(watched) << "nothing holds the corpse's controller any more";
}

TEST_F(MonsterChoiceTest, TheMultiplayerFactorGrowsWithThePlayers) {
    // From two players on the values are 0.66 per player: 2 x 0.66 = 1.32, 3 x 0.66 = 1.98, 4 x
    // 0.66 = 2.64. A single player gives 1, not 0.66.
    const float expected[] = {1.0f, 1.32f, 1.98f, 2.64f};
    const PlayerClass classes[] = {PlayerClassWizard, PlayerClassScoundrel, PlayerClassBruiser};
    for (int players = 1; players <= 4; ++players) {
        if (players > 1) {
            playerAt(classes[players - 2], MapPoint(2 + players, 2));
        }
        EXPECT_FLOAT_EQ(chooser()->calculateMultiplayerFactor(), expected[players - 1]) << players;
    }
}

TEST_F(MonsterChoiceTest, WithTwoPlayersEveryMonsterIsScaledAtTheStartOfTheLevel) {
    playerAt(PlayerClassWizard, MapPoint(3, 2));
    MonsterController* controller = controllerAt(MapPoint(5, 5));
    // Building the chooser is enough to scale the monsters, with no request posted, so the second
    // player and the monster have to be in place first.
    chooser();
    EXPECT_FLOAT_EQ(static_cast<Monster*>(controller->getActor())->getCurrentMultiplayerFactor(), 1.32f);
}

TEST_F(MonsterChoiceTest, MonstersOutOfSightFadeOutAndBackInButAHiddenBossStays) {
    MonsterController* near = controllerAt(MapPoint(3, 2));
    MonsterController* far = controllerAt(MapPoint(12, 12));
    MonsterController* boss = controllerAt(MapPoint(12, 13));
    boss->getActor()->setIsBoss(true);
    engine::Sprite* farSprite = far->getActor()->getSprite();
    engine::Node* child = engine::Node::create();
    farSprite->addChild(child);
    chooser();
    turn_test::advance(0.3);
    EXPECT_EQ(near->getActor()->getSprite()->getOpacity(), 255);
    EXPECT_EQ(farSprite->getOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_EQ(boss->getActor()->getSprite()->getOpacity(), 255);
    // Cell and position are both moved so that they agree before ActorMoved is posted. The two
    // monsters then swap roles: (12, 12) is 1 + 1 = 2 cells from (11, 11), while (3, 2) is 8 + 9 =
    // 17 away.
    map()->moveActorToPoint(player, MapPoint(11, 11));
    player->setPosition(VTLMap::centerOfPoint(MapPoint(11, 11)));
    post(VTLMessage::create(MessageTypeActorMoved));
    turn_test::advance(0.3);
    EXPECT_EQ(farSprite->getOpacity(), 255);
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(near->getActor()->getSprite()->getOpacity(), 0);
}

class RespawnTest : public MonsterChoiceTest {
protected:
    void SetUp() override {
        MonsterChoiceTest::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/flow");
        map()->addSpawnPoint(MapPoint(14, 14));
    }
};

TEST_F(RespawnTest, OnTheFirstTwoLevelsAMonsterRespawnsFarFromThePlayersAtEveryTurnEnd) {
    for (const auto& [level, name] : {std::pair{1, "Bandit"}, std::pair{2, "Ogre"}}) {
        map()->setLevelNum(level);
        rebuiltChooser();
        const int before = map()->getNumMonsters();
        post(VTLMessage::create(MessageTypeTurnEnded));
        ASSERT_EQ(map()->getNumMonsters(), before + 1) << "level " << level;
        Actor* respawned = map()->actorAtPoint(MapPoint(14, 14));
        ASSERT_NE(respawned, nullptr);
        EXPECT_EQ(respawned->getName(), name) << "a name of the level's own";
        EXPECT_EQ(chooser()->getAllAgents()->count(), 1u);
        EXPECT_EQ(chooser()->getWaitingAgents()->count(), 1u) << "it is waiting from this turn's end on";
        // Undoes the respawn before the next level: the spawn cell has to be free again, and the
        // old controller must not go on hearing messages once its chooser is replaced.
        map()->removeActorFromMap(respawned);
        map()->getMonsters()->removeObject(respawned);
        static_cast<VTLController*>(chooser()->getAllAgents()->objectAtIndex(0))->unregisterForMessages();
    }
}

TEST_F(RespawnTest, NoRespawnOnLaterLevelsInTheTutorialNearThePlayersOrOnAFullLevel) {
    struct Case {
        int level;
        bool tutorial;
        MapPoint spawn;
        int monsters;
    };
    // One reason for refusal per row: levels 3 and 4 lie past the second, then the tutorial, then
    // a spawn point only 6 + 6 = 12 cells from the player, then ten monsters already listed. The
    // far point (14, 14) is 24 cells away.
    for (const Case& c : {Case{3, false, MapPoint(14, 14), 0}, Case{4, false, MapPoint(14, 14), 0},
                          Case{1, true, MapPoint(14, 14), 0}, Case{1, false, MapPoint(8, 8), 0},
                          Case{1, false, MapPoint(14, 14), 10}}) {
        map()->setLevelNum(c.level);
        settings->inTutorial = c.tutorial;
        map()->addSpawnPoint(c.spawn);
        for (int index = 0; index < c.monsters; ++index) {
            map()->getMonsters()->addObject(Monster::create());
        }
        // SetUp() already added (14, 14), which would serve as a far spawn point. Blocking its
        // tile leaves (8, 8) as the only candidate.
        if (c.spawn != MapPoint(14, 14)) {
            map()->getTileAtPoint(MapPoint(14, 14))->setTraversable(false);
        }
        rebuiltChooser();
        const int before = map()->getNumMonsters();
        post(VTLMessage::create(MessageTypeTurnEnded));
        EXPECT_EQ(map()->getNumMonsters(), before) << c.level << " " << c.tutorial;
        map()->getMonsters()->removeAllObjects();
        map()->getTileAtPoint(MapPoint(14, 14))->setTraversable(true);
    }
    settings->inTutorial = false;
}

}  // namespace

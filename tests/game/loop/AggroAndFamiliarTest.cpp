/*
 * Checks how monsters and familiars pick a target and a point of interest. Most tests place actors
 * on the level, run one tick of a freshly made model on an actor, and read the decision back from
 * that actor, which is where both results are stored. Others go through the controllers, which
 * restore saved models or start with a new one and, for aggro, decide again when a player's turn
 * has been decided. The rest save and restore the models themselves.
 */
#include <gtest/gtest.h>

#include "FlowTestSupport.h"
#include "engine/base/WeakRef.h"
#include "svn/core/ArchivePolicy.h"
#include "svn/core/ArchiveReader.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/AggroController.h"
#include "svn/loop/AggroModel.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/FamiliarBehaviourController.h"
#include "svn/loop/FamiliarBehaviourModel.h"
#include "svn/loop/MonsterController.h"

namespace {

using flow_test::FlowLevelTest;

// The point of interest an actor is left with when it is to wander. Tests that expect it start
// from another goal or from a decision that sets one, where an unchanged value could mislead.
const MapPoint kWander(0, 0);

class AggroTest : public FlowLevelTest {
protected:
    // A new model for every tick means no memory is carried from one call to the next: whatever
    // persists between ticks is held by the actor or the map.
    void tick(Actor* actor) { AggroModel::createAggroModel()->tickForActor(actor); }
};

TEST_F(AggroTest, AMeleeMonsterFightsTheEnemyBesideItButNotItsOwnSide) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    Player* player = playerAt(PlayerClassCrusader, MapPoint(6, 5));
    tick(monster);
    EXPECT_EQ(monster->getTarget(), player);
    EXPECT_EQ(monster->getPointOfInterest(), MapPoint(6, 5));

    // The player at (6, 5) is 1 + 3 = 4 cells away, just inside the range of four, while the ally
    // stands directly beside this monster.
    Monster* beside = monsterAt(MapPoint(7, 8));
    monsterAt(MapPoint(8, 8));
    tick(beside);
    EXPECT_EQ(beside->getTarget(), player) << "the ally beside it is passed over for the nearest player";
    EXPECT_EQ(beside->getPointOfInterest(), MapPoint(6, 5));
}

TEST_F(AggroTest, AMeleeMonsterTakesTheNearestLivingPlayerOnceAnyPlayerIsWithinFour) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    // At 2 cells the dead wizard is nearer than the crusader at 4, so choosing by distance alone
    // would pick the wrong player.
    Player* dead = playerAt(PlayerClassWizard, MapPoint(5, 7));
    dead->setHealth(0.0f);
    map()->removeActorFromMap(dead);
    Player* living = playerAt(PlayerClassCrusader, MapPoint(9, 5));
    tick(monster);
    EXPECT_EQ(monster->getTarget(), living);
    EXPECT_EQ(monster->getPointOfInterest(), MapPoint(9, 5));
}

TEST_F(AggroTest, FarFromEveryPlayerTheTargetAndGoalStay) {
    Monster* monster = monsterAt(MapPoint(3, 3));
    Player* player = playerAt(PlayerClassCrusader, MapPoint(6, 5));
    Monster* earlier = monsterAt(MapPoint(12, 12));
    // A known target and goal are set first, so that "unchanged" can be told apart from "cleared"
    // and from "set to wander".
    monster->setTarget(earlier);
    monster->setPointOfInterest(MapPoint(2, 9));
    tick(monster);
    EXPECT_EQ(monster->getTarget(), earlier) << "5 cells from the only player";
    EXPECT_EQ(monster->getPointOfInterest(), MapPoint(2, 9));
    // Distance is the sum of both offsets: from (3, 3) the player was 3 + 2 = 5 cells away and is
    // now 3 + 1 = 4, which is the first distance that counts as near.
    player->setMapPoint(MapPoint(6, 4));
    tick(monster);
    EXPECT_EQ(monster->getTarget(), player) << "4 cells";
}

TEST_F(AggroTest, WithEveryNearPlayerDeadTheTargetAndGoalStay) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    Player* dead = playerAt(PlayerClassCrusader, MapPoint(6, 5));
    dead->setHealth(0.0f);
    map()->removeActorFromMap(dead);
    Monster* earlier = monsterAt(MapPoint(12, 12));
    monster->setTarget(earlier);
    monster->setPointOfInterest(MapPoint(2, 9));
    tick(monster);
    EXPECT_EQ(monster->getTarget(), earlier);
    EXPECT_EQ(monster->getPointOfInterest(), MapPoint(2, 9));
}

// One row of the distance table. The player stands `distance` cells to the right of the monster in
// the same row.
struct KeepAwayCase {
    const char* name;
    _behaviour behaviour;
    int distance;
    // -1: the goal is two steps away and farther from the enemy; 1: nearer; 0: the monster wanders.
    int wanted;
};

// AggroTest is already a test fixture, so the parameter comes in through WithParamInterface;
// deriving from TestWithParam as well would bring in a second Test base.
class KeepAwayTest : public AggroTest, public ::testing::WithParamInterface<KeepAwayCase> {};

TEST_P(KeepAwayTest, KeepsItsDistanceFromTheEnemyItFinds) {
    const KeepAwayCase& c = GetParam();
    // The assertions must hold for whichever goal is chosen, so twenty seeds are tried. The target
    // is expected in every case, even when the monster wanders.
    for (long seed = 1; seed <= 20; ++seed) {
        srand48(seed);
        Monster* monster = monsterAt(MapPoint(5, 7), c.behaviour);
        Player* player = playerAt(PlayerClassCrusader, MapPoint(5 + c.distance, 7));
        tick(monster);
        EXPECT_EQ(monster->getTarget(), player);
        const MapPoint goal = monster->getPointOfInterest();
        if (c.wanted == 0) {
            EXPECT_EQ(goal, kWander);
        } else {
            EXPECT_EQ(cheapDistanceBetweenPoints(goal, monster->getMapPoint()), 2) << "seed " << seed;
            // With the enemy at distance 1, at (6, 7), a retreat from (5, 7) to (3, 7) is two
            // steps long and ends 3 cells away, which passes as farther. A step sideways and back
            // would fail the two-step check above.
            const int away = cheapDistanceBetweenPoints(goal, player->getMapPoint());
            EXPECT_TRUE(c.wanted < 0 ? away > c.distance : away < c.distance) << "seed " << seed;
        }
        // Taken off both the map and its parent, so the next seed finds the starting cell free.
        map()->removeActorFromMap(monster);
        monster->removeFromParent();
    }
}

// A ranged monster backs off at 1, is content at 2 and 3, and closes in at 4, where a coward still
// backs off. The names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, KeepAwayTest,
                         ::testing::Values(KeepAwayCase{"RangedAtOne", BehaviourRanged, 1, -1},
                                           KeepAwayCase{"RangedAtTwo", BehaviourRanged, 2, 0},
                                           KeepAwayCase{"RangedAtThree", BehaviourRanged, 3, 0},
                                           KeepAwayCase{"RangedAtFour", BehaviourRanged, 4, 1},
                                           KeepAwayCase{"CowardAtFour", BehaviourCoward, 4, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AggroTest, ARangedMonsterWithNoCellToReachWanders) {
    Monster* monster = monsterAt(MapPoint(5, 7), BehaviourRanged);
    playerAt(PlayerClassCrusader, MapPoint(6, 7));
    // The walls close three neighbours of (5, 7) and the player stands on the fourth, so the
    // retreat that distance 1 calls for has nowhere to go.
    for (MapPoint wall : {MapPoint(5, 8), MapPoint(5, 6), MapPoint(4, 7)}) {
        stage.wall(wall);
    }
    monster->setPointOfInterest(MapPoint(3, 3));
    tick(monster);
    EXPECT_EQ(monster->getPointOfInterest(), kWander);
}

TEST_F(AggroTest, AMonsterOnAPeacefulTeamLosesItsTargetAtEveryTick) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    Player* player = playerAt(PlayerClassCrusader, MapPoint(6, 5));
    monster->setTeam(5.0f);
    // The target is set again before the second tick to show that it is cleared each time, not
    // just once.
    for (int tickNumber = 0; tickNumber < 2; ++tickNumber) {
        monster->setTarget(player);
        tick(monster);
        EXPECT_EQ(monster->getTarget(), nullptr);
    }
}

TEST_F(AggroTest, AMonsterCarryingNoAmmunitionHeadsForItInTheRings) {
    Monster* monster = monsterAt(MapPoint(5, 5), BehaviourRanged);
    monster->setAmmoName("Arrow");
    playerAt(PlayerClassCrusader, MapPoint(5, 9));
    SuperItem* arrow = itemWithName("Arrow", true);
    ASSERT_NE(arrow, nullptr);
    // Rings count the larger offset, not the sum: from (5, 5) the arrow is 2 across and 1 down, so
    // it lies in ring 2. It is found before the player, and no target is taken.
    ASSERT_TRUE(map()->addItem(arrow, MapPoint(7, 6)));
    tick(monster);
    EXPECT_EQ(monster->getPointOfInterest(), MapPoint(7, 6)) << "ring 2 holds the arrow, ring 4 the player";
    EXPECT_EQ(monster->getTarget(), nullptr);
}

TEST_F(AggroTest, TheControllerDecidesWhenAPlayerDecidesAndARestoredOneDecidesAtOnce) {
    Monster* monster = monsterAt(MapPoint(5, 5));
    // Must be on the monster before the controller is created, which is when saved models are
    // turned into buff controllers.
    monster->getBuffModels()->addObject(AggroModel::createAggroModel());
    Player* first = playerAt(PlayerClassCrusader, MapPoint(6, 5));
    engine::RefPtr<MonsterController> controller = MonsterController::create(monster);
    controller->registerForMessages();
    ASSERT_NE(dynamic_cast<AggroController*>(controller->buffControllerNamed("aggro")), nullptr);
    EXPECT_EQ(monster->getTarget(), first) << "restored, it decided once";

    // With the first player dead and off the map, the old target can only be replaced by a new
    // decision, which the message below sets off.
    map()->removeActorFromMap(first);
    first->setHealth(0.0f);
    Player* second = playerAt(PlayerClassWizard, MapPoint(5, 6));
    post(request(MessageTypePlayerTurnDecided, second));
    EXPECT_EQ(monster->getTarget(), second);
}

TEST_F(AggroTest, AFreshControllerHoldsOneNewModel) {
    // With neither actor nor saved models the controller still gets a model of its own.
    AggroController* fresh = AggroController::createAggroController(nullptr, nullptr);
    engine::RefPtr<engine::Array> models = fresh->getBuffModels();
    ASSERT_EQ(models->count(), 1u);
    auto* model = dynamic_cast<AggroModel*>(models->objectAtIndex(0));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getName(), "aggro");
    EXPECT_EQ(model->getStackType(), StackTypeStack);
    EXPECT_EQ(model->getDuration(), -1);
    EXPECT_EQ(model->getPeriod(), 1);
    EXPECT_TRUE(model->getIconName().empty());
    EXPECT_TRUE(BuffNameRegistry::getInstance().isFilled("aggro"));
    EXPECT_TRUE(BuffNameRegistry::getInstance().isFilled("FamiliarBehaviour"));
}

class FamiliarTest : public FlowLevelTest {
protected:
    void tick(Actor* actor) { FamiliarBehaviourModel::createFamiliarBehaviourModel()->tickForActor(actor); }
};

TEST_F(FamiliarTest, AFamiliarWalksBackBeyondTwoCellsAndWandersWithin) {
    Player* summoner = playerAt(PlayerClassWizard, MapPoint(5, 5));
    // The limit is two cells: at (8, 5) the summoner is 3 away and its cell becomes the goal,
    // while at (7, 5) it is 2 away and the familiar wanders.
    Monster* familiar = monsterAt(MapPoint(8, 5));
    familiar->setSummoner(summoner);
    tick(familiar);
    EXPECT_EQ(familiar->getPointOfInterest(), MapPoint(5, 5));
    map()->moveActorToPoint(familiar, MapPoint(7, 5));
    tick(familiar);
    EXPECT_EQ(familiar->getPointOfInterest(), kWander);
}

TEST_F(FamiliarTest, AFamiliarForgetsADeadTargetAndWandersWithoutASummoner) {
    Monster* familiar = monsterAt(MapPoint(8, 5));
    Monster* enemy = monsterAt(MapPoint(9, 5));
    enemy->setHealth(0.0f);
    familiar->setTarget(enemy);
    // The goal starts on the dead enemy's cell, so the test also shows that the familiar stops
    // heading there.
    familiar->setPointOfInterest(MapPoint(9, 5));
    tick(familiar);
    EXPECT_EQ(familiar->getTarget(), nullptr);
    EXPECT_EQ(familiar->getPointOfInterest(), kWander);
}

TEST_F(FamiliarTest, BothModelsAreSavedWithTheBuffModelsKeysAlone) {
    for (BuffModel* model : std::initializer_list<BuffModel*>{
             AggroModel::createAggroModel(), FamiliarBehaviourModel::createFamiliarBehaviourModel()}) {
        ArchiveWriter writer;
        const std::string text = writer.buildArchiveText(model);
        engine::RefPtr<engine::Ref> restored(
            restoreObjectFromArchiveText(text, ArchivePolicy(model->getSerializeableType(), {})));
        auto* back = dynamic_cast<BuffModel*>(restored.get());
        ASSERT_NE(back, nullptr) << text;
        // Compares the classes of the objects behind the pointers, so a restored plain BuffModel
        // with the right name would not pass.
        EXPECT_EQ(typeid(*back), typeid(*model));
        EXPECT_EQ(back->getName(), model->getName());
        EXPECT_EQ(back->getDuration(), -1);
        EXPECT_EQ(ArchiveWriter().buildArchiveText(back), text);
    }
    EXPECT_EQ(AggroModel().getSerializeableType(), 2);
    EXPECT_EQ(FamiliarBehaviourModel().getSerializeableType(), 16);
}

TEST_F(FamiliarTest, TheControllerRestoresItsModelsOrHoldsAFreshOne) {
    Monster* familiar = monsterAt(MapPoint(8, 5));
    engine::RefPtr<engine::Array> saved = engine::Array::create();
    saved->addObject(FamiliarBehaviourModel::createFamiliarBehaviourModel());
    FamiliarBehaviourController* restored =
        FamiliarBehaviourController::createFamiliarBehaviourController(familiar, saved.get());
    EXPECT_EQ(restored->getActor(), familiar);
    EXPECT_TRUE(restored->isRegistered());
    // The restored controller comes back already registered, so it is taken off again before the
    // test goes on.
    restored->unregisterForMessages();
    FamiliarBehaviourController* fresh =
        FamiliarBehaviourController::createFamiliarBehaviourController(nullptr, nullptr);
    EXPECT_EQ(fresh->getActor(), nullptr);
    EXPECT_EQ(engine::RefPtr<engine::Array>(fresh->getBuffModels())->count(), 1u);
}

}  // namespace

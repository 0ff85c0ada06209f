/*
 * Checks two actions that move more than one actor, a swap of places and a throw of one enemy at
 * another, and then the player's requests for a swap or an item. The action tests place fighters
 * on a stage level, build the action through the actor's controller and start it with or without
 * animations. One recorder collects the closing messages and another collects the blows. Both map
 * records and node positions are checked, because the two change at different moments during an
 * animation. The request tests use a different fixture and look at whether a turn decision is
 * announced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "game/loop/FlowTestSupport.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/SwapPlaces.h"
#include "svn/actions/ThrowMonster.h"
#include "svn/actions/UseItem.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/PlayerController.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/loop/TurnActionModelMakers.h"

using namespace turn_test;

namespace {

// The three cells lie in one row: the grabbed enemy is next to the bruiser and the victim is three
// cells from the bruiser, with (7, 5) left free between them.
const MapPoint kBruiserCell(5, 5);
const MapPoint kGrabbedCell(6, 5);
const MapPoint kVictimCell(8, 5);

// The resource root is set here and not in a fixture, because the contract scenes also place their
// fighters through this function and have no SetUp.
TestActor* fighter(LevelStage& level, const char* name, MapPoint cell, _team team, float health = 30.0f) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
    TestActor* actor = level.place(TestActor::create(name, health), cell);
    actor->setOriginalTeam(team);
    actor->setMaxEnergy(20.0f);
    actor->setEnergy(20.0f);
    actor->setPlayerCanTarget(true);
    return actor;
}

// The throw's blows as they were sent, before the victim's controller resolves them.
class BlowTap : public VTLController {
public:
    // Holds copies of the values, so the record of a blow stays as it was sent even if the attack
    // is changed while it is being resolved.
    struct Blow {
        float damage;
        bool critical;
        MapPoint knockbackLanding;
        std::string description;
    };
    static BlowTap* create() {
        auto* tap = new BlowTap();
        tap->autorelease();
        tap->registerForMessages();
        return tap;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeAttackConnected); }
    void updateWithMessage(VTLMessage* message) override {
        // A message that carries no AttackInfo is skipped, so the size of the list counts actual
        // attack records.
        if (auto* record = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo))) {
            blows.push_back(
                {record->damage, record->critical, record->knockbackLanding, record->description});
        }
    }
    std::vector<Blow> blows;
};

// Actions built in a test live until its end, as their owners' controllers would keep them.
std::vector<engine::RefPtr<TurnAction>>& heldActions() {
    // Static, and so shared by both fixtures in this file. Each of them empties it in its own
    // TearDown.
    static std::vector<engine::RefPtr<TurnAction>> actions;
    return actions;
}

template <typename T>
T* held(T* action) {
    heldActions().emplace_back(action);
    return action;
}

class SwapAndThrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.open();
        // The recorder takes just these two types. A complete run therefore reads {17, 20}, and a
        // repeated or missing report shows up at once.
        tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorActionEnded});
        blows = BlowTap::create();
    }
    // Actions are dropped before the level closes. Tests that loop over cases call this pair
    // themselves to start each case on an empty level.
    void TearDown() override {
        heldActions().clear();
        tap = nullptr;
        blows = nullptr;
        level.close();
    }

    TurnAction* swapFor(Actor* actor) {
        return held(level.controllerOf(actor)->buildTurnActionFromModel(makeSwapPlacesTurnActionModel()));
    }
    TurnAction* throwFor(Actor* actor) {
        return held(level.controllerOf(actor)->buildTurnActionFromModel(
            TurnActionModel::buildPlayerSkillTaM("Throw")));
    }
    // Starts the action without advancing the clock, so each test decides when to look. A quick
    // throw has sent its blow by the time this returns.
    void start(TurnAction* action, bool animated) {
        getGameSettings()->noAnimationToggled = !animated;
        animated ? action->beginExecution() : action->beginExecutionNoAnimation();
    }

    LevelStage level;
    engine::RefPtr<Recorder> tap;
    engine::RefPtr<BlowTap> blows;
};

TEST_F(SwapAndThrowTest, SwapWalksBothNodesThenSwapsTheRecords) {
    TestActor* player = fighter(level, "Player", kBruiserCell, TeamPlayers);
    TestActor* summon = fighter(level, "Summon", kGrabbedCell, TeamPlayers);
    TurnAction* swap = swapFor(player);
    ASSERT_NE(nullptr, dynamic_cast<SwapPlaces*>(swap));
    swap->setTargetLocation(kGrabbedCell);
    swap->beginExecution();
    // In the middle of the walk the player's node has already left its centre, but the map still
    // records it on its old cell. The records change places at the end, within the next 0.3
    // seconds.
    advance(0.2, 1.0f / 30.0f);
    EXPECT_EQ(player, level.map()->actorAtPoint(kBruiserCell)) << "the records wait for the walk";
    EXPECT_GT(player->getPositionX(), VTLMap::centerOfPoint(kBruiserCell).x);
    advance(0.3, 1.0f / 30.0f);
    EXPECT_EQ(player, level.map()->actorAtPoint(kGrabbedCell));
    EXPECT_EQ(summon, level.map()->actorAtPoint(kBruiserCell));
    EXPECT_FLOAT_EQ(VTLMap::centerOfPoint(kGrabbedCell).x, player->getPositionX());
    EXPECT_FLOAT_EQ(VTLMap::centerOfPoint(kBruiserCell).x, summon->getPositionX());
    EXPECT_EQ((std::vector<int>{17, 20}), tap->types());
}

TEST_F(SwapAndThrowTest, SwapWithoutItsPartnerChangesNothing) {
    struct Case {
        const char* name;
        bool partnerAtStart;
        bool partnerDiesDuringTheWalk;
    };
    // In the first case nobody is on the target cell at all. In the other two the swap begins with
    // a partner who is gone before the walk ends, so the action has to look at the cell again when
    // it finishes.
    for (const Case& c : {Case{"nobody there", false, false}, Case{"partner died", true, true},
                          Case{"partner left", true, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        TestActor* player = fighter(level, "Player", kBruiserCell, TeamPlayers);
        TestActor* summon = c.partnerAtStart ? fighter(level, "Summon", kGrabbedCell, TeamPlayers) : nullptr;
        TurnAction* swap = swapFor(player);
        swap->setTargetLocation(kGrabbedCell);
        swap->beginExecution();
        if (summon != nullptr) {
            // Waits until both nodes are on their way before the partner is taken off the map or
            // moved to (6, 8).
            advance(0.2, 1.0f / 30.0f);
            if (c.partnerDiesDuringTheWalk) {
                summon->setHealth(0.0f);
                level.map()->removeDeadActorFromMap(summon);
            } else {
                level.map()->moveActorToPoint(summon, MapPoint(6, 8));
            }
        }
        advance(0.5, 1.0f / 30.0f);
        EXPECT_EQ(player, level.map()->actorAtPoint(kBruiserCell));
        EXPECT_EQ(nullptr, level.map()->actorAtPoint(kGrabbedCell));
        // The player had already started walking, so its node has to be brought back to the centre
        // of the cell it still holds.
        EXPECT_EQ(VTLMap::centerOfPoint(kBruiserCell), player->getPosition());
        EXPECT_EQ((std::vector<int>{17, 20}), tap->types());
        EXPECT_TRUE(action_contract::occupancyFaults(level.map()).empty());
    }
}

TEST_F(SwapAndThrowTest, ThrowOffersNoBossAndNotTheGrabbedEnemyAsItsOwnVictim) {
    TestActor* bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
    fighter(level, "Grabbed", kGrabbedCell, TeamMonsters);
    fighter(level, "Victim", kVictimCell, TeamMonsters);
    fighter(level, "Boss", MapPoint(5, 6), TeamMonsters)->setIsBoss(true);
    TurnAction* hurl = throwFor(bruiser);
    ASSERT_NE(nullptr, dynamic_cast<ThrowMonster*>(hurl));
    // The boss at (5, 6) is as close to the bruiser as the grabbed enemy is, yet (1, 0) is the one
    // offset offered.
    EXPECT_EQ((std::vector<MapPoint>{{1, 0}}), hurl->getTargetingOffsets(1));
    // The second query depends on this target: the enemy on it is left out of the list of victims.
    // What remains is the victim at 8 - 5 = 3 cells to the right, and the boss is missing here
    // too.
    hurl->setTargetLocation(kGrabbedCell);
    EXPECT_EQ((std::vector<MapPoint>{{3, 0}}), hurl->getTargetingOffsets(2));
}

TEST_F(SwapAndThrowTest, AVictimAboveTheBruiserIsNeverKnockedDownAndWalledInItIsCrushed) {
    const MapPoint above(5, 7);
    std::vector<MapPoint> landings;
    // The landing cell is drawn at random, so twelve seeds are tried. Each runs on a new level,
    // because the throw before it has moved the actors.
    for (long seed = 1; seed <= 12; ++seed) {
        TearDown();
        SetUp();
        TestActor* bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
        fighter(level, "Grabbed", kGrabbedCell, TeamMonsters);
        fighter(level, "Victim", above, TeamMonsters);
        TurnAction* hurl = throwFor(bruiser);
        hurl->setTargetLocation(kGrabbedCell);
        hurl->setTarget2Location(above);
        // Seeded right before the throw, so random numbers used while placing the fighters can't
        // shift the draw.
        srand48(seed);
        start(hurl, false);
        ASSERT_EQ(1u, blows->blows.size());
        landings.push_back(blows->blows[0].knockbackLanding);
        EXPECT_FALSE(blows->blows[0].critical);
        EXPECT_FLOAT_EQ(10.0f, blows->blows[0].damage);
    }
    // The victim stands at (5, 7), above the bruiser. It may be knocked up, left or right, while
    // (5, 6), the cell on the bruiser's side, is ruled out.
    for (const MapPoint& landing : landings) {
        EXPECT_TRUE(landing == MapPoint(5, 8) || landing == MapPoint(4, 7) || landing == MapPoint(6, 7))
            << landing.x << "," << landing.y;
    }

    TearDown();
    SetUp();
    TestActor* bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
    fighter(level, "Grabbed", kGrabbedCell, TeamMonsters);
    fighter(level, "Victim", above, TeamMonsters, 25.0f);
    // With these three walls the only free neighbour is (5, 6), which is not a permitted landing
    // cell. The victim has nowhere to go and the blow turns into a crushing one.
    for (const MapPoint& wall : {MapPoint(5, 8), MapPoint(4, 7), MapPoint(6, 7)}) {
        level.wall(wall);
    }
    TurnAction* hurl = throwFor(bruiser);
    hurl->setTargetLocation(kGrabbedCell);
    hurl->setTarget2Location(above);
    start(hurl, true);
    advance(2.0);
    ASSERT_EQ(1u, blows->blows.size());
    EXPECT_TRUE(blows->blows[0].critical);
    // The plain blow above is 10. Against a walled-in victim with 25 health it is 250, ten times
    // that health.
    EXPECT_FLOAT_EQ(250.0f, blows->blows[0].damage);
    EXPECT_EQ("Grabbed hurled at Victim", blows->blows[0].description);
}

TEST_F(SwapAndThrowTest, ThePullAndTheFlightFollowTheBruisersSwings) {
    TestActor* bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
    bruiser->setDirection(DirectionRight);
    TestActor* grabbed = fighter(level, "Grabbed", kGrabbedCell, TeamMonsters);
    fighter(level, "Victim", kVictimCell, TeamMonsters);
    TurnAction* hurl = throwFor(bruiser);
    hurl->setTargetLocation(kGrabbedCell);
    hurl->setTarget2Location(kVictimCell);
    hurl->beginExecution();
    const float home = VTLMap::centerOfPoint(kGrabbedCell).x;
    // Steps of 0.01 seconds are needed here. The pull starts at 0.25 seconds and the first look is
    // at 0.24, a gap smaller than one frame at 30 frames a second.
    advance(0.24, 1.0f / 100.0f);
    EXPECT_FLOAT_EQ(home, grabbed->getPositionX()) << "the pull starts at half of melee-right (0.5 s)";
    // The clock now stands at 0.48. The pull ran from 0.25 to 0.45 and moved the grabbed actor 40
    // points, one cell, onto the bruiser.
    advance(0.24, 1.0f / 100.0f);
    EXPECT_NEAR(home - 40.0f, grabbed->getPositionX(), 0.5f) << "the pull takes 0.2 s";
    advance(0.04, 1.0f / 100.0f);
    EXPECT_NEAR(home - 40.0f, grabbed->getPositionX(), 0.5f) << "the flight waits for half of attack-right";
    EXPECT_TRUE(blows->blows.empty());
    // The flight covers the three cells from the bruiser to the victim, 3 x 40 = 120 points, which
    // takes 0.3 seconds. It has to be over by 0.92 seconds.
    advance(0.4, 1.0f / 100.0f);
    EXPECT_EQ(1u, blows->blows.size()) << "120 points at 400 a second";
}

// Where the thrown actor and the victim end, by what the blow did to the victim.
TEST_F(SwapAndThrowTest, TheThrownActorLandsOnlyWhereTheVictimMakesRoom) {
    struct Case {
        const char* name;
        float victimHealth;
        float godlyResistance;
        bool victimLeaves;
    };
    for (bool animated : {true, false}) {
        // The blow does 10 damage. A victim with 30 health survives and is pushed away, one with 5
        // dies, and one with a godly resistance of 100 stays where it is.
        for (const Case& c : {Case{"knocked aside", 30.0f, 0.0f, true}, Case{"immune", 30.0f, 100.0f, false},
                              Case{"killed", 5.0f, 0.0f, true}}) {
            SCOPED_TRACE(std::string(c.name) + (animated ? " animated" : " quick"));
            TearDown();
            SetUp();
            TestActor* bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
            TestActor* grabbed = fighter(level, "Grabbed", kGrabbedCell, TeamMonsters);
            TestActor* victim = fighter(level, "Victim", kVictimCell, TeamMonsters, c.victimHealth);
            victim->setGodlyResistance(c.godlyResistance);
            TurnAction* hurl = throwFor(bruiser);
            hurl->setTargetLocation(kGrabbedCell);
            hurl->setTarget2Location(kVictimCell);
            DeliveryRunner::run([&]() { start(hurl, animated); });
            advance(3.0);
            // If the victim's cell becomes free, the thrown actor takes it. Otherwise it goes back
            // to the cell it was grabbed from, so two actors never share a cell.
            EXPECT_EQ(c.victimLeaves ? grabbed : victim, level.map()->actorAtPoint(kVictimCell));
            EXPECT_EQ(c.victimLeaves ? nullptr : grabbed, level.map()->actorAtPoint(kGrabbedCell));
            EXPECT_EQ(VTLMap::centerOfPoint(grabbed->getMapPoint()), grabbed->getPosition());
            // Applies to the "knocked aside" case alone: the immune victim hasn't moved and the
            // killed one has no new cell to check.
            if (c.victimHealth > 10.0f && c.victimLeaves) {
                EXPECT_NE(kVictimCell, victim->getMapPoint());
                EXPECT_EQ(1, cheapDistanceBetweenPoints(kVictimCell, victim->getMapPoint()));
            }
            // Being thrown costs the grabbed actor no health, whether or not the blow did
            // anything.
            EXPECT_FLOAT_EQ(30.0f, grabbed->getHealth());
            EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
            EXPECT_EQ(1, tap->count(MessageTypeActionStepFinished));
            EXPECT_TRUE(action_contract::occupancyFaults(level.map()).empty());
        }
    }
}

TEST_F(SwapAndThrowTest, AThrowWhoseActorsHaveGoneStrikesNobody) {
    // Nobody to throw: nothing happens but the reports.
    TestActor* bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
    TestActor* victim = fighter(level, "Victim", kVictimCell, TeamMonsters);
    TurnAction* hurl = throwFor(bruiser);
    hurl->setTargetLocation(kGrabbedCell);
    hurl->setTarget2Location(kVictimCell);
    start(hurl, false);
    EXPECT_TRUE(blows->blows.empty());
    EXPECT_EQ((std::vector<int>{17, 20}), tap->types());
    EXPECT_EQ(victim, level.map()->actorAtPoint(kVictimCell));

    // Nobody to hit: the thrown actor lands on the empty cell.
    TearDown();
    SetUp();
    bruiser = fighter(level, "Bruiser", kBruiserCell, TeamPlayers);
    TestActor* grabbed = fighter(level, "Grabbed", kGrabbedCell, TeamMonsters);
    hurl = throwFor(bruiser);
    hurl->setTargetLocation(kGrabbedCell);
    hurl->setTarget2Location(kVictimCell);
    start(hurl, true);
    advance(2.0);
    EXPECT_TRUE(blows->blows.empty());
    EXPECT_EQ((std::vector<int>{17, 20}), tap->types());
    EXPECT_EQ(grabbed, level.map()->actorAtPoint(kVictimCell));
    // The throw costs 4 of the bruiser's 20 energy, and the cost is taken even though nobody was
    // hit.
    EXPECT_FLOAT_EQ(16.0f, bruiser->getEnergy());
}

// Empty, occupied and walled second targets.
TEST(SwapAndThrowContract, SwapAndThrowKeepTheContract) {
    for (int target = 0; target < 3; ++target) {
        SCOPED_TRACE(target);
        action_contract::expectContract([target](LevelStage& stage) {
            TestActor* bruiser = fighter(stage, "Bruiser", kBruiserCell, TeamPlayers);
            bruiser->setDirection(DirectionRight);
            fighter(stage, "Grabbed", kGrabbedCell, TeamMonsters);
            if (target == 1) {
                fighter(stage, "Victim", kVictimCell, TeamMonsters);
            } else if (target == 2) {
                fighter(stage, "Victim", kVictimCell, TeamMonsters);
                // The walls close the victim's other sides and leave (7, 5), the one facing the
                // bruiser. This gives the contract checks the walled-in throw as well.
                for (const MapPoint& wall : {MapPoint(9, 5), MapPoint(8, 6), MapPoint(8, 4)}) {
                    stage.wall(wall);
                }
            }
            TurnAction* hurl = stage.controllerOf(bruiser)->buildTurnActionFromModel(
                TurnActionModel::buildPlayerSkillTaM("Throw"));
            hurl->setTargetLocation(kGrabbedCell);
            hurl->setTarget2Location(kVictimCell);
            return action_contract::Stage{hurl, {}};
        });
        action_contract::expectContract([target](LevelStage& stage) {
            TestActor* player = fighter(stage, "Player", kBruiserCell, TeamPlayers);
            if (target == 1) {
                fighter(stage, "Summon", kGrabbedCell, TeamPlayers);
            } else if (target == 2) {
                // For the swap it is the target cell itself that is a wall, so there is no partner
                // and no room to step into.
                stage.wall(kGrabbedCell);
            }
            TurnAction* swap =
                stage.controllerOf(player)->buildTurnActionFromModel(makeSwapPlacesTurnActionModel());
            swap->setTargetLocation(kGrabbedCell);
            return action_contract::Stage{swap, {}};
        });
    }
}

// The player's own requests: a swap only with its summon, an item use with the item.
class PlayerRequestsTest : public flow_test::FlowLevelTest {
protected:
    void SetUp() override {
        FlowLevelTest::SetUp();
        player = playerAt(PlayerClassCrusader, MapPoint(5, 5));
        // The swap model is added before the controller is created, so it is already among the
        // player's models when the controller first sees the player.
        player->getTurnActionModels()->addObject(makeSwapPlacesTurnActionModel());
        controller = PlayerController::create(player);
        controller->setControllerNumber(1);
        controller->registerForMessages();
        // Records decided turns and nothing else, so a request that is turned down shows up as an
        // empty list.
        decisions = tap({MessageTypePlayerTurnDecided});
    }
    void TearDown() override {
        heldActions().clear();
        controller = nullptr;
        FlowLevelTest::TearDown();
    }

    Player* player = nullptr;
    engine::RefPtr<PlayerController> controller;
    Recorder* decisions = nullptr;
};

TEST_F(PlayerRequestsTest, ASwapIsAnnouncedOnlyTowardThePlayersSummon) {
    Monster* summon = monsterAt(MapPoint(6, 5));
    // A monster by class but on the players' side, which is what makes it count as a summon. The
    // monster on the left keeps its own team, and the neighbour above is another player.
    summon->setOriginalTeam(TeamPlayers);
    map()->addActor(summon);
    Monster* monster = monsterAt(MapPoint(4, 5));
    map()->addActor(monster);
    playerAt(PlayerClassWizard, MapPoint(5, 6));
    post(request(MessageTypeSwapRequested, player, DirectionLeft));
    post(request(MessageTypeSwapRequested, player, DirectionUp));
    // Neither a hostile monster nor a fellow player is a partner for a swap, so both requests pass
    // without an announcement.
    EXPECT_EQ(0u, decisions->entries.size());
    post(request(MessageTypeSwapRequested, player, DirectionRight));
    ASSERT_EQ(1u, decisions->entries.size());
    // The announced action is the controller's own swap action, already aimed at the summon's
    // cell, and not a new object made for the message.
    EXPECT_EQ(controller->getSwapAction(), decisions->entries[0].message->objectForArg(MessageArgTurnAction));
    EXPECT_EQ(MapPoint(6, 5), controller->getSwapAction()->getTargetLocation());
}

TEST_F(PlayerRequestsTest, AnItemUseSetsTheItemAndIsAnnounced) {
    engine::RefPtr<SuperItem> item = itemWithName("Arrow", true);
    VTLMessage* use = request(MessageTypeItemUseTriggered, player);
    // The request has to carry the item itself, since the controller passes that same object on to
    // its use action.
    use->setObjectForArg(item.get(), MessageArgItem);
    post(use);
    ASSERT_EQ(1u, decisions->entries.size());
    UseItem* action = controller->getUseItemAction();
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(action, decisions->entries[0].message->objectForArg(MessageArgTurnAction));
    EXPECT_EQ(item.get(), action->getItem());
}

}  // namespace

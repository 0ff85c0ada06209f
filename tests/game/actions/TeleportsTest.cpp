/*
 * Runs three actions that change an actor's cell, Teleport, Ninja Port and Teleswap, and checks
 * when each change becomes visible. The fixture tests build an action from a named model, begin
 * it, advance time by hand and compare records that may change at different moments: the actor the
 * map reports on a cell, the position of the actor's node, and the message types the recorder has
 * heard. The actions stay alive in a shared list, which tear-down empties before it closes the
 * level. The contract tests at the end hand a recipe for a level to a checker and use neither the
 * fixture nor that list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/NinjaPort.h"
#include "svn/actions/Teleport.h"
#include "svn/actions/Teleswap.h"
#include "svn/items/ItemCatalogue.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/CrystalCaltropTileAgent.h"

using namespace turn_test;

namespace {

// The ninja and its target share row 5, three cells apart, so offsets from the ninja to the cells
// above and below the target have x = 3.
const MapPoint kWizardCell(5, 9);
const MapPoint kNinjaCell(5, 5);
const MapPoint kTargetCell(8, 5);

// Actions built in a test live until its end, as their owners' controllers would keep them.
std::vector<engine::RefPtr<TurnAction>>& heldActions() {
    // The list is created at the first call and outlives the single test, so its content has to be
    // cleared between tests.
    static std::vector<engine::RefPtr<TurnAction>> actions;
    return actions;
}

// Returns the same pointer it was given, typed as before, so a call can be wrapped around a
// creation without the caller keeping a reference of its own.
template <typename T>
T* held(T* action) {
    heldActions().emplace_back(action);
    return action;
}

// Goes through a controller instead of creating the class directly, so the name in the model has
// to lead to the right action; the tests confirm the class with a dynamic_cast.
TurnAction* build(Actor* actor, TurnActionModel* model) {
    return held(ActorController::create(actor)->buildTurnActionFromModel(model));
}

// Starts every actor with 30 health and 20 energy, the figures that later expectations subtract
// from. The resource root is set here as well as in the fixture, because the contract tests call
// this without the fixture's set-up.
TestActor* fighter(LevelStage& level, const char* name, MapPoint cell, _team team) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
    TestActor* actor = level.place(TestActor::create(name, 30.0f), cell);
    actor->setOriginalTeam(team);
    actor->setMaxEnergy(20.0f);
    actor->setEnergy(20.0f);
    return actor;
}

// The definition carries nothing but the name, and the count of 1 makes a single use empty the
// stack.
SuperItem* scroll() {
    engine::Dictionary* definition = engine::Dictionary::create();
    definition->setObject(engine::String::create("Scroll of Teleswap"), "Name");
    SuperItem* item = SuperItem::create(definition, false);
    item->setCount(1);
    return item;
}

// The sprites on the level that are not actors: the effects.
int effectSpritesOn(VTLMap* map) {
    // Looks at the map's direct children alone. The second cast leaves out actors that are sprites
    // too, and each true condition adds 1 to the sum.
    int sprites = 0;
    for (const engine::RefPtr<engine::Node>& child : map->getChildren()) {
        sprites += dynamic_cast<engine::Sprite*>(child.get()) != nullptr &&
                   dynamic_cast<Actor*>(child.get()) == nullptr;
    }
    return sprites;
}

class TeleportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.open();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
        // Listens to five message types from before any action is built. Its types() list grows
        // over the whole test, so later expectations repeat the numbers heard earlier.
        tap = Recorder::create({MessageTypeActionStepFinished, MessageTypeActorMoved,
                                MessageTypeActorActionEnded, MessageTypeHoldTurns, MessageTypeReleaseTurns});
    }
    void TearDown() override {
        // Undoes the set-up from the top down: the actions go first, while the actors and the map
        // they were built for are still there, then the recorder, then the level.
        heldActions().clear();
        tap = nullptr;
        level.close();
    }

    LevelStage level;
    engine::RefPtr<Recorder> tap;
};

TEST_F(TeleportsTest, TeleportOffersUpToThreeCellsAcrossTheFacingThroughWalls) {
    TestActor* wizard = fighter(level, "Wizard", kWizardCell, TeamPlayers);
    TurnAction* teleport = build(wizard, TurnActionModel::buildPlayerSkillTaM("Teleport"));
    ASSERT_NE(nullptr, dynamic_cast<Teleport*>(teleport));
    // Walls (4, 9), the nearest cell on the wizard's left. It must drop out of the offer without
    // hiding the two cells beyond it.
    level.wall(kWizardCell + MapPoint(-1, 0));
    wizard->setDirection(DirectionUp);
    // Facing up, the offer runs along x: the left side from near to far, then the right side. The
    // walled -1 is missing while -2 and -3 remain, which gives five cells instead of six.
    EXPECT_EQ((std::vector<MapPoint>{{-2, 0}, {-3, 0}, {1, 0}, {2, 0}, {3, 0}}),
              teleport->getTargetingOffsets(1));
    wizard->setDirection(DirectionNone);
    // Without a facing the offer runs along y, positive side first. The wall is not in that
    // column, so all six cells appear.
    EXPECT_EQ((std::vector<MapPoint>{{0, 1}, {0, 2}, {0, 3}, {0, -1}, {0, -2}, {0, -3}}),
              teleport->getTargetingOffsets(1));
}

TEST_F(TeleportsTest, TeleportMovesTheMapAtOnceAndHoldsTheTurnsUntilItMaterializes) {
    TestActor* wizard = fighter(level, "Wizard", kWizardCell, TeamPlayers);
    const MapPoint landing = kWizardCell + MapPoint(0, 2);
    // A monster-team caltrop lies on (5, 11), where the player-team wizard will land, to show that
    // arriving by teleport sets off what is on the cell.
    CrystalCaltropTileAgent* caltrop =
        CrystalCaltropTileAgent::createCrystalCaltropTileAgent(TeamMonsters, 1);
    caltrop->setInitialMapPoint(landing);
    level.map()->addTileAgent(caltrop);
    TurnAction* teleport = build(wizard, TurnActionModel::buildPlayerSkillTaM("Teleport"));
    teleport->setTargetLocation(landing);
    teleport->beginExecution();
    // No time has passed yet: the map's record changes inside beginExecution, so another actor
    // asking about either cell in the meantime gets the new answer.
    EXPECT_EQ(wizard, level.map()->actorAtPoint(landing));
    EXPECT_EQ(nullptr, level.map()->actorAtPoint(kWizardCell));
    EXPECT_EQ((std::vector<int>{53}), tap->types());
    EXPECT_EQ(1, level.timesPlayed("skill-teleport.wav"));
    EXPECT_LT(wizard->getHealth(), 30.0f) << "the caltrop on the landing cell is triggered";
    advance(0.5);
    // The first message came with the start; the other three follow within the half second, in
    // this order, once the wizard has appeared at the landing cell.
    EXPECT_EQ((std::vector<int>{53, 19, 20, 54}), tap->types());
    EXPECT_EQ(VTLMap::centerOfPoint(landing), wizard->getPosition());
    EXPECT_EQ(1, teleport->getModel()->numResponses);
    // One teleport costs 6 energy: 20 - 6 = 14.
    EXPECT_FLOAT_EQ(14.0f, wizard->getEnergy());
}

TEST_F(TeleportsTest, NinjaPortWantsADistantTarget) {
    TestActor* ninja = fighter(level, "Ninja", kNinjaCell, TeamMonsters);
    TestActor* target = fighter(level, "Target", kTargetCell, TeamPlayers);
    TurnAction* port = build(ninja, TurnActionModel::buildMonsterAbilityTaM("Ninja Port"));
    // Without a target there is nothing to appear next to, so the utility is zero and the offer is
    // empty.
    EXPECT_FLOAT_EQ(0.0f, port->utilityOfExecution());
    EXPECT_TRUE(port->getTargetingOffsets(1).empty());
    ninja->setTarget(target);
    EXPECT_FLOAT_EQ(1.0f, port->utilityOfExecution());
    // The ninja goes from (5, 5) to (6, 5), which cuts the distance from 3 cells to 2. Three was
    // far enough for a utility of 1, two is not.
    level.map()->moveActorToPoint(ninja, kTargetCell + MapPoint(-2, 0));
    EXPECT_FLOAT_EQ(0.0f, port->utilityOfExecution());
}

TEST_F(TeleportsTest, NinjaPortOffersBehindThenInFrontAndRetargetsWhenTaken) {
    TestActor* ninja = fighter(level, "Ninja", kNinjaCell, TeamMonsters);
    TestActor* target = fighter(level, "Target", kTargetCell, TeamPlayers);
    target->setDirection(DirectionUp);
    ninja->setTarget(target);
    TurnAction* port = build(ninja, TurnActionModel::buildMonsterAbilityTaM("Ninja Port"));
    ASSERT_NE(nullptr, dynamic_cast<NinjaPort*>(port));
    // Offsets count from the ninja at (5, 5), so they mean (8, 4) and (8, 6). The target faces up,
    // which is towards larger y, so (8, 4) is behind it and comes first.
    EXPECT_EQ((std::vector<MapPoint>{{3, -1}, {3, 1}}), port->getTargetingOffsets(1));

    // Someone steps behind the target after the choice: the ninja lands in front.
    port->setTargetLocation(kTargetCell + MapPoint(0, -1));
    fighter(level, "Bystander", kTargetCell + MapPoint(0, -1), TeamPlayers);
    port->beginExecution();
    advance(0.5);
    EXPECT_EQ(ninja, level.map()->actorAtPoint(kTargetCell + MapPoint(0, 1)));
    EXPECT_EQ(VTLMap::centerOfPoint(kTargetCell + MapPoint(0, 1)), ninja->getPosition());
    // From (8, 6) the target at (8, 5) lies below, so the ninja has turned to face it after
    // landing.
    EXPECT_EQ(DirectionDown, ninja->getDirection());
    // Of the five types listened to, one message is heard, where Teleport sends four: no turns are
    // held for this move.
    EXPECT_EQ((std::vector<int>{20}), tap->types());
    EXPECT_EQ(1, level.timesPlayed("assassin_teleport.wav"));
}

TEST_F(TeleportsTest, NinjaPortWithBothCellsTakenEndsWithoutMoving) {
    TestActor* ninja = fighter(level, "Ninja", kNinjaCell, TeamMonsters);
    TestActor* target = fighter(level, "Target", kTargetCell, TeamPlayers);
    target->setDirection(DirectionUp);
    ninja->setTarget(target);
    TurnAction* port = build(ninja, TurnActionModel::buildMonsterAbilityTaM("Ninja Port"));
    port->setTargetLocation(kTargetCell + MapPoint(0, -1));
    // With (8, 4) and (8, 6) both occupied, the fallback that saved the previous test has no cell
    // left either.
    fighter(level, "Behind", kTargetCell + MapPoint(0, -1), TeamPlayers);
    fighter(level, "Front", kTargetCell + MapPoint(0, 1), TeamPlayers);
    port->beginExecution();
    // Checked without advancing time: an action that cannot land ends within beginExecution, so
    // the turn does not wait for it.
    EXPECT_EQ((std::vector<int>{20}), tap->types());
    EXPECT_EQ(ninja, level.map()->actorAtPoint(kNinjaCell));
}

TEST_F(TeleportsTest, TeleswapSpendsItsScrollAndSwapsRecordsBeforeNodes) {
    TestActor* monster = fighter(level, "Swapper", kNinjaCell, TeamMonsters);
    monster->setDirection(DirectionRight);
    TestActor* target = fighter(level, "Target", kTargetCell, TeamPlayers);
    monster->addItemToInventory(scroll());
    TurnAction* swap = build(monster, TurnActionModel::buildMonsterAbilityTaM("Teleswap"));
    ASSERT_NE(nullptr, dynamic_cast<Teleswap*>(swap));
    EXPECT_FLOAT_EQ(0.0f, swap->utilityOfExecution()) << "no target";
    monster->setTarget(target);
    // Needs a target and a scroll together; the same monster with its scroll scored 0 two lines
    // earlier for want of a target.
    EXPECT_FLOAT_EQ(2.0f, swap->utilityOfExecution());
    swap->beginExecution();
    EXPECT_EQ(monster, level.map()->actorAtPoint(kTargetCell));
    EXPECT_EQ(target, level.map()->actorAtPoint(kNinjaCell));
    // The scroll is gone as soon as the action begins, along with the swap of the map's records,
    // while the nodes have not moved.
    EXPECT_EQ(0u, monster->getInventory()->count());
    EXPECT_EQ(VTLMap::centerOfPoint(kNinjaCell), monster->getPosition());
    // At 30 frames a second the 0.25 s mark falls between frames 7 and 8. Six frames are too early
    // for the explosions, and the next three bring the total to 0.3 s, just past it.
    advance(0.2, 1.0f / 30.0f);
    EXPECT_EQ(0, effectSpritesOn(level.map()));
    advance(0.1, 1.0f / 30.0f);
    EXPECT_EQ(2, effectSpritesOn(level.map())) << "one explosion on each actor at 0.25 s";
    EXPECT_EQ(VTLMap::centerOfPoint(kNinjaCell), monster->getPosition())
        << "the nodes wait for half the cast";
    // By 0.5 s both nodes have caught up with the map's records from the start of the action.
    advance(0.2, 1.0f / 30.0f);
    EXPECT_EQ(VTLMap::centerOfPoint(kTargetCell), monster->getPosition());
    EXPECT_EQ(VTLMap::centerOfPoint(kNinjaCell), target->getPosition());
    EXPECT_EQ((std::vector<int>{20}), tap->types());
    EXPECT_FLOAT_EQ(0.0f, swap->utilityOfExecution()) << "the only scroll is spent";
}

TEST_F(TeleportsTest, TeleswapNeverSwapsWithACorpse) {
    TestActor* monster = fighter(level, "Swapper", kNinjaCell, TeamMonsters);
    TestActor* target = fighter(level, "Target", kTargetCell, TeamPlayers);
    monster->addItemToInventory(scroll());
    // With two scrolls in hand, a utility of zero can come from the dead target and not from a
    // missing scroll.
    monster->addItemToInventory(scroll());
    monster->setTarget(target);
    TurnAction* swap = build(monster, TurnActionModel::buildMonsterAbilityTaM("Teleswap"));
    target->setHealth(0.0f);
    EXPECT_FLOAT_EQ(0.0f, swap->utilityOfExecution());
    level.map()->removeDeadActorFromMap(target);
    // Forces the action onto the cell the corpse has left, past the utility check. It must still
    // report its end, and the monster must stay where it was.
    swap->setTargetLocation(kTargetCell);
    swap->beginExecutionNoAnimation();
    EXPECT_EQ(monster, level.map()->actorAtPoint(kNinjaCell));
    EXPECT_EQ(nullptr, level.map()->actorAtPoint(kTargetCell));
    EXPECT_EQ((std::vector<int>{20}), tap->types());
}

// Fixtures with the target cell empty, occupied and walled.
action_contract::Fixture portFixture(const char* ability, int target) {
    // The captures are copies, so the returned recipe stays usable after this function ends, for
    // as many levels as the checker builds.
    return [ability, target](LevelStage& stage) {
        TestActor* monster = fighter(stage, "Porter", kNinjaCell, TeamMonsters);
        monster->setDirection(DirectionRight);
        TestActor* victim = fighter(stage, "Target", kTargetCell, TeamPlayers);
        victim->setDirection(DirectionUp);
        monster->setTarget(victim);
        monster->addItemToInventory(scroll());
        const MapPoint chosen = kTargetCell + MapPoint(0, -1);
        // Case 0 leaves the cell behind the target empty and needs no branch.
        if (target == 1) {
            fighter(stage, "Bystander", chosen, TeamPlayers);
        } else if (target == 2) {
            stage.wall(chosen);
        }
        // Uses the stage's own controller and not build(), since no fixture is there to clear the
        // list of held actions.
        TurnAction* action = stage.controllerOf(monster)->buildTurnActionFromModel(
            TurnActionModel::buildMonsterAbilityTaM(ability));
        // Teleswap aims at the victim itself, Ninja Port at the cell behind it. For Teleswap the
        // bystander or wall is therefore a neighbour of the goal, not an obstacle on it.
        action->setTargetLocation(std::string(ability) == "Teleswap" ? kTargetCell : chosen);
        return action_contract::Stage{action, {}};
    };
}

// Two abilities on three boards make six checks, and the trace names the one that fails.
TEST(TeleportsContract, NinjaPortAndTeleswapKeepTheContract) {
    for (const char* ability : {"Ninja Port", "Teleswap"}) {
        for (int target = 0; target < 3; ++target) {
            SCOPED_TRACE(std::string(ability) + " target " + std::to_string(target));
            action_contract::expectContract(portFixture(ability, target));
        }
    }
}

TEST(TeleportsContract, TeleportHoldsTheTurnsFromStartToRelease) {
    for (int target = 0; target < 3; ++target) {
        SCOPED_TRACE(target);
        action_contract::expectHoldContract([target](LevelStage& stage) {
            TestActor* wizard = fighter(stage, "Wizard", kWizardCell, TeamPlayers);
            wizard->setDirection(DirectionRight);
            // Facing right puts the offer on the y axis. The landing cell moves out with the case,
            // to (5, 11), (5, 12) or (5, 13), while the bystander or wall stands at (5, 10),
            // between it and the wizard.
            const MapPoint landing = kWizardCell + MapPoint(0, 2 + target);
            if (target == 1) {
                fighter(stage, "Bystander", kWizardCell + MapPoint(0, 1), TeamMonsters);
            } else if (target == 2) {
                stage.wall(kWizardCell + MapPoint(0, 1));
            }
            TurnAction* teleport = stage.controllerOf(wizard)->buildTurnActionFromModel(
                TurnActionModel::buildPlayerSkillTaM("Teleport"));
            teleport->setTargetLocation(landing);
            return action_contract::Stage{teleport, {}};
        });
    }
}

}  // namespace

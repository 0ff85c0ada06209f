/*
 * Tests stealing from a neighbouring monster: which cells are offered, how the chance depends on
 * the skill's level, where the loot comes from and what happens when the theft fails or the victim
 * has gone. A scoundrel and a monster are placed in a fresh level, the action is built through the
 * scoundrel's controller, the dice are seeded and the action is begun, either animated, which then
 * needs advance, or at once. The shared loot tables are global state, so they are reset around the
 * tests. A recorder collects the log lines and the end of the action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Dictionary.h"
#include "engine/io/FileUtils.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/PickPocket.h"
#include "svn/items/LootTables.h"
#include "svn/items/SuperItem.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Monster.h"

using namespace turn_test;

namespace {

// The victim's cell is the right-hand neighbour, so a successful theft must also leave the
// scoundrel facing right.
const MapPoint kScoundrelCell(5, 5);
const MapPoint kVictimCell(6, 5);

TestActor* scoundrelOn(LevelStage& level) {
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
    TestActor* scoundrel = level.place(TestActor::create("Scoundrel", 30.0f), kScoundrelCell);
    scoundrel->setOriginalTeam(TeamPlayers);
    // The small limit lets a test fill the inventory with four items and see the skill refused for
    // lack of room.
    scoundrel->setMaxInvSize(4);
    return scoundrel;
}

// By default the monster meets the conditions for being robbed: smart, targetable and not robbed
// yet. A test then changes one of them to see the offer disappear.
Monster* monsterOn(LevelStage& level, MapPoint cell, _intLevel wits = IntLevelSmart) {
    Monster* monster = Monster::create();
    monster->setName("Goblin");
    monster->setOriginalTeam(TeamMonsters);
    monster->setMaxHealth(10.0f);
    monster->setHealth(10.0f);
    monster->setIntLevel(wits);
    monster->setPlayerCanTarget(true);
    return level.place(monster, cell);
}

// Actions built in a test live until its end, as their owners' controllers would keep them.
std::vector<engine::RefPtr<TurnAction>>& heldActions() {
    // The list is static and so outlives a single test; TearDown empties it before closing the
    // level, so that no action is left pointing at actors of a closed level.
    static std::vector<engine::RefPtr<TurnAction>> actions;
    return actions;
}

template <typename T>
T* held(T* action) {
    // The reference is taken before the raw pointer is handed back, so the caller can use the
    // action until the list is cleared without owning it.
    heldActions().emplace_back(action);
    return action;
}

TurnAction* pickPocketFor(LevelStage& level, Actor* actor, int skillLevel = 1) {
    TurnAction* action = level.controllerOf(actor)->buildTurnActionFromModel(
        TurnActionModel::buildPlayerSkillTaM("Pick-Pocket"));
    // The level goes on the model after the controller has built the action, so the chance has to
    // be worked out from the model when the theft is carried out and not when the action is
    // created.
    action->getModel()->setLevel(skillLevel);
    action->setTargetLocation(kVictimCell);
    return held(action);
}

class PickPocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.open();
        resetLootTables();
        // With this text the shared table yields an Arrow for a victim without drops of its own.
        // The test about nothing to steal loads a variant that yields no item.
        readLootTablesFromText("Quabbus\nArrow|1\n");
        tap = Recorder::create({MessageTypeActorActionEnded, MessageTypeLogRequested});
    }
    void TearDown() override {
        heldActions().clear();
        tap = nullptr;
        resetLootTables();
        level.close();
    }

    LevelStage level;
    // Holds a reference for the whole test, as the recorder is created in SetUp and read in the
    // test body.
    engine::RefPtr<Recorder> tap;
};

// The four neighbours differ in one respect each: smart, normal, vegetable, and smart but already
// robbed. Only the first, to the right, may be offered.
TEST_F(PickPocketTest, OnlySmartMonstersNotRobbedYetAreOffered) {
    TestActor* scoundrel = scoundrelOn(level);
    monsterOn(level, kScoundrelCell + MapPoint(1, 0));
    monsterOn(level, kScoundrelCell + MapPoint(0, 1), IntLevelNormal);
    monsterOn(level, kScoundrelCell + MapPoint(0, -1), IntLevelVegetable);
    monsterOn(level, kScoundrelCell + MapPoint(-1, 0))->setHasBeenPickpocketed(true);
    TurnAction* pick = pickPocketFor(level, scoundrel);
    ASSERT_NE(nullptr, dynamic_cast<PickPocket*>(pick));
    EXPECT_EQ((std::vector<MapPoint>{{1, 0}}), pick->getTargetingOffsets(1));
    EXPECT_FLOAT_EQ(1.0f, pick->utilityOfExecution());
    // Four items reach the limit set in scoundrelOn. The target is still the same smart monster,
    // so the drop of the utility from 1 to 0 comes from the full inventory.
    for (int item = 0; item < 4; ++item) {
        scoundrel->getInventory()->addObject(SuperItem::create(engine::Dictionary::create(), false));
    }
    EXPECT_FLOAT_EQ(0.0f, pick->utilityOfExecution());
}

TEST_F(PickPocketTest, TheChanceGrowsWithTheSkillsLevel) {
    struct Case {
        int level;
        int threshold;
    };
    // The thresholds follow 70 - 4 * level: 66 at level 1, 50 at level 5 and 30 at level 10. A
    // roll has to exceed them, which makes the chances 34 %, 50 % and 70 %.
    for (const Case& c : {Case{1, 66}, Case{5, 50}, Case{10, 30}}) {
        for (bool succeeds : {false, true}) {
            SCOPED_TRACE(std::to_string(c.level) + (succeeds ? " success" : " failure"));
            // The test framework prepares the fixture once per test, so the loop renews it by
            // hand; otherwise the second case would meet occupied cells, a robbed victim and
            // messages from the first.
            TearDown();
            SetUp();
            TestActor* scoundrel = scoundrelOn(level);
            Monster* victim = monsterOn(level, kVictimCell);
            TurnAction* pick = pickPocketFor(level, scoundrel, c.level);
            seedForDraws({d100(c.threshold, succeeds)});
            pick->beginExecutionNoAnimation();
            EXPECT_EQ(succeeds, victim->getHasBeenPickpocketed());
            EXPECT_EQ(succeeds ? 1u : 0u, scoundrel->getInventory()->count());
            EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
            if (!succeeds) {
                EXPECT_EQ((std::vector<std::string>{"Failed to pickpocket. Try again!"}), tap->texts());
            }
        }
    }
}

TEST_F(PickPocketTest, ASuccessTakesTheDropListsItemAndLeavesTheVictimsDrops) {
    TestActor* scoundrel = scoundrelOn(level);
    Monster* victim = monsterOn(level, kVictimCell);
    // This drop competes with the Arrow of the shared table. Getting the Backstabber shows that
    // the victim's own list comes first, and its size is checked afterwards because stealing must
    // not use the drop up.
    victim->addItemDrop(ItemDropData("Backstabber", 100));
    TurnAction* pick = pickPocketFor(level, scoundrel, 10);
    seedForDraws({d100(30, true)});
    pick->beginExecution();
    // The animated theft takes effect later, so the clock has to run before the results are read;
    // the quick variant in the other tests is complete when its call returns.
    advance(1.0);
    ASSERT_EQ(1u, scoundrel->getInventory()->count());
    auto* loot = scoundrel->getInventory()->objectAtIndexAs<SuperItem>(0);
    EXPECT_EQ("Backstabber", loot->getName());
    EXPECT_EQ((std::vector<std::string>{"Scoundrel Pickpocketed " + loot->getDisplayName()}), tap->texts());
    EXPECT_EQ(1u, victim->getItemDrops().size());
    EXPECT_TRUE(victim->getHasBeenPickpocketed());
    EXPECT_EQ(DirectionRight, scoundrel->getDirection());
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
}

TEST_F(PickPocketTest, WithoutADropListTheLootComesFromTheSharedTable) {
    TestActor* scoundrel = scoundrelOn(level);
    monsterOn(level, kVictimCell);
    TurnAction* pick = pickPocketFor(level, scoundrel, 10);
    seedForDraws({d100(30, true)});
    pick->beginExecutionNoAnimation();
    ASSERT_EQ(1u, scoundrel->getInventory()->count());
    EXPECT_EQ("Arrow", scoundrel->getInventory()->objectAtIndexAs<SuperItem>(0)->getName());
}

TEST_F(PickPocketTest, NothingToStealLeavesTheInventoryAloneButTheVictimMarked) {
    // SetUp has already loaded a table that yields an Arrow, so it is cleared before the other one
    // is read.
    resetLootTables();
    readLootTablesFromText("Quabbus\nArrow|7\n");
    TestActor* scoundrel = scoundrelOn(level);
    Monster* victim = monsterOn(level, kVictimCell);
    TurnAction* pick = pickPocketFor(level, scoundrel, 10);
    seedForDraws({d100(30, true)});
    pick->beginExecutionNoAnimation();
    EXPECT_EQ(0u, scoundrel->getInventory()->count());
    EXPECT_TRUE(tap->texts().empty());
    // The roll succeeded, so the attempt counts although it brought nothing: the victim is marked,
    // which rules out a second try, and neither a success nor a failure line is logged.
    EXPECT_TRUE(victim->getHasBeenPickpocketed());
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
}

TEST_F(PickPocketTest, AVictimReplacedOnItsCellIsNotRobbedNorRolledFor) {
    TestActor* scoundrel = scoundrelOn(level);
    Monster* victim = monsterOn(level, kVictimCell);
    TurnAction* pick = pickPocketFor(level, scoundrel, 10);
    pick->beginExecution();
    // The theft has begun but not yet taken effect. Moving the victim away frees the cell for a
    // player, so the action finds somebody else there when it comes to the roll.
    level.map()->moveActorToPoint(victim, MapPoint(6, 8));
    TestActor* player = level.place(TestActor::create("Wizard"), kVictimCell);
    player->setOriginalTeam(TeamPlayers);
    srand48(5);
    // This is the first number that seed 5 gives. After seeding again and running the action, the
    // next number must be the same one; a single roll in between would have used it up.
    const long next = lrand48();
    srand48(5);
    advance(1.0);
    EXPECT_EQ(next, lrand48()) << "no roll was drawn";
    EXPECT_EQ(0u, scoundrel->getInventory()->count());
    EXPECT_FALSE(victim->getHasBeenPickpocketed());
    EXPECT_TRUE(tap->texts().empty());
    EXPECT_EQ(1, tap->count(MessageTypeActorActionEnded));
}

// The three passes aim at an empty cell, at a monster and at a wall, so the turn contract is
// checked where there is nobody to rob as well.
TEST(PickPocketContract, PickPocketKeepsTheContract) {
    for (int target = 0; target < 3; ++target) {
        SCOPED_TRACE(target);
        action_contract::expectContract([target](LevelStage& stage) {
            resetLootTables();
            readLootTablesFromText("Quabbus\nArrow|1\n");
            TestActor* scoundrel = scoundrelOn(stage);
            if (target == 1) {
                monsterOn(stage, kVictimCell);
            } else if (target == 2) {
                stage.wall(kVictimCell);
            }
            return action_contract::Stage{pickPocketFor(stage, scoundrel, 5), {}};
        });
    }
    // This test has no fixture to clean up after it, so it resets the shared tables itself.
    resetLootTables();
}

}  // namespace

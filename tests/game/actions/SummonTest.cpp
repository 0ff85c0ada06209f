/*
 * Drives the summoning actions on a small stage level and compares what they leave behind: actors
 * on the map, node positions, doors, energy and the messages posted. The fixture opens a level,
 * registers monster definitions and starts a message tap. Helpers then build a caster, turn a
 * model into an action through the actor's controller and run it for two simulated seconds. Tests
 * that need the middle of an animation start the action themselves and advance the clock in short
 * stretches. The closing test uses no fixture and hands freshly built scenes to the shared
 * contract checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/Array.h"
#include "engine/data/Dictionary.h"
#include "engine/data/String.h"
#include "engine/io/FileUtils.h"
#include "support/ActionContract.h"
#include "support/LevelStage.h"
#include "svn/actions/SummonFamiliar.h"
#include "svn/actions/SummonMonster.h"
#include "svn/effects/BuffController.h"
#include "svn/effects/BuffModel.h"
#include "svn/loop/ActorController.h"
#include "svn/loop/AgentActionsController.h"
#include "svn/loop/SummonTurnActionModel.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Monster.h"
#include "svn/world/MonsterDefinitions.h"
#include "svn/world/Player.h"
#include "svn/world/TileMask.h"

using namespace turn_test;

namespace {

// The target is one cell to the right of the summoner, the way the helpers make casters face.
// Tests that wall, occupy or watch the target rely on the two being neighbours.
const MapPoint kSummonerCell(8, 8);
const MapPoint kTargetCell(9, 8);

// Puts a minimal entry into the shared definition table under its own name. Min and Max are both
// 10, so a health picked between them has no spread. The table is shared between tests, which is
// why whoever calls this must also call resetMonsterDefinitions.
void defineMonster(const std::string& name) {
    engine::Dictionary* definition = engine::Dictionary::create();
    definition->setObject(engine::String::create(name), "Name");
    engine::Dictionary* health = engine::Dictionary::create();
    health->setObject(engine::String::create("10"), "Min");
    health->setObject(engine::String::create("10"), "Max");
    definition->setObject(health, "Health");
    sharedMonsterDefinitions()->setObject(definition, name);
}

// Builds a pre-move summon model by hand, so a test controls the kinds, the placement style and
// the level, which serves as the cap on living summons. The optional params are added in order.
// With the custom style they are read as "x,y" offsets from the summoner.
SummonTurnActionModel* summonModel(std::vector<std::string> kinds, _spawnerPlacementType style, int level,
                                   std::vector<std::string> params = {}) {
    SummonTurnActionModel* model = SummonTurnActionModel::create("SpawnMonster");
    model->summonTypes = std::move(kinds);
    model->spawnTargetStyle = style;
    model->level = level;
    model->numResponses = 1;
    model->targetingType = 2;
    model->phaseType = TurnActionPhasePreMove;
    for (const std::string& param : params) {
        model->addParam(param.c_str());
    }
    return model;
}

// Every message the summons post, with the buffs named by their first model.
class SummonTap : public VTLController {
public:
    // The new tap is autoreleased, so the caller has to keep it in a RefPtr. It listens from this
    // moment on, and messages posted earlier are missing from its record.
    static SummonTap* create() {
        auto* tap = new SummonTap();
        tap->autorelease();
        tap->registerForMessages();
        return tap;
    }
    // The exact list comparisons below depend on this set. Adding a type here would put further
    // entries into seen and break the tests that expect a complete sequence.
    void initializeDefaultRegistry() override {
        for (_messageType type :
             {MessageTypeAgentSpawned, MessageTypeBuffApplied, MessageTypeActionStepFinished,
              MessageTypeActorActionEnded, MessageTypeLogRequested}) {
            addMessageTypeToRegistry(type);
        }
    }
    // Turns a message into one line of text: the type number, then the first buff model's name and
    // duration if a buff is attached, then the text if there is one. A Life Span buff lasting 8
    // becomes "21 Life Span 8", while a message with neither stays a bare number such as "17".
    void updateWithMessage(VTLMessage* message) override {
        std::string entry = std::to_string(message->getType());
        if (auto* controller = dynamic_cast<BuffController*>(message->objectForArg(MessageArgBuff))) {
            auto* model = controller->getBuffModels()->objectAtIndexAs<BuffModel>(0);
            entry += " " + model->getName() + " " + std::to_string(model->getDuration());
        }
        if (auto* text = dynamic_cast<engine::String*>(message->objectForArg(MessageArgText))) {
            entry += " " + text->getString();
        }
        seen.push_back(entry);
    }
    // Entries stand in order of arrival. Tests clear the list between steps so that a comparison
    // covers just the step that follows.
    std::vector<std::string> seen;
};

// Actions built in a test live until its end, as their owners' controllers would keep them.
std::vector<engine::RefPtr<TurnAction>>& heldActions() {
    // The list is static and outlives a single fixture object, so TearDown has to empty it or
    // actions would carry over into the next test.
    static std::vector<engine::RefPtr<TurnAction>> actions;
    return actions;
}

template <typename T>
T* held(T* action) {
    heldActions().emplace_back(action);
    return action;
}

class SummonTest : public ::testing::Test {
protected:
    // Several tests call TearDown and SetUp inside a loop to get a fresh level for each case.
    // Whatever is set up here must therefore be undone completely there, and must stand being
    // built more than once in one test.
    void SetUp() override {
        level.open();
        engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
        for (const char* name : {"Imp", "Crystal Ball", "Satan's Bodyguard"}) {
            defineMonster(name);
        }
        tap = SummonTap::create();
        agents = AgentActionsController::createWithAgents(engine::Array::create());
        agents->registerForMessages();
    }
    // The held actions go first, while the level they were built on is still open. The tap and the
    // agents' controller are released next, and the level closes last.
    void TearDown() override {
        heldActions().clear();
        tap = nullptr;
        agents = nullptr;
        resetMonsterDefinitions();
        level.close();
    }

    TestActor* summoner(const char* name = "Summoner", _team team = TeamMonsters) {
        TestActor* actor = level.place(TestActor::create(name, 30.0f), kSummonerCell);
        actor->setOriginalTeam(team);
        actor->setMaxEnergy(20.0f);
        actor->setEnergy(20.0f);
        actor->setDirection(DirectionRight);
        return actor;
    }
    // Places a player by hand instead of through level.place: the cell is set before the map
    // receives the player. A second call adds another player, which the offscreen placement test
    // uses to move the players' mean cell.
    Player* playerOn(MapPoint cell, PlayerClass playerClass = PlayerClassWizard) {
        Player* player = Player::create();
        player->setPlayerClass(playerClass);
        player->setName(stringForPlayerClass(playerClass));
        player->setOriginalTeam(TeamPlayers);
        player->setMaxHealth(30.0f);
        player->setHealth(30.0f);
        player->setMaxEnergy(50.0f);
        player->setEnergy(50.0f);
        player->setDirection(DirectionRight);
        player->setSprite("fighter", "fighter", "fighter");
        player->setMapPoint(cell);
        level.map()->setPlayer(player);
        player->idle();
        return player;
    }
    // Building through the controller also tests the choice of class: a model named "SpawnMonster"
    // has to come back as a SummonMonster. The action is held because the test goes on using it
    // while time advances.
    SummonMonster* summonFor(Actor* actor, SummonTurnActionModel* model) {
        auto* action =
            dynamic_cast<SummonMonster*>(ActorController::create(actor)->buildTurnActionFromModel(model));
        EXPECT_NE(nullptr, action);
        return held(action);
    }
    // The skill level doubles as the cap on familiars: level 1 allows one and level 3 allows
    // three.
    SummonFamiliar* crystalBallFor(Player* wizard, int skillLevel) {
        TurnActionModel* model = TurnActionModel::buildPlayerSkillTaM("Crystal Ball");
        model->setLevel(skillLevel);
        auto* action =
            dynamic_cast<SummonFamiliar*>(ActorController::create(wizard)->buildTurnActionFromModel(model));
        EXPECT_NE(nullptr, action);
        return held(action);
    }
    // Sets the animation switch in both directions, so a quick cast leaves nothing behind for a
    // later animated one. Two seconds at 30 frames a second is 60 steps, long enough for the walk
    // to end and the closing messages to arrive.
    void cast(TurnAction* action, MapPoint target, bool animated = true) {
        action->setTargetLocation(target);
        getGameSettings()->noAnimationToggled = !animated;
        animated ? action->beginExecution() : action->beginExecutionNoAnimation();
        advance(2.0, 1.0f / 30.0f);
    }
    bool has(const std::string& entry) const {
        return std::find(tap->seen.begin(), tap->seen.end(), entry) != tap->seen.end();
    }

    LevelStage level;
    engine::RefPtr<SummonTap> tap;
    engine::RefPtr<AgentActionsController> agents;
};

TEST_F(SummonTest, TheCrystalBallIsRefusedAtItsCapWithTheLevelsLine) {
    struct Case {
        int level;
        const char* line;
    };
    // The two levels cover the singular and the plural wording of the refusal.
    for (const Case& c :
         {Case{1, "Can't summon more than 1 familiar."}, Case{3, "Can't summon more than 3 familiars."}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        Player* wizard = playerOn(kSummonerCell);
        SummonFamiliar* ball = crystalBallFor(wizard, c.level);
        // Three different neighbours of the wizard, so no cast meets the familiar of the one
        // before. A level 1 case uses the first cell alone.
        const MapPoint cells[] = {{9, 8}, {7, 8}, {8, 9}};
        for (int summoned = 0; summoned < c.level; ++summoned) {
            EXPECT_FLOAT_EQ(1.0f, ball->utilityOfExecution());
            cast(ball, cells[summoned]);
        }
        // The casts have filled the record. After clearing it, the one line compared below can
        // come only from asking for the utility, which is where the refusal is announced.
        tap->seen.clear();
        EXPECT_FLOAT_EQ(0.0f, ball->utilityOfExecution());
        EXPECT_EQ((std::vector<std::string>{"39 " + std::string(c.line)}), tap->seen);
    }
}

// A monster caster with a cap of 2 is filled up and then asked again. Unlike the wizard's crystal
// ball, it refuses without posting a line.
TEST_F(SummonTest, DeadSummonsFreeTheirPlacesTogetherAndAMonsterAtItsCapSaysNothing) {
    TestActor* actor = summoner();
    SummonMonster* summon = summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 2));
    cast(summon, MapPoint(9, 8));
    cast(summon, MapPoint(7, 8));
    ASSERT_EQ(2u, actor->getSummons()->count());
    tap->seen.clear();
    EXPECT_FLOAT_EQ(0.0f, summon->utilityOfExecution());
    EXPECT_TRUE(tap->seen.empty());
    // Health is set to zero directly, with no blow. The next utility query must then notice both
    // dead summons at once, answer 1 and leave the caster's list and the model's spawnedAgents
    // empty.
    for (engine::Ref* entry : *actor->getSummons()) {
        static_cast<Actor*>(entry)->setHealth(0.0f);
    }
    EXPECT_FLOAT_EQ(1.0f, summon->utilityOfExecution());
    EXPECT_EQ(0u, actor->getSummons()->count());
    EXPECT_TRUE(summon->getModel() != nullptr &&
                static_cast<SummonTurnActionModel*>(summon->getModel())->spawnedAgents.empty());
}

TEST_F(SummonTest, AFamiliarJoinsTheWizardAfterItIsPlaced) {
    Player* wizard = playerOn(kSummonerCell);
    // The wizard's original team remains TeamPlayers and just the current team changes. A familiar
    // whose original team is TeamMonsters has therefore taken the wizard's current team.
    wizard->setTeam(TeamMonsters);
    SummonFamiliar* ball = crystalBallFor(wizard, 2);
    cast(ball, kTargetCell);
    auto* familiar = dynamic_cast<Monster*>(level.map()->actorAtPoint(kTargetCell));
    ASSERT_NE(nullptr, familiar);
    EXPECT_EQ(TeamMonsters, familiar->getOriginalTeam());
    EXPECT_FLOAT_EQ(static_cast<float>(TeamMonsters), familiar->getTeam());
    EXPECT_FLOAT_EQ(2.0f, familiar->getStrength());
    EXPECT_EQ(wizard, familiar->getSummoner());
    // The order is part of the check: the spawn comes first, then the two buffs, and the closing
    // pair 17 and 20 last. A buff sent before the familiar is placed would change the sequence.
    EXPECT_EQ((std::vector<std::string>{"34", "21 Life Span 8", "21 FamiliarBehaviour -1", "17", "20"}),
              tap->seen);
    // The wizard starts with 50 energy, so a cast costs 10.
    EXPECT_FLOAT_EQ(40.0f, wizard->getEnergy());
}

TEST_F(SummonTest, SatansBodyguardHasNoEnergy) {
    cast(summonFor(summoner(), summonModel({"Satan's Bodyguard"}, SpawnerPlacementTypeCustom, 1)),
         kTargetCell);
    Actor* guard = level.map()->actorAtPoint(kTargetCell);
    ASSERT_NE(nullptr, guard);
    EXPECT_FLOAT_EQ(0.0f, guard->getEnergy());
    EXPECT_FLOAT_EQ(0.0f, guard->getMaxEnergy());
}

TEST_F(SummonTest, EachPlacementStyleOffersItsCells) {
    TestActor* actor = summoner();
    level.wall(kSummonerCell + MapPoint(1, 0));
    // The summoner has four orthogonal neighbours. The wall takes the one at offset (1, 0), which
    // leaves three.
    std::vector<MapPoint> cross =
        summonFor(actor, summonModel({"Imp"}, SpawnerLocationAndAdjacentLocations, 1))
            ->getTargetingOffsets(1);
    EXPECT_EQ(3u, cross.size());
    EXPECT_EQ(cross.end(), std::find(cross.begin(), cross.end(), MapPoint(1, 0)));

    // Well-formed texts become offsets in the order given, and the text without a comma is
    // dropped. Numbers too large for a coordinate are clamped, so 99999999999 becomes 100000 and
    // its negative becomes -100000. The wall has no say here, since none of these offsets points
    // at it.
    std::vector<std::string> texts = {"3,-2", "0,0", "no comma", "99999999999,-99999999999"};
    SummonMonster* custom = summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 1, texts));
    EXPECT_EQ((std::vector<MapPoint>{{3, -2}, {0, 0}, {100000, -100000}}), custom->getTargetingOffsets(1));
    // Without params the custom style falls back to a wider area of cells around the summoner,
    // from which the walled neighbour is again missing.
    std::vector<MapPoint> ranged =
        summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 1))->getTargetingOffsets(1);
    EXPECT_GT(ranged.size(), 20u);
    EXPECT_EQ(ranged.end(), std::find(ranged.begin(), ranged.end(), MapPoint(1, 0)));

    // Around the players' mean cell (5, 5): a rim cell whose next cell outward is a wall is left out.
    playerOn(MapPoint(4, 4));
    playerOn(MapPoint(6, 6), PlayerClassCrusader);
    // Cell (5, 9) is offset (0, 4) from the mean cell, one step further out than (0, 3). That
    // blocks the starting cell of a walk to (0, 3), so exactly this offset disappears from the
    // full mask.
    level.wall(MapPoint(5, 9));
    std::vector<MapPoint> rim =
        summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeOffscreen, 1))->getTargetingOffsets(1);
    const std::vector<MapPoint>& all = TileMask::createFogLoSTileMask()->getContainedOffsets();
    EXPECT_EQ(all.size() - 1, rim.size());
    EXPECT_EQ(rim.end(), std::find(rim.begin(), rim.end(), MapPoint(0, 3)));
}

TEST_F(SummonTest, AnOffscreenSummonWalksInFromOneCellOutAroundThePlayers) {
    playerOn(MapPoint(4, 5));
    TestActor* actor = summoner();
    SummonMonster* summon = summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeOffscreen, 1));
    // The target is given relative to the summoner, as offset (3, 0), but an offscreen summon
    // applies that offset to the players. With the one player at (4, 5) the landing cell becomes
    // (7, 5), and the monster starts one cell further out at (8, 5).
    summon->setTargetLocation(kSummonerCell + MapPoint(3, 0));
    summon->beginExecution();
    const MapPoint landing(7, 5);
    // Checked before any time passes: the action has to replace its target as soon as it begins.
    EXPECT_EQ(landing, summon->getTargetLocation());
    Monster* monster = nullptr;
    // Steps one frame at a time, for up to a second, to catch the monster in the frame it appears.
    // By then it may have moved a little, hence the tolerance of 4 points around its starting
    // cell, and it is still nearly transparent.
    for (int frame = 0; frame < 30 && monster == nullptr; ++frame) {
        advance(1.0 / 30.0, 1.0f / 30.0f);
        monster = dynamic_cast<Monster*>(level.map()->actorAtPoint(landing));
    }
    ASSERT_NE(nullptr, monster);
    EXPECT_NEAR(VTLMap::centerOfPoint(MapPoint(8, 5)).x, monster->getPositionX(), 4.0f);
    EXPECT_LT(monster->getSprite()->getOpacity(), 60);
    EXPECT_EQ(DirectionLeft, monster->getDirection());
    advance(1.0, 1.0f / 30.0f);
    EXPECT_EQ(VTLMap::centerOfPoint(landing), monster->getPosition());
    EXPECT_EQ(1, std::count(tap->seen.begin(), tap->seen.end(), "20"));
}

TEST_F(SummonTest, ADoorwaySummonerOpensItsDoorForTheWalkAndShutsItAgain) {
    TestActor* actor = summoner();
    level.map()->addClosedDoor(kSummonerCell);
    SummonMonster* summon = summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 3));
    summon->setTargetLocation(kTargetCell);
    summon->beginExecution();
    // Picks a moment in the middle of the walk. The map already records the monster on the target
    // cell while its node is still to the left of that cell's centre.
    advance(0.45, 1.0f / 30.0f);
    EXPECT_FALSE(level.map()->isClosedDoorAtLocation(kSummonerCell)) << "open during the walk";
    Actor* monster = level.map()->actorAtPoint(kTargetCell);
    ASSERT_NE(nullptr, monster);
    EXPECT_LT(monster->getPositionX(), VTLMap::centerOfPoint(kTargetCell).x);
    advance(0.5, 1.0f / 30.0f);
    EXPECT_TRUE(level.map()->isClosedDoorAtLocation(kSummonerCell));
    EXPECT_EQ(VTLMap::centerOfPoint(kTargetCell), monster->getPosition());
    // The note that this cast opened the door has to be cleared again, because the same action
    // object is used for the next cast.
    EXPECT_FALSE(summon->openedDoorThisCast());

    // Off the doorway, a later cast touches no door.
    level.map()->moveActorToPoint(actor, MapPoint(8, 10));
    // The test opens the door itself and casts from (8, 10). If the action still remembered the
    // earlier door, it would shut this one at the end of the walk.
    level.map()->openDoorAtLocation(kSummonerCell);
    cast(summon, MapPoint(9, 10));
    EXPECT_FALSE(level.map()->isClosedDoorAtLocation(kSummonerCell));
}

TEST_F(SummonTest, WithoutAnimationsTheDoorStaysShutAndTheMonsterStandsAtOnce) {
    TestActor* actor = summoner();
    level.map()->addClosedDoor(kSummonerCell);
    SummonMonster* summon = summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 1));
    summon->setTargetLocation(kTargetCell);
    getGameSettings()->noAnimationToggled = true;
    summon->beginExecutionNoAnimation();
    // A short wait instead of the two seconds of cast, so a monster that still walked in would be
    // caught away from the centre.
    advance(0.15, 1.0f / 30.0f);
    Actor* monster = level.map()->actorAtPoint(kTargetCell);
    ASSERT_NE(nullptr, monster);
    EXPECT_EQ(VTLMap::centerOfPoint(kTargetCell), monster->getPosition());
    EXPECT_TRUE(level.map()->isClosedDoorAtLocation(kSummonerCell));
    EXPECT_EQ((std::vector<std::string>{"34", "17", "20"}), tap->seen);
}

TEST_F(SummonTest, TheCandyClownCastsWithFlour) {
    TestActor* clown = summoner("Candy Clown");
    SummonMonster* summon = summonFor(clown, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 1));
    cast(summon, kTargetCell);
    // The cast picks one of two sounds, so the test counts both and expects a single play in
    // total.
    EXPECT_EQ(1, level.timesPlayed("Candy_Clown_Cast1.wav") + level.timesPlayed("Candy_Clown_Cast2.wav"));
    engine::Sprite* flour = nullptr;
    // The summoned monster stands on the same centre as the flour, so position alone can't tell
    // them apart. The flour is the sprite there that is not an Actor.
    for (const engine::RefPtr<engine::Node>& child : level.map()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
        if (sprite != nullptr && child->getPosition() == VTLMap::centerOfPoint(kTargetCell) &&
            dynamic_cast<Actor*>(child.get()) == nullptr) {
            flour = sprite;
        }
    }
    ASSERT_NE(nullptr, flour);
    EXPECT_EQ(clown->getZOrder() + 50, flour->getZOrder());
}

TEST_F(SummonTest, ACastOntoACellThatCannotTakeTheMonsterPlacesNothing) {
    struct Case {
        const char* name;
        MapPoint target;
        bool occupied;
    };
    for (bool animated : {true, false}) {
        for (const Case& c :
             {Case{"off the map", MapPoint(0, 3), false}, Case{"taken since", kTargetCell, true}}) {
            SCOPED_TRACE(std::string(c.name) + (animated ? " animated" : " quick"));
            TearDown();
            SetUp();
            TestActor* actor = summoner();
            // In the case without an occupant, other is null. The later comparison with
            // actorAtPoint then means "still empty" in one case and "still the same actor" in the
            // other.
            TestActor* other = c.occupied ? level.place(TestActor::create("Other"), c.target) : nullptr;
            SummonMonster* summon = summonFor(actor, summonModel({"Imp"}, SpawnerPlacementTypeCustom, 2));
            cast(summon, c.target, animated);
            // No spawn entry, yet the closing pair is still posted, so whoever waits for the
            // action to end is not left waiting.
            EXPECT_EQ((std::vector<std::string>{"17", "20"}), tap->seen);
            EXPECT_EQ(0u, actor->getSummons()->count());
            EXPECT_EQ(other, level.map()->actorAtPoint(c.target));
            EXPECT_TRUE(action_contract::occupancyFaults(level.map()).empty());
        }
    }
}

TEST_F(SummonTest, AModelWithoutKindsSummonsNothing) {
    TestActor* actor = summoner();
    SummonMonster* summon = summonFor(actor, summonModel({}, SpawnerPlacementTypeCustom, 2));
    EXPECT_FLOAT_EQ(0.0f, summon->utilityOfExecution());
    // The cast goes ahead although the utility is 0, because execution can be started without
    // asking first. It must still report its end.
    cast(summon, kTargetCell);
    EXPECT_EQ((std::vector<std::string>{"17", "20"}), tap->seen);
    EXPECT_EQ(nullptr, level.map()->actorAtPoint(kTargetCell));
}

TEST(SummonContract, SummonsKeepTheContract) {
    // Target 0 leaves the cell empty, 1 puts an actor on it and 2 makes it a wall. The number is
    // captured by value, so each scene keeps its own case.
    for (int target = 0; target < 3; ++target) {
        SCOPED_TRACE(target);
        action_contract::expectContract([target](LevelStage& stage) {
            engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/spells");
            defineMonster("Imp");
            TestActor* actor = stage.place(TestActor::create("Summoner", 30.0f), kSummonerCell);
            actor->setOriginalTeam(TeamMonsters);
            if (target == 1) {
                stage.place(TestActor::create("Other"), kTargetCell);
            } else if (target == 2) {
                stage.wall(kTargetCell);
            }
            auto* agentsController = AgentActionsController::createWithAgents(engine::Array::create());
            agentsController->registerForMessages();
            TurnAction* summon = stage.controllerOf(actor)->buildTurnActionFromModel(
                summonModel({"Imp"}, SpawnerPlacementTypeCustom, 2));
            summon->setTargetLocation(kTargetCell);
            // The agents' controller is returned beside the action, since nothing in this function
            // holds on to it after the return.
            return action_contract::Stage{summon, {agentsController}};
        });
    }
    // There is no TearDown here, so the shared definition table is cleared by hand once the scenes
    // are done.
    resetMonsterDefinitions();
}

}  // namespace

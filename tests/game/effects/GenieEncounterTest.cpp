/*
 * Plays the Genie's boss fight from set-up to outro on a test arena: hiding in the lamp, being
 * called out, spawning beetles, dying, and being saved and restored. Tests open a new level or one
 * with the fight under way, then drive it by turn ends, Genie actions, deaths and frames, and
 * compare the model, the map, the sounds and the recorded messages. Two clocks matter: turn ends
 * heal the Genie and bring beetles, while its own actions advance the state and fight counters.
 * Random results are scripted by seeding just before the step that draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelAtlas.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/effects/GenieModel.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/items/SuperItem.h"

namespace {

using namespace boss_test;
using turn_test::d100;
using turn_test::Draw;
using turn_test::seedForDraws;

// Cells are 40 units wide, so the centre of (23, 22) is (23 * 40 + 20, 22 * 40 + 20) = (940, 900),
// the position the tests expect once the Genie is out.
const MapPoint kGenieCell(23, 22);
const MapPoint kLampCell(23, 21);
const MapPoint kSpawnerCell(23, 19);
const MapPoint kHidingCell(2, 2);
const MapPoint kStartCell(21, 8);

// The dead actor's animation as the controllers registered before its own see its death.
class DeathProbe : public VTLController {
public:
    // Registers itself at once, so the moment of creation fixes its place in the delivery order:
    // after controllers registered earlier and before those registered later.
    static DeathProbe* create() {
        auto* probe = new DeathProbe();
        probe->autorelease();
        probe->registerForMessages();
        return probe;
    }
    void initializeDefaultRegistry() override { addMessageTypeToRegistry(MessageTypeActorDied); }
    void updateWithMessage(VTLMessage* message) override {
        if (auto* actor = dynamic_cast<Actor*>(message->objectForArg(MessageArgActor))) {
            seen.push_back(actor->getName() + " " + actor->getCurrentAnimationName());
        }
    }
    std::vector<std::string> seen;
};

// The four pointers do not own anything. They belong to the arena opened last, so a test that
// opens, restores or tears down must fetch them again before using them.
class GenieEncounterTest : public BossArenaTest {
protected:
    void open(MapPoint playerCell = kStartCell) {
        map = openArena(1, playerCell);
        genie = monsterNamed("Genie");
        lamp = monsterNamed("Lamp");
        model = modelOn<GenieModel>(genie);
    }
    // The arena with a fight already under way, as a loaded run starts it.
    void openInFight(const std::string& keys, MapPoint playerCell = kStartCell) {
        // Opens a new arena first and then swaps in a model restored from the given keys. The
        // pointer that open stored is therefore fetched again.
        open(playerCell);
        giveSavedModel<GenieModel>(genie, "GenieBuff", "#fightBegan:1\n" + keys);
        model = modelOn<GenieModel>(genie);
        // Opening the arena may already have played music; clearing leaves just the calls made by
        // the set-up with the restored model.
        audio.clearCalls();
        registerControllers(map);
        // A saved Genie in the lamp was saved where it hides.
        if (model->getCurrentState() == GenieModel::kInLamp) {
            map->moveActorToPoint(genie, kHidingCell);
            genie->setStunned(1.0f);
        }
    }
    // The Genie goes into the lamp at the first turn end of the level.
    void hide() {
        // The assertion ends this helper alone. The calling test goes on after a failure here.
        endTurn();
        ASSERT_EQ(model->getCurrentState(), GenieModel::kInLamp);
    }
    bool passable(MapPoint cell) const { return map->getTileAtPoint(cell)->getTraversable(); }
    // The texts of the level's rising numbers.
    std::vector<std::string> numbers() const {
        std::vector<std::string> shown;
        // The list follows the layer's order of children, and children that are not labels are
        // passed over.
        for (const auto& child : map->getNumbersLayer()->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child.get())) {
                shown.push_back(label->getString());
            }
        }
        return shown;
    }
    std::vector<std::string> spawnedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : recorder->entries) {
            if (entry.message->getType() == MessageTypeAgentSpawned) {
                names.push_back(static_cast<Actor*>(entry.message->objectForArg(MessageArgActor))->getName());
            }
        }
        return names;
    }
    // The cell is set before spawning, because the map is given nothing but the monster. The
    // helper registers no controllers; a test that needs them calls registerFor.
    Monster* standIn(const char* name, MapPoint cell) {
        Monster* monster = Monster::createMonsterWithName(name);
        monster->setMapPoint(cell);
        map->spawnNewMonster(monster);
        return monster;
    }
    // Events are noticed at frame boundaries, so a time may be off by one frame. The tiny extra
    // absorbs rounding.
    static void expectAt(double actual, double expected) { EXPECT_NEAR(actual, expected, kFrame + 1e-6); }

    VTLMap* map = nullptr;
    Monster* genie = nullptr;
    Monster* lamp = nullptr;
    GenieModel* model = nullptr;
};

// A new level leaves the way in at (23, 15) open and plays the zone's looping music. With the
// fight begun the same way is shut from (23, 13) to (23, 15) and the boss music plays instead.
TEST_F(GenieEncounterTest, TheSetUpChoosesMusicAndDoorsByWhetherTheFightBegan) {
    open();
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"GenieZone.mp3"});
    EXPECT_TRUE(musicLoops("GenieZone.mp3"));
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.1f);
    EXPECT_EQ(map->getLevelMusic(), "GenieZone.mp3");
    EXPECT_TRUE(passable(MapPoint(23, 15)));
    for (MapPoint cell : {MapPoint(16, 18), MapPoint(18, 18), MapPoint(28, 18), MapPoint(30, 18)}) {
        EXPECT_FALSE(passable(cell)) << cell.x;
    }
    EXPECT_TRUE(map->isClosedDoorAtLocation(MapPoint(16, 21)));
    EXPECT_TRUE(map->isClosedDoorAtLocation(MapPoint(28, 21)));

    openInFight("#currentState:1\n");
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"Genie.mp3"});
    EXPECT_EQ(map->getLevelMusic(), "Genie.mp3");
    for (MapPoint cell : {MapPoint(23, 13), MapPoint(23, 14), MapPoint(23, 15)}) {
        EXPECT_FALSE(passable(cell)) << cell.y;
    }
    EXPECT_TRUE(map->isClosedDoorAtLocation(MapPoint(23, 15)));
    EXPECT_TRUE(map->isClosedDoorAtLocation(MapPoint(16, 21)));
}

// The first tick of the Genie or the first turn end finds it: it shows its frame, gets its tail and,
// before the fight, fades into the lamp, which is stunned with it and cannot be targeted.
TEST_F(GenieEncounterTest, ANewLevelsGenieGoesIntoTheLampAtItsFirstTickOrTurnEnd) {
    for (bool byTurnEnd : {true, false}) {
        SCOPED_TRACE(byTurnEnd ? "turn end" : "tick");
        open();
        // Passing time alone must not send the Genie away; it takes a tick or a turn end.
        frames(1.0);
        EXPECT_EQ(genie->getMapPoint(), kGenieCell);
        EXPECT_EQ(map->actorAtPoint(kGenieCell), genie);
        byTurnEnd ? endTurn() : endActionOf(genie);
        // A further tick right after the hiding must leave everything as it is.
        endActionOf(genie);
        EXPECT_EQ(genie->getMapPoint(), kHidingCell);
        EXPECT_EQ(map->actorAtPoint(kGenieCell), nullptr);
        EXPECT_EQ(genie->getStunned(), 1.0f);
        EXPECT_EQ(lamp->getStunned(), 1.0f);
        EXPECT_FALSE(lamp->getPlayerCanTarget());
        EXPECT_EQ(lamp->getDirection(), DirectionDown);
        EXPECT_EQ(lamp->getZOrder(), 2);
        EXPECT_EQ(genie->getSprite()->getDisplayName(), "Genie_01.png");
        ASSERT_NE(model->getTailSprite(), nullptr);
        EXPECT_EQ(model->getTailSprite()->getParent(), genie->getSprite());
        EXPECT_EQ(model->getTailSprite()->getZOrder(), -1);
        EXPECT_EQ(model->getTailSprite()->getOpacity(), 0);
        EXPECT_EQ(model->getTailSprite()->numberOfRunningActions(), 1u);
        // Half a second is enough for the fade to finish. Going into the lamp is not a cutscene,
        // so the turns were never held.
        frames(0.5);
        EXPECT_EQ(genie->getSprite()->getOpacity(), 0);
        EXPECT_EQ(recorder->count(MessageTypeHoldTurns), 0);
        // Gives the next pass a fresh fixture. Ending on SetUp keeps the calls paired, since the
        // framework runs its own TearDown after the last pass. The other looping tests do the
        // same.
        TearDown();
        SetUp();
    }
}

TEST_F(GenieEncounterTest, APlayerOnTheSpawnerCallsAHiddenGenieOutOnceAndNothingElse) {
    open(kSpawnerCell);
    endTurn();
    // In at the turn end's heal, then called out by the player standing on the tile.
    EXPECT_EQ(recorder->count(MessageTypeGenieSpawnerOccupied), 1);
    EXPECT_EQ(model->getCurrentState(), GenieModel::kOut);
    EXPECT_EQ(genie->getMapPoint(), kGenieCell);
    EXPECT_EQ(genie->getPosition(), engine::Vec2(940.0f, 900.0f));
    EXPECT_EQ(genie->getStunned(), 0.0f);
    EXPECT_EQ(lamp->getStunned(), 0.0f);
    EXPECT_EQ(model->getTailSprite()->getOpacity(), 255);
    EXPECT_EQ(timesPlayed("genie-lamp-exit.wav"), 1);
    // The exact order matters: the turn end leads to the spawner message, and that one makes the
    // Genie hold the turns and start the cutscene.
    EXPECT_EQ(recorder->types(), (std::vector<int>{MessageTypeTurnEnded, MessageTypeGenieSpawnerOccupied,
                                                   MessageTypeHoldTurns, MessageTypeCutsceneBegan}));
    // The player still stands there, so the message comes a second time. A Genie already out
    // ignores it, and hold and sound stay at one.
    endTurn();
    EXPECT_EQ(recorder->count(MessageTypeGenieSpawnerOccupied), 2);
    EXPECT_EQ(model->getCurrentState(), GenieModel::kOut);
    EXPECT_EQ(recorder->count(MessageTypeHoldTurns), 1);
    EXPECT_EQ(timesPlayed("genie-lamp-exit.wav"), 1);
}

TEST_F(GenieEncounterTest, TheIntroRunsItsStepsOnTimeAndBeginsTheFight) {
    open(kSpawnerCell);
    endTurn();
    const std::vector<std::string> texts = {"I, the Golden Genie of the Bandit Hole, can grant you any wish.",
                                            "Peace...", "Love...", "......................"};
    // The camera stops following its default point and looks at the scene until the cutscene ends.
    EXPECT_EQ(map->getTrackDefFocusPoint(), false);
    EXPECT_EQ(map->getFocusPoint(), engine::Vec2(940.0f, 800.0f));
    // Just past the second text at 6.0 s, when the peace beetle appears.
    frames(6.1);
    EXPECT_EQ(recorder->texts(MessageTypeCutsceneTextRequested),
              std::vector<std::string>(texts.begin(), texts.begin() + 2));
    ASSERT_NE(model->getPeaceBeetleSprite(), nullptr);
    EXPECT_EQ(model->getPeaceBeetleSprite()->getParent(), map);
    // The sprite sits at the corner of cell (21, 19): 21 * 40 = 840 and 19 * 40 = 760. The love
    // beetle's 1000 is 25 * 40 in the same way.
    EXPECT_EQ(model->getPeaceBeetleSprite()->getPosition(), engine::Vec2(840.0f, 760.0f));
    EXPECT_EQ(timesPlayed("genie-spawn-beetle.wav"), 1);
    // The clock now stands at 14.8 s, after all four texts and just before the cast that begins
    // the fight.
    frames(8.7);
    EXPECT_EQ(recorder->texts(MessageTypeCutsceneTextRequested), texts);
    EXPECT_EQ(model->getLoveBeetleSprite()->getPosition(), engine::Vec2(1000.0f, 760.0f));
    EXPECT_FALSE(model->getFightBegan());
    // At 19.0 s the cast is over and each beetle's cell has its potion: energy at (21, 19), health
    // at (25, 19).
    frames(4.2);
    EXPECT_TRUE(model->getFightBegan());
    EXPECT_EQ(timesPlayed("genie-cast-2.wav"), 1);
    EXPECT_EQ(timesPlayed("explode-large.wav"), 1);
    ASSERT_NE(map->getTileAtPoint(MapPoint(21, 19))->getItem(), nullptr);
    EXPECT_EQ(map->getTileAtPoint(MapPoint(21, 19))->getItem()->getName(), "Energy Potion");
    EXPECT_EQ(map->getTileAtPoint(MapPoint(25, 19))->getItem()->getName(), "Health Potion");
    // Runs well past the end, so that a second release or a late extra message would show in the
    // counts.
    frames(5.0);
    EXPECT_EQ(model->getPeaceBeetleSprite(), nullptr);
    EXPECT_EQ(recorder->count(MessageTypeCutsceneEnded), 1);
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 1);
    expectAt(recorder->timeOf(MessageTypeCutsceneTextRequested, 0), 1.0);
    expectAt(recorder->timeOf(MessageTypeCutsceneTextRequested, 1), 6.0);
    expectAt(recorder->timeOf(MessageTypeCutsceneTextRequested, 2), 8.4);
    expectAt(recorder->timeOf(MessageTypeCutsceneTextRequested, 3), 10.8);
    // 14.8 s plus half of the 0.6 s cast plus 0.4 s.
    expectAt(recorder->timeOf(MessageTypeItemDropped), 15.5);
    // 14.8 s, half of the 0.6 s cast, 0.4 s, 2.5 s and 1 s.
    expectAt(recorder->timeOf(MessageTypeCutsceneEnded), 19.0);
    expectAt(recorder->timeOf(MessageTypeReleaseTurns), 19.0);
    EXPECT_EQ(recorder->count(MessageTypeItemDropped), 2);
    EXPECT_EQ(musicPlayed().back(), "Genie.mp3");
    EXPECT_TRUE(map->getTrackDefFocusPoint());
    EXPECT_FALSE(passable(MapPoint(23, 14)));
    EXPECT_TRUE(map->isClosedDoorAtLocation(MapPoint(23, 15)));
    EXPECT_EQ(recorder->count(MessageTypeHoldTurns), 1);
}

// A monster on the peace beetle's cell moves the beetle to its first free neighbour from the drawn
// direction on; the potion still falls on the nominal cell.
TEST_F(GenieEncounterTest, ABlockedBeetleCellTakesTheFirstFreeNeighbourFromTheDrawnDirection) {
    open(kSpawnerCell);
    // Blocks the nominal cell with a monster and the cell to its right with a wall, so two choices
    // fail before one succeeds.
    Monster* blocker = standIn("Skeleton", MapPoint(21, 19));
    map->getTileAtPoint(MapPoint(22, 19))->setTraversable(false);
    endTurn();
    frames(5.9);
    // Seeded at 5.9 s, shortly before the beetle appears at 6.0 s, so that the direction is the
    // first number drawn. The accepted result 1 stands for right.
    seedForDraws({Draw{0, 3, 1, 1}});
    frames(0.3);
    // Right is a wall, so down comes next.
    EXPECT_EQ(model->getPeaceBeetleSprite()->getPosition(), engine::Vec2(840.0f, 720.0f));
    // Goes to 16.2 s, past the potions' fall at 15.5 s.
    frames(10.0);
    EXPECT_EQ(map->actorAtPoint(MapPoint(21, 19)), blocker);
    SuperItem* potion = map->getTileAtPoint(MapPoint(21, 19))->getItem();
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->getName(), "Energy Potion");
}

// Out of the lamp at least 9 ticks pass before a 20 % roll can send it back; inside, 9 ticks before an
// 85 % roll can bring it out. Nothing is drawn before.
TEST_F(GenieEncounterTest, StateChangesWaitNineTicksThenRoll) {
    struct Case {
        int state;
        // The number a d100 roll must beat: 80 leaves a 20 % chance to go in, 15 leaves 85 % to
        // come out.
        int check;
        bool rollPasses;
        int after;
    };
    const Case cases[] = {
        {GenieModel::kOut, 80, false, GenieModel::kOut},
        {GenieModel::kOut, 80, true, GenieModel::kInLamp},
        {GenieModel::kInLamp, 15, false, GenieModel::kInLamp},
        {GenieModel::kInLamp, 15, true, GenieModel::kOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state * 10 + c.rollPasses);
        openInFight("#currentState:" + std::to_string(c.state) + "\n");
        // The first tick stands outside the check below, because it also sets the Genie up.
        endActionOf(genie);
        for (int tick = 2; tick <= 8; ++tick) {
            // Reads the first number of a seed, seeds again and ticks. Getting the same number
            // afterwards proves that the tick drew nothing.
            srand48(3);
            const long next = lrand48();
            srand48(3);
            endActionOf(genie);
            EXPECT_EQ(lrand48(), next) << "tick " << tick << " drew";
        }
        EXPECT_EQ(model->getCurrentState(), c.state);
        // The ninth tick is the first that may roll, so the seed is set directly before it.
        seedForDraws({d100(c.check, c.rollPasses)});
        endActionOf(genie);
        EXPECT_EQ(model->getCurrentState(), c.after);
        // A failed roll keeps counting and leaves 9, so the next tick may roll again. A change of
        // state starts the count at 0.
        EXPECT_EQ(model->getTurnsInCurrentState(), c.after == c.state ? 9 : 0);
        const char* line = c.after == GenieModel::kOut ? "Genie left the lamp!" : "Genie entered the lamp!";
        EXPECT_EQ(recorder->count(MessageTypeLogRequested), c.after == c.state ? 0 : 1);
        if (c.after != c.state) {
            EXPECT_EQ(recorder->texts().back(), line);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GenieEncounterTest, TheRangedDamageGrowsEveryTwentyFightTicks) {
    // Starting at 18 puts the first tick of the loop at 19, one short of the first increase.
    openInFight("#currentState:0\n#fightDuration:18\n");
    genie->setRangedDamageMin(2);
    genie->setRangedDamageMax(4);
    std::vector<int> minimums;
    for (int tick = 19; tick <= 41; ++tick) {
        // No state change gets in the way: every roll fails.
        seedForDraws({d100(80, false)});
        endActionOf(genie);
        minimums.push_back(genie->getRangedDamageMin());
    }
    // The index is the tick less 19: entry 1 is tick 20, entry 20 is tick 39 and entry 21 is tick
    // 40. The minimum goes 2, 3, 4 at ticks 20 and 40, and the maximum rises with it from 4 to 6.
    EXPECT_EQ(model->getFightDuration(), 41);
    EXPECT_EQ(minimums.front(), 2);
    EXPECT_EQ(minimums[1], 3);
    EXPECT_EQ(minimums[20], 3);
    EXPECT_EQ(minimums[21], 4);
    EXPECT_EQ(genie->getRangedDamageMax(), 6);
}

// The number shown over the lamp is the whole part of the new health less the whole part of the old.
TEST_F(GenieEncounterTest, AHiddenGenieHealsFifteenAtEveryTurnEndShownOverTheLamp) {
    struct Case {
        float health;
        float healed;
        std::vector<std::string> shown;
    };
    // 10.5 becomes 25.5 and shows 25 - 10 = 15. 39.5 is capped at 40 and shows 40 - 39 = 1, though
    // just half a point was gained. At full health no number appears.
    const Case cases[] = {{10.5f, 25.5f, {"15"}}, {39.5f, 40.0f, {"1"}}, {40.0f, 40.0f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        open();
        genie->setMaxHealth(40.0f);
        genie->setHealth(c.health);
        // One turn end does both: the Genie goes into the lamp and is healed there.
        endTurn();
        EXPECT_FLOAT_EQ(genie->getHealth(), c.healed);
        EXPECT_EQ(numbers(), c.shown);
        if (!c.shown.empty()) {
            auto* label = static_cast<engine::Node*>(map->getNumbersLayer()->getChildren()[0].get());
            EXPECT_EQ(label->getPosition(), lamp->getPosition() + engine::Vec2(0.0f, 10.0f));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(GenieEncounterTest, TheKindOfBeetleIsDrawnOneToTwenty) {
    // 1 and 2 have a beetle of their own; 3 and 20 check both ends of the range that gives the
    // golden one.
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "Peace Beetle"}, {2, "Love Beetle"}, {3, "Golden Beetle"}, {20, "Golden Beetle"}};
    for (const auto& [roll, name] : cases) {
        SCOPED_TRACE(roll);
        openInFight("#currentState:1\n");
        // Two numbers are drawn in this order while the lamp lives: first whether a beetle comes,
        // then its kind.
        seedForDraws({d100(33, true), Draw{1, 20, roll, roll}});
        endTurn();
        EXPECT_EQ(spawnedNames(), std::vector<std::string>{name});
        ASSERT_EQ(model->getSpawnedBeetles().size(), 1u);
        EXPECT_EQ(model->getSpawnedBeetles()[0]->getMapPoint(), kSpawnerCell);
        EXPECT_EQ(map->actorAtPoint(kSpawnerCell), model->getSpawnedBeetles()[0]);
        TearDown();
        SetUp();
    }
}

// The draws are left unscripted, so thirty turn ends give a wrongly allowed roll ample chance to
// show itself as a spawn.
TEST_F(GenieEncounterTest, NoBeetleWithAPlayerOnTheSpawnerOrWithTheLampAliveAndTheGenieOut) {
    openInFight("#currentState:0\n");
    for (int turn = 0; turn < 30; ++turn) {
        endTurn();
    }
    EXPECT_EQ(recorder->count(MessageTypeAgentSpawned), 0);

    openInFight("#currentState:1\n", kSpawnerCell);
    // The player calls the Genie out at the first turn end; from then on the tile is taken.
    for (int turn = 0; turn < 30; ++turn) {
        endTurn();
    }
    EXPECT_EQ(recorder->count(MessageTypeAgentSpawned), 0);
}

// With the lamp gone the Genie comes out for good and a beetle crawls out at every turn end, without a
// roll, while fewer than three are listed and the tile is free.
TEST_F(GenieEncounterTest, DestroyingTheLampBringsTheGenieOutForGoodAndBeetlesAtEveryTurnEnd) {
    openInFight("#currentState:1\n");
    // The beetle of this turn end depends on an unscripted roll, so the count before the lamp's
    // death may be 0 or 1 and the sums below allow for both.
    endTurn();
    const int spawnedBefore = recorder->count(MessageTypeAgentSpawned);
    kill(lamp);
    EXPECT_EQ(model->getCurrentState(), GenieModel::kOut);
    EXPECT_EQ(recorder->texts().back(), "Genie left the lamp!");
    EXPECT_EQ(genie->getMapPoint(), kGenieCell);
    // With the lamp alive, forty ticks would leave room for many 20 % rolls back inside.
    for (int tick = 0; tick < 40; ++tick) {
        endActionOf(genie);
    }
    EXPECT_EQ(model->getCurrentState(), GenieModel::kOut);
    int listed = static_cast<int>(model->getSpawnedBeetleEntries());
    for (int turn = 0; turn < 4; ++turn) {
        // Each new beetle walks off the tile, as the monster side would move it.
        if (Actor* onTile = map->actorAtPoint(kSpawnerCell)) {
            // The spawner must be free for the next beetle. The target cells (20, 17) to (23, 17)
            // differ by turn, so the beetles do not pile up.
            map->moveActorToPoint(onTile, MapPoint(20 + turn, 17));
        }
        endTurn();
        // One more for each turn end until three are listed; the fourth turn then adds nothing
        // when the list is already full.
        listed = std::min(listed + 1, 3);
        EXPECT_EQ(static_cast<int>(model->getSpawnedBeetleEntries()), listed) << turn;
    }
    // Three are listed in the end. If one had come before the lamp died, two are new, otherwise
    // three.
    EXPECT_EQ(recorder->count(MessageTypeAgentSpawned) - spawnedBefore, 3 - (spawnedBefore > 0 ? 1 : 0));
}

// Dead beetles stay listed until dropped, one at each turn end.
TEST_F(GenieEncounterTest, DeadBeetlesLeaveTheListOnePerTurnEnd) {
    openInFight("#currentState:1\n");
    kill(lamp);
    // Three turn ends with the lamp dead and the tile cleared fill the list without any roll for
    // the chance.
    for (int turn = 0; turn < 3; ++turn) {
        if (Actor* onTile = map->actorAtPoint(kSpawnerCell)) {
            map->moveActorToPoint(onTile, MapPoint(20 + turn, 17));
        }
        endTurn();
    }
    ASSERT_EQ(model->getSpawnedBeetleEntries(), 3u);
    // A copy, so the indices below still name the same beetles once the model's list has shrunk.
    std::vector<Monster*> beetles = model->getSpawnedBeetles();
    kill(beetles[0]);
    kill(beetles[2]);
    // Closes the spawner, so no new beetle hides the removal being tested.
    map->getTileAtPoint(kSpawnerCell)->setTraversable(false);
    endTurn();
    // The first and third are dead, but one turn end drops the first alone. The third follows at
    // the next.
    EXPECT_EQ(model->getSpawnedBeetles(), (std::vector<Monster*>{beetles[1], beetles[2]}));
    endTurn();
    EXPECT_EQ(model->getSpawnedBeetles(), std::vector<Monster*>{beetles[1]});
}

TEST_F(GenieEncounterTest, OtherDeathsPlayTheirExitWhileTheGenieLives) {
    openInFight("#currentState:1\n");
    // Created after the arena's controllers and before the beetle and the skeleton exist, so it
    // hears their deaths ahead of controllers registered for them later.
    DeathProbe* probe = DeathProbe::create();
    kill(lamp);
    Monster* beetle = nullptr;
    // With the lamp dead there is no roll for the chance; the kind is the first draw, and 5 gives
    // a golden beetle.
    seedForDraws({Draw{1, 20, 5, 5}});
    endTurn();
    beetle = model->getSpawnedBeetles().at(0);
    Monster* skeleton = standIn("Skeleton", MapPoint(25, 17));
    registerFor(skeleton);
    // Drops the lamp's own death, which the probe has recorded as well.
    probe->seen.clear();
    kill(beetle);
    kill(skeleton);
    ASSERT_EQ(probe->seen.size(), 2u);
    // The beetle already shows its exit at this point in the delivery, while the skeleton is still
    // in an idle animation, so the early exit is not given to every monster that dies.
    EXPECT_EQ(probe->seen[0], "Golden Beetle exit");
    EXPECT_EQ(probe->seen[1].rfind("Skeleton idle-", 0), 0u) << probe->seen[1];
}

TEST_F(GenieEncounterTest, TheGeniesDeathKillsTheLampAndPlaysTheOutro) {
    openInFight("#currentState:1\n");
    endTurn();
    // A single seed serves all nine ticks, since the first eight draw nothing and the ninth takes
    // the scripted roll.
    seedForDraws({d100(15, true)});
    for (int tick = 0; tick < 9; ++tick) {
        endActionOf(genie);
    }
    ASSERT_EQ(model->getCurrentState(), GenieModel::kOut);
    recorder->clear();
    kill(genie);
    // The Genie's death comes first, the lamp's follows from it, and then the turns are held for
    // the outro.
    EXPECT_EQ(recorder->types(),
              (std::vector<int>{MessageTypeActorDied, MessageTypeActorDied, MessageTypeHoldTurns}));
    EXPECT_EQ(recorder->entries[1].message->objectForArg(MessageArgActor), lamp);
    EXPECT_EQ(lamp->getHealth(), 0.0f);
    // The side passages and the way in all open again.
    for (MapPoint cell : {MapPoint(16, 18), MapPoint(30, 18), MapPoint(23, 13), MapPoint(23, 15),
                          MapPoint(19, 18), MapPoint(27, 18)}) {
        EXPECT_TRUE(passable(cell)) << cell.x << "," << cell.y;
    }
    EXPECT_EQ(audio.callNames().back(), "stopMusic");
    EXPECT_FALSE(map->getTrackDefFocusPoint());
    EXPECT_EQ(map->getRunningScenes(), 1);
    // The music stopped at the death; the closing piece begins around 4 s and plays once without
    // looping.
    frames(4.05);
    EXPECT_EQ(musicPlayed().back(), "BossBeaten.mp3");
    EXPECT_FALSE(musicLoops("BossBeaten.mp3"));
    // At about 6 s all seventeen explosions have gone off, each with its sound.
    frames(2.0);
    EXPECT_EQ(model->getExplosions()->count(), 17u);
    EXPECT_EQ(timesPlayed("explode-large.wav"), 17);
    // 12.95 s, just before the release at 13.0 s; the next 0.1 s passes it.
    frames(6.9);
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 0);
    frames(0.1);
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 1);
    expectAt(recorder->timeOf(MessageTypeReleaseTurns), 13.0);
    EXPECT_TRUE(map->getTrackDefFocusPoint());
    EXPECT_EQ(map->getRunningScenes(), 0);
    EXPECT_EQ(recorder->count(MessageTypeHoldTurns), 1);
}

// Two pieces always fall at (22, 21) and (24, 21); each of the four other cells gets one on a draw of
// 0 from 0 to 2, drawn in the loop's order.
TEST_F(GenieEncounterTest, TheGoldFallsByItsDrawsThenTheTurnsGoOnAndTheBeetlesDie) {
    openInFight("#currentState:1\n");
    kill(lamp);
    for (int turn = 0; turn < 2; ++turn) {
        if (Actor* onTile = map->actorAtPoint(kSpawnerCell)) {
            map->moveActorToPoint(onTile, MapPoint(20 + turn, 17));
        }
        endTurn();
    }
    const std::vector<Monster*> beetles = model->getSpawnedBeetles();
    ASSERT_EQ(beetles.size(), 2u);
    // One beetle dies beforehand, so the end of the fight has one dead and one living beetle to
    // tell apart.
    kill(beetles[0]);
    recorder->clear();
    // The draws belong to (22, 20), (23, 20), (23, 21) and (24, 20) in this order. The first and
    // third give 0 and so gold; the others give 1 or 2 and so none.
    seedForDraws({Draw{0, 2, 0, 0}, Draw{0, 2, 1, 2}, Draw{0, 2, 0, 0}, Draw{0, 2, 1, 2}});
    // Called directly, so the scripted draws are not used up by anything in the outro.
    model->outroFinished();
    std::vector<MapPoint> golds;
    for (int x = 22; x <= 24; ++x) {
        for (int y = 20; y <= 21; ++y) {
            SuperItem* item = map->getTileAtPoint(MapPoint(x, y))->getItem();
            if (item != nullptr && item->getName() == "Gold") {
                golds.emplace_back(x, y);
            }
        }
    }
    EXPECT_EQ(golds, (std::vector<MapPoint>{MapPoint(22, 20), MapPoint(22, 21), MapPoint(23, 21),
                                            MapPoint(24, 21)}));
    // Four pieces fall, the turns are released, and then the living beetle alone dies. The one
    // killed earlier gets no second death message.
    EXPECT_EQ(recorder->types(),
              (std::vector<int>{MessageTypeItemDropped, MessageTypeItemDropped, MessageTypeItemDropped,
                                MessageTypeItemDropped, MessageTypeReleaseTurns, MessageTypeActorDied}));
    EXPECT_EQ(recorder->entries.back().message->objectForArg(MessageArgActor), beetles[1]);
}

// Fault: the Genie used to come out onto whoever stood on its cell.
TEST_F(GenieEncounterTest, TheGenieComesOutBesideWhoeverStandsOnItsCell) {
    struct Case {
        std::vector<MapPoint> walls;
        bool comesOut;
        MapPoint cell;
    };
    // The search goes up, right, down and left. Down is the lamp's cell and is taken, so each
    // added wall moves the Genie one choice further, and with all three walls it stays in the
    // lamp.
    const Case cases[] = {
        {{}, true, MapPoint(23, 23)},
        {{MapPoint(23, 23)}, true, MapPoint(24, 22)},
        {{MapPoint(23, 23), MapPoint(24, 22)}, true, MapPoint(22, 22)},
        {{MapPoint(23, 23), MapPoint(24, 22), MapPoint(22, 22)}, false, kHidingCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walls.size());
        open();
        hide();
        Monster* blocker = standIn("Skeleton", kGenieCell);
        // The hall's wall stands above the Genie's cell; opened, every neighbour but the lamp's is free.
        map->getTileAtPoint(MapPoint(23, 23))->setTraversable(true);
        for (MapPoint wall : c.walls) {
            map->getTileAtPoint(wall)->setTraversable(false);
        }
        // Posted by hand, so no player has to stand on the spawner.
        post(MessageTypeGenieSpawnerOccupied);
        EXPECT_EQ(model->getCurrentState(), c.comesOut ? GenieModel::kOut : GenieModel::kInLamp);
        EXPECT_EQ(genie->getMapPoint(), c.cell);
        EXPECT_EQ(map->actorAtPoint(kGenieCell), blocker);
        // A Genie that finds no place starts nothing: no hold and no sound, so the turns cannot
        // stay stuck waiting for a cutscene.
        EXPECT_EQ(recorder->count(MessageTypeHoldTurns), c.comesOut ? 1 : 0);
        EXPECT_EQ(timesPlayed("genie-lamp-exit.wav"), c.comesOut ? 1 : 0);
        if (c.comesOut) {
            EXPECT_EQ(map->actorAtPoint(c.cell), genie);
            EXPECT_EQ(genie->getPosition(), VTLMap::centerOfPoint(c.cell));
        }
        TearDown();
        SetUp();
    }
}

// Fault: the catalogue may lack a reward; the step goes on without it.
TEST_F(GenieEncounterTest, RewardsTheCatalogueLacksAreLeftOut) {
    open(kSpawnerCell);
    // The catalogue is swapped after the arena is built, so the level has all it needs and just
    // the rewards cannot be found. The root is then set back for whatever the fight loads.
    resetItemDict();
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/turn");
    initItemDict();
    engine::FileUtils::getInstance().setResourceRoot(VTL_FIXTURES_DIR "/bosses");
    endTurn();
    // Just past 19.0 s, the end of the intro.
    frames(19.1);
    EXPECT_TRUE(model->getFightBegan());
    EXPECT_EQ(recorder->count(MessageTypeItemDropped), 0);
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 1);
    model->outroFinished();
    EXPECT_EQ(recorder->count(MessageTypeItemDropped), 0);
    // One release from the intro and one from the outro: both go through to the end without their
    // items.
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 2);
}

// Fault: the Genie, the lamp and the beetles are the level's; freed, they read as gone, not as dangling
// links.
TEST_F(GenieEncounterTest, FreedBeetlesAndLampReadAsGone) {
    openInFight("#currentState:1\n");
    kill(lamp);
    endTurn();
    ASSERT_EQ(model->getSpawnedBeetleEntries(), 1u);
    Monster* beetle = model->getSpawnedBeetles()[0];
    // The weak references do not keep the monsters alive, so they show below whether both were
    // really freed.
    engine::WeakRef<Monster> watchBeetle(beetle);
    engine::WeakRef<Monster> watchLamp(lamp);
    kill(beetle);
    for (Actor* corpse : {static_cast<Actor*>(beetle), static_cast<Actor*>(lamp)}) {
        postBuffApplied(corpse, MonsterDeathController::createMonsterDeathController());
    }
    // With the spawner shut this turn end can drop the dead beetle but not add a new one.
    map->getTileAtPoint(kSpawnerCell)->setTraversable(false);
    endTurn();
    // The recorded messages hold the dead monsters as arguments. They must go before the drain, or
    // the two would live on.
    recorder->clear();
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_FALSE(watchBeetle);
    ASSERT_FALSE(watchLamp);
    // The fixture's own plain pointer now points at freed memory and is cleared.
    lamp = nullptr;
    EXPECT_EQ(model->getLamp(), nullptr);
    EXPECT_TRUE(model->getSpawnedBeetles().empty());
    EXPECT_EQ(model->getSpawnedBeetleEntries(), 0u);
    map->getTileAtPoint(kSpawnerCell)->setTraversable(true);
    // A gone lamp counts as dead: no roll for the next beetle.
    seedForDraws({Draw{1, 20, 3, 3}});
    endTurn();
    EXPECT_EQ(model->getSpawnedBeetleEntries(), 1u);
    // The outro must also run to its release at 13.0 s when there is no lamp left to kill.
    model->genieDied();
    frames(13.5);
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 1);
}

// A save mid-fight keeps the flags, the counters and the very beetles the level holds; after the load the
// Genie gets its tail again, hidden while it is inside.
TEST_F(GenieEncounterTest, AMidFightSaveKeepsTheCountersAndTheBeetles) {
    openInFight("#fightDuration:33\n#currentState:1\n#turnsInCurrentState:4\n");
    kill(lamp);
    endTurn();
    ASSERT_EQ(model->getSpawnedBeetleEntries(), 1u);
    // The restored level has new objects, so genie and model are looked up again; the old pointers
    // must not be used.
    map = saveAndRestore();
    ASSERT_NE(map, nullptr);
    genie = monsterNamed("Genie");
    model = modelOn<GenieModel>(genie);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->getFightBegan());
    // No Genie action ran since the load, so the fight's length is still 33. The lamp's death
    // brought the Genie out, which set the 4 turns in the state back to 0.
    EXPECT_EQ(model->getFightDuration(), 33);
    EXPECT_EQ(model->getCurrentState(), GenieModel::kOut);
    EXPECT_EQ(model->getTurnsInCurrentState(), 0);
    EXPECT_EQ(musicPlayed().back(), "Genie.mp3");
    const std::vector<Monster*> beetles = model->getSpawnedBeetles();
    ASSERT_EQ(beetles.size(), 1u);
    // The list must point at the level's own monster after the load, not at a second copy of it.
    EXPECT_TRUE(map->getMonsters()->containsObject(beetles[0]));
    // The tail is not saved; the first turn end makes it again, fully visible because the Genie is
    // out.
    endTurn();
    ASSERT_NE(model->getTailSprite(), nullptr);
    EXPECT_EQ(model->getTailSprite()->getOpacity(), 255);
}

TEST_F(GenieEncounterTest, TheRecordKeepsItsKeysInOrderAndMendsDamage) {
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(restoredModel<GenieModel>(
        "GenieBuff", "#fightBegan:1\n#fightDuration:7\n#currentState:1\n#turnsInCurrentState:3\n"));
    std::vector<std::size_t> places;
    for (const char* key : {"#iconName:", "#fightBegan:1\n", "#fightDuration:7\n", "#currentState:1\n",
                            "#turnsInCurrentState:3\n", "#spawnedBeetles:"}) {
        places.push_back(text.find(key));
        // Needed beside the order check: a missing last key would give the largest possible
        // position and still count as sorted.
        EXPECT_NE(places.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    struct Case {
        const char* keys;
        int state;
        int duration;
        int turns;
    };
    // State 5 does not exist and becomes 1, while the valid duration 2 is kept. In the second
    // record the duration -3 and the count of 20000000 both fall back to 0, and state 0 stays.
    for (const Case& c :
         {Case{"#currentState:5\n#fightDuration:2\n", 1, 2, 0},
          Case{"#currentState:0\n#fightDuration:-3\n#turnsInCurrentState:20000000\n", 0, 0, 0}}) {
        SCOPED_TRACE(c.keys);
        // Must exist before the restore, so that the lines logged about the damaged values are
        // caught.
        engine::LogCapture log;
        GenieModel* restored = restoredModel<GenieModel>("GenieBuff", c.keys);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getCurrentState(), c.state);
        EXPECT_EQ(restored->getFightDuration(), c.duration);
        EXPECT_EQ(restored->getTurnsInCurrentState(), c.turns);
        EXPECT_FALSE(log.lines().empty());
    }
}

}  // namespace

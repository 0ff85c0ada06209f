/*
 * Plays the boss fight with Satan through moves, action ends and simulated frames, and checks what
 * it leaves on the map, in the music, in the recorded messages and in the SatanModel. A test
 * starts with open(), which stands before the intro, or with openInFight(), which puts in a saved
 * model whose fight has begun. From there endActionOf(satan) drives the turn-based side (trigger,
 * spawners, counters), while frames() drives the timed side (intro, orbs, finale). The map, satan
 * and model pointers describe the current level, so they must be fetched anew after a level is
 * opened or restored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "engine/base/Log.h"
#include "svn/actions/AttackInfo.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/MessagePosting.h"
#include "svn/effects/DarkPopeShieldTileListenerModel.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/effects/SatanModel.h"
#include "svn/effects/StatBuffModel.h"
#include "svn/meta/FinaleCutscene.h"

namespace {

using namespace boss_test;
using turn_test::Draw;
using turn_test::seedForDraws;

// The two bat cells lie two columns to either side of Satan's column 23, both on row 30, so the
// column alone tells left from right.
const MapPoint kSatanCell(23, 34);
const MapPoint kDoor(23, 27);
const MapPoint kStartCell(23, 22);
const MapPoint kLeftBatCell(21, 30);
const MapPoint kRightBatCell(25, 30);

class SatanEncounterTest : public BossArenaTest {
protected:
    // The order matters: the arena must exist before Satan is looked up, and Satan before his
    // model. The default cell, row 22, is well short of the rows that start the intro.
    void open(MapPoint playerCell = kStartCell) {
        map = openArena(3, playerCell);
        satan = monsterNamed("Satan");
        model = modelOn<SatanModel>(satan);
    }
    // The arena with the fight under way, as a loaded run starts it; the player inside.
    void openInFight(const std::string& keys = "#spawnerEnergy:20\n#energyRegenPeriod:10\n") {
        // Row 31 lies before the trigger row, so a fight seen under way here comes from the saved
        // #fightBegan key and not from the player's step.
        open(MapPoint(23, 31));
        player->setTeam(TeamPlayers);
        giveSavedModel<SatanModel>(satan, "Satan", "#fightBegan:1\n" + keys);
        // Fetched again because the pointer open() stored was for the model of a fight not yet
        // begun.
        model = modelOn<SatanModel>(satan);
        // Drops the calls made while the arena opened, so that the music heard later is what
        // registerControllers() below starts.
        audio.clearCalls();
        // open() leaves Satan 300 units above his cell and stunned; a fight under way needs him
        // landed and free to act.
        satan->setPosition(VTLMap::centerOfPoint(kSatanCell));
        satan->setStunned(0.0f);
        satan->setMaxHealth(100.0f);
        // Half health leaves room for heals to show in full: the orb test climbs from 50 to 57 to
        // 63, well under the maximum of 100.
        satan->setHealth(50.0f);
        registerControllers(map);
    }
    // Row 33 is the first row past 32. The action end has to follow the move, because the script
    // looks at the player's cell when Satan's action ends.
    void trigger() {
        map->moveActorToPoint(player.get(), MapPoint(23, 33));
        endActionOf(satan);
    }
    // Announces a blow as already dealt instead of having one actor attack another, so the damage
    // the listeners read is exactly the number passed in. The actor argument is the attacker and
    // the defender argument is the one hurt.
    static void hit(Actor* attacker, Actor* defender, float damage) {
        VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
        message->setObjectForArg(attacker, MessageArgActor);
        message->setObjectForArg(defender, MessageArgDefender);
        message->setObjectForArg(
            AttackInfo::create(MapPoint(0, 0), AttackRangeMelee, damage, 100, false, false, DmgTypePhysical,
                               DirectionDown, "", MapPoint(-1, -1), "", nullptr),
            MessageArgAttackInfo);
        turn_test::post(message);
    }
    // The cell is set before the spawn, so the map receives the monster already in its place;
    // registering comes last, when it belongs to the level.
    Monster* standIn(const char* name, MapPoint cell) {
        Monster* monster = Monster::createMonsterWithName(name);
        monster->setMapPoint(cell);
        map->spawnNewMonster(monster);
        registerFor(monster);
        return monster;
    }
    // The amounts of the heals sent to Satan, in order.
    std::vector<float> healsSent() const {
        // Reads the amounts from the recorded messages and not from Satan's health, so a heal of 0
        // still appears in the list. Buffs for other actors, and buffs that are not a
        // StatBuffModel, are passed over.
        std::vector<float> amounts;
        for (const auto& entry : recorder->entries) {
            if (entry.message->getType() != MessageTypeBuffModelApplied ||
                entry.message->objectForArg(MessageArgActor) != satan) {
                continue;
            }
            if (auto* heal = dynamic_cast<StatBuffModel*>(entry.message->objectForArg(MessageArgBuff))) {
                amounts.push_back(heal->getStatAmount());
            }
        }
        return amounts;
    }

    // Plain pointers that own nothing. They go stale when the level is replaced, as by
    // saveAndRestore() or by a TearDown() and SetUp() inside a test.
    VTLMap* map = nullptr;
    Monster* satan = nullptr;
    SatanModel* model = nullptr;
};

TEST_F(SatanEncounterTest, BeforeTheFightSatanWaitsAboveHisPlace) {
    open();
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"SatansHideout.mp3"});
    EXPECT_TRUE(musicLoops("SatansHideout.mp3"));
    EXPECT_EQ(satan->getPosition(), VTLMap::centerOfPoint(kSatanCell) + engine::Vec2(0.0f, 300.0f));
    EXPECT_EQ(satan->getStunned(), 1.0f);
    EXPECT_EQ(satan->getDirection(), DirectionDown);
    EXPECT_FALSE(map->isClosedDoorAtLocation(kDoor));
    for (std::size_t puff : {0u, 1u}) {
        ASSERT_NE(model->getFlourSprite(puff), nullptr);
        EXPECT_EQ(model->getFlourSprite(puff)->getParent(), map);
        EXPECT_EQ(model->getFlourSprite(puff)->getZOrder(), 0);
    }

    // Opens a second arena in the same test. The list below holds one track because openInFight()
    // cleared the earlier calls before the controllers were registered.
    openInFight();
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"SatanFight.mp3"});
    EXPECT_EQ(map->getLevelMusic(), "SatanFight.mp3");
    EXPECT_EQ(satan->getPosition(), VTLMap::centerOfPoint(kSatanCell));
}

TEST_F(SatanEncounterTest, APlayerPastRowThirtyTwoStartsTheIntroOnce) {
    open();
    // Row 32 itself is the boundary case: the action end there must leave the fight unbegun.
    map->moveActorToPoint(player.get(), MapPoint(23, 32));
    endActionOf(satan);
    EXPECT_FALSE(model->getFightBegan());
    trigger();
    EXPECT_TRUE(model->getFightBegan());
    EXPECT_EQ(recorder->types(), (std::vector<int>{MessageTypeHoldTurns, MessageTypeCutsceneBegan}));
    EXPECT_EQ(map->getFocusPoint(), VTLMap::centerOfPoint(MapPoint(23, 40)));
    EXPECT_FALSE(map->getTrackDefFocusPoint());
    EXPECT_EQ(map->getRunningScenes(), 1);
    // The player still stands past the row, so this second action end would hold the turns again
    // if the begun flag did not stop it.
    endActionOf(satan);
    EXPECT_EQ(recorder->count(MessageTypeHoldTurns), 1);
}

TEST_F(SatanEncounterTest, TheIntroDropsSatanSealsTheDoorAndLetsTheTurnsGo) {
    open();
    trigger();
    // Stops one frame short of the landing at 2.4 s; the single frame after it must bring the
    // crash, the text and the closed door together.
    frames(2.4 - kFrame);
    EXPECT_EQ(timesPlayed("BoulderCrash.wav"), 0);
    frames(kFrame);
    EXPECT_EQ(timesPlayed("BoulderCrash.wav"), 1);
    EXPECT_EQ(recorder->texts(MessageTypeCutsceneTextRequested), std::vector<std::string>{"I'M SATAN!"});
    EXPECT_TRUE(map->isClosedDoorAtLocation(kDoor));
    EXPECT_FALSE(map->getTileAtPoint(kDoor)->getTraversable());
    EXPECT_EQ(satan->getPosition(), VTLMap::centerOfPoint(kSatanCell));
    // The turns stay held after the landing, so nobody acts until the cutscene has ended.
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 0);
    frames(2.0);
    EXPECT_EQ(recorder->types(), (std::vector<int>{MessageTypeHoldTurns, MessageTypeCutsceneBegan,
                                                   MessageTypeCutsceneTextRequested, MessageTypeCutsceneEnded,
                                                   MessageTypeReleaseTurns}));
    // 2.4 s of falling plus 2.0 s of speech make 4.4 s. Time moves in whole frames, so the release
    // may be off by one frame.
    EXPECT_NEAR(recorder->timeOf(MessageTypeReleaseTurns), 4.4, kFrame + 1e-6);
    EXPECT_EQ(musicPlayed().back(), "SatanFight.mp3");
    EXPECT_EQ(satan->getStunned(), 0.0f);
    EXPECT_TRUE(map->getTrackDefFocusPoint());
    EXPECT_EQ(map->getRunningScenes(), 0);
}

// With no bat alive both sides release one, in the drawn order; with one alive one more comes; with two,
// none. Energy is spent at a blocked cell too.
TEST_F(SatanEncounterTest, TheSpawnersReleaseBatsWhileEnergyLasts) {
    openInFight();
    // Fixes the random draws so that the order of the sides is known: the right bat comes first
    // here.
    seedForDraws({Draw{0, 1, 1, 1}});
    endActionOf(satan);
    std::vector<Monster*> bats = model->getSpawnedBats();
    ASSERT_EQ(bats.size(), 2u);
    EXPECT_EQ(bats[0]->getMapPoint(), kRightBatCell);
    EXPECT_EQ(bats[1]->getMapPoint(), kLeftBatCell);
    // Two bats at one energy apiece take 20 down to 18. The regeneration period starts at 10 and
    // this test has four action ends, so no energy comes back to blur the sums.
    EXPECT_EQ(model->getSpawnerEnergy(), 18);
    EXPECT_EQ(model->getFlourSprite(1)->getPosition(), VTLMap::centerOfPoint(kRightBatCell));
    EXPECT_EQ(model->getFlourSprite(0)->getPosition(), VTLMap::centerOfPoint(kLeftBatCell));
    endActionOf(satan);
    EXPECT_EQ(model->getSpawnedBats().size(), 2u);
    EXPECT_EQ(model->getSpawnerEnergy(), 18);
    kill(bats[0]);
    endActionOf(satan);
    ASSERT_EQ(model->getSpawnedBats().size(), 2u);
    EXPECT_EQ(model->getSpawnerEnergy(), 17);
    kill(bats[1]);
    // With both cells blocked, the first side tried costs one energy and yields no bat, so the
    // other side is tried and costs one too: 17 becomes 15 while the one living bat stays alone.
    map->getTileAtPoint(kRightBatCell)->setTraversable(false);
    map->getTileAtPoint(kLeftBatCell)->setTraversable(false);
    endActionOf(satan);
    EXPECT_EQ(model->getSpawnedBats().size(), 1u);
    EXPECT_EQ(model->getSpawnerEnergy(), 15);
}

TEST_F(SatanEncounterTest, EnergyComesBackTwoEveryTenTicksAndEveryTickDrawsASide) {
    openInFight("#spawnerEnergy:0\n#energyRegenPeriod:2\n");
    // The script's own tick alone, without the other receivers of the action end and their draws.
    srand48(11);
    model->tickForActor(satan);
    const long afterTick = lrand48();
    srand48(11);
    lrand48();
    EXPECT_EQ(afterTick, lrand48());
    EXPECT_EQ(model->getEnergyRegenPeriod(), 1);
    EXPECT_TRUE(model->getSpawnedBats().empty());
    // The period runs from 1 to 0, which adds two energy and sets the period back to 10. The same
    // tick then spends both on bats, so the energy reads 0 again.
    endActionOf(satan);
    EXPECT_EQ(model->getEnergyRegenPeriod(), 10);
    EXPECT_EQ(model->getSpawnerEnergy(), 0);
    EXPECT_EQ(model->getSpawnedBats().size(), 2u);
}

TEST_F(SatanEncounterTest, SatanGrowsStrongerEveryTwentyTicksAfterOneHundredFifty) {
    struct Case {
        int before;
        bool grows;
    };
    // The check is made on the count after the tick. 160 and 180 are multiples of 20 past 150 and
    // add one strength; 140 is a multiple but too early, while 150 and 161 are not multiples.
    for (const Case& c :
         {Case{139, false}, Case{149, false}, Case{159, true}, Case{160, false}, Case{179, true}}) {
        SCOPED_TRACE(c.before);
        openInFight("#fightDuration:" + std::to_string(c.before) +
                    "\n#spawnerEnergy:20\n#energyRegenPeriod:10\n");
        const float strength = satan->getStrength();
        endActionOf(satan);
        EXPECT_EQ(model->getFightDuration(), c.before + 1);
        EXPECT_FLOAT_EQ(satan->getStrength(), strength + (c.grows ? 1.0f : 0.0f));
        // Rebuilds the fixture by hand so that the next case gets a fresh arena. Ending on SetUp()
        // leaves something for the framework's own TearDown() to take down.
        TearDown();
        SetUp();
    }
}

// A quarter of each hurt of the players' side, cut to a whole number, flies to Satan and heals him on
// arrival 0.8 s later, oldest first; a 0 heal still flies and is refused. Satan's own blows and hurts of
// other sides send nothing.
TEST_F(SatanEncounterTest, HurtsOfThePlayersSideSendHealingOrbs) {
    openInFight();
    Monster* bat = standIn("Satan Vampire Bat", MapPoint(22, 31));
    hit(satan, player.get(), 20.0f);
    hit(player.get(), bat, 20.0f);
    EXPECT_EQ(model->getOrbs()->count(), 0u);
    // A quarter of 10, 3 and 21 is 2.5, 0.75 and 5.25, cut to 2, 0 and 5. Together they lift Satan
    // from 50 to 57.
    hit(bat, player.get(), 10.0f);
    hit(bat, player.get(), 3.0f);
    hit(bat, player.get(), 21.0f);
    EXPECT_EQ(model->getOrbs()->count(), 3u);
    // The two waits straddle the flight time of 0.8 s: nothing has landed at 0.75 s, and all three
    // have at 0.85 s.
    frames(0.75);
    EXPECT_TRUE(healsSent().empty());
    frames(0.1);
    EXPECT_EQ(healsSent(), (std::vector<float>{2.0f, 0.0f, 5.0f}));
    EXPECT_FLOAT_EQ(satan->getHealth(), 57.0f);
    for (engine::Ref* orb : *model->getOrbs()) {
        EXPECT_FALSE(static_cast<engine::Sprite*>(orb)->isVisible());
    }
    // Landed orbs fly again.
    for (int again = 0; again < 3; ++again) {
        // Three hurts of 8 give three heals of 2, so 57 becomes 63. The count staying at 3 shows
        // that hidden orbs are reused before new ones are made.
        hit(bat, player.get(), 8.0f);
    }
    EXPECT_EQ(model->getOrbs()->count(), 3u);
    frames(0.9);
    EXPECT_FLOAT_EQ(satan->getHealth(), 63.0f);
}

// An orb still on its way when Satan falls heals nothing.
TEST_F(SatanEncounterTest, AnOrbInFlightAtSatansDeathHealsNothing) {
    openInFight();
    hit(standIn("Satan Vampire Bat", MapPoint(22, 31)), player.get(), 40.0f);
    // Half of the 0.8 s flight. The hurt of 40 would have healed 10, and the full second after the
    // death gives the orb ample time to arrive.
    frames(0.4);
    kill(satan);
    frames(1.0);
    EXPECT_TRUE(healsSent().empty());
    EXPECT_EQ(satan->getHealth(), 0.0f);
}

TEST_F(SatanEncounterTest, SatansDeathRecordsTheWinAndShowsTheFinale) {
    openInFight();
    // Forgets the messages of the opening, so the list below is what the death alone sets off.
    recorder->clear();
    kill(satan);
    EXPECT_EQ(recorder->types(), (std::vector<int>{MessageTypeActorDied, MessageTypeHoldTurns}));
    EXPECT_TRUE(getGameSettings()->killedSatan);
    EXPECT_TRUE(getGameSettings()->currentRun.killedSatan);
    EXPECT_EQ(audio.callNames().back(), "stopMusic");
    EXPECT_EQ(map->getFocusPoint(), satan->getPosition());
    EXPECT_EQ(map->getRunningScenes(), 1);
    // The waits of 3.9 s and 0.2 s bracket the change of scene at about 4 s.
    frames(3.9);
    EXPECT_EQ(dynamic_cast<FinaleCutscene*>(engine::Director::getInstance().getRunningScene()), nullptr);
    frames(0.2);
    EXPECT_NE(dynamic_cast<FinaleCutscene*>(engine::Director::getInstance().getRunningScene()), nullptr);
    // The hold posted at the death is never released here, so play does not resume under the
    // finale.
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 0);
}

// A save mid-fight keeps the counters and the very bats the level holds; a freed bat counts as gone.
TEST_F(SatanEncounterTest, AMidFightSaveKeepsTheCountersAndTheBats) {
    openInFight("#fightDuration:40\n#spawnerEnergy:20\n#energyRegenPeriod:5\n");
    endActionOf(satan);
    ASSERT_EQ(model->getSpawnedBats().size(), 2u);
    map = saveAndRestore();
    ASSERT_NE(map, nullptr);
    // The restored level has its own objects, so both pointers are looked up again before use.
    satan = monsterNamed("Satan");
    model = modelOn<SatanModel>(satan);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->getFightBegan());
    EXPECT_EQ(model->getFightDuration(), 41);
    EXPECT_EQ(model->getSpawnerEnergy(), 18);
    EXPECT_EQ(model->getEnergyRegenPeriod(), 4);
    EXPECT_EQ(musicPlayed().back(), "SatanFight.mp3");
    const std::vector<Monster*> bats = model->getSpawnedBats();
    ASSERT_EQ(bats.size(), 2u);
    for (Monster* bat : bats) {
        // The restored list must point at the monsters in the map itself; separate copies would
        // never be seen to die.
        EXPECT_TRUE(map->getMonsters()->containsObject(bat));
    }
    // A weak reference keeps nothing alive, so it can show that the bat was really freed and not
    // merely killed.
    engine::WeakRef<Monster> watch(bats[0]);
    kill(bats[0]);
    map->moveActorToPoint(player.get(), MapPoint(23, 19));
    postBuffApplied(bats[0], MonsterDeathController::createMonsterDeathController());
    endTurn();
    // Recorded messages can hold the bat as an argument, so they are cleared before the pool is
    // drained. Otherwise the bat could outlive the check below.
    recorder->clear();
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_FALSE(watch);
    EXPECT_EQ(model->getSpawnedBats().size(), 1u);
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(model);
    // The first entry mark after the list's key is also the last one in the text, so the freed bat
    // left no entry behind.
    EXPECT_EQ(text.find("##::", text.find("#spawnedBats:")), text.rfind("##::"));
}

TEST_F(SatanEncounterTest, TheRecordKeepsItsKeysInOrderAndMendsDamage) {
    const std::string keys = "#fightDuration:7\n#fightBegan:1\n#spawnerEnergy:3\n#energyRegenPeriod:4\n";
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(restoredModel<SatanModel>("Satan", keys));
    std::vector<std::size_t> places;
    for (const char* key : {"#iconName:", "#fightDuration:7\n", "#fightBegan:1\n", "#spawnerEnergy:3\n",
                            "#energyRegenPeriod:4\n", "#spawnedBats:"}) {
        places.push_back(text.find(key));
        // Checked key by key because npos is the largest value of its type: a missing last key
        // would still leave the places sorted.
        EXPECT_NE(places.back(), std::string::npos) << key;
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    struct Case {
        const char* keys;
        int energy;
        int period;
    };
    // The fields are mended one by one: an energy of -5 falls back to 20 while the period 3 beside
    // it stays, and a period of 10000001 falls back to 10 while the energy 4 stays.
    for (const Case& c : {Case{"#spawnerEnergy:-5\n#energyRegenPeriod:3\n", 20, 3},
                          Case{"#spawnerEnergy:4\n#energyRegenPeriod:10000001\n", 4, 10}}) {
        SCOPED_TRACE(c.keys);
        engine::LogCapture log;
        SatanModel* restored = restoredModel<SatanModel>("Satan", std::string("#fightBegan:1\n") + c.keys);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->getSpawnerEnergy(), c.energy);
        EXPECT_EQ(restored->getEnergyRegenPeriod(), c.period);
        EXPECT_FALSE(log.lines().empty());
    }
    // A list entry that is not a monster is left out.
    engine::LogCapture log;
    // The list of bats refers to record 2, a tile listener. The policy admits that type, so the
    // entry can be read as an object and must then be dropped for not being a monster.
    auto* restored = dynamic_cast<SatanModel*>(
        restoreObjectFromArchiveText("2:10{\n#name:DarkPopeShieldTileListener\n#dur:-1\n#period:1\n#"
                                     "currentPointInPeriod:1\n#iconName:\n},\n"
                                     "1:47{\n#name:Satan\n#dur:-1\n#period:1\n#currentPointInPeriod:1\n#"
                                     "iconName:\n#spawnedBats:{\n##::2\n#}\n}"
                                     "2,\n",
                                     ArchivePolicy(SatanModel::kSerializeableType,
                                                   {DarkPopeShieldTileListenerModel::kSerializeableType})));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->getSpawnedBats().empty());
    EXPECT_FALSE(log.lines().empty());
}

}  // namespace

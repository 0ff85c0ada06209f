/*
 * These tests play the Dark Pope fight in its arena, from the wait before it through the intro,
 * the shield and the outro to saving and loading. A test opens the arena either before the fight
 * or in the middle of it, then moves actors, ends actions and turns or lets frames pass. Results
 * are read from the model, the map, the recorder's messages and the audio calls. The fixture's
 * map, pope and model are plain pointers into the current arena, so they must be looked up again
 * whenever the arena is opened or restored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/ArchiveWriter.h"
#include "svn/core/MessagePosting.h"
#include "svn/effects/DarkPopeModel.h"
#include "svn/effects/DarkPopeShieldTileAgent.h"
#include "svn/effects/MonsterDeathController.h"
#include "svn/effects/PopeShield.h"

namespace {

using namespace boss_test;

const MapPoint kAltarCell(15, 26);
const MapPoint kEntrance(15, 21);
const MapPoint kBackDoor(15, 30);
// One row short of the entrance and outside the rows that start the fight, so an arena opened with
// this default stays in its waiting state.
const MapPoint kStartCell(15, 20);
const MapPoint kTileCell(13, 24);
// One column from the tile, so that stepping onto it is a single move.
const MapPoint kBesideTile(14, 24);

class DarkPopeEncounterTest : public BossArenaTest {
protected:
    // Looks up the Pope and his model again on each call, so a test may open a second arena after
    // running TearDown and SetUp.
    void open(MapPoint playerCell = kStartCell) {
        map = openArena(2, playerCell);
        pope = monsterNamed("Dark Pope");
        model = modelOn<DarkPopeModel>(pope);
    }
    // The arena with the fight under way, as a loaded run starts it.
    void openInFight() {
        open(MapPoint(15, 23));
        giveSavedModel<DarkPopeModel>(pope, "DarkPope", "#fightDuration:1\n#fightBegan:1\n");
        // Looked up again after the saved model was given, since the pointer from open() was taken
        // before that.
        model = modelOn<DarkPopeModel>(pope);
        // Drops the calls made while the arena opened, so that the music list holds just what the
        // restored fight starts.
        audio.clearCalls();
        // The ordinary opening leaves the Pope 800 above the altar with a stun of 1. A restored
        // fight does not correct either, so both are set here as a save from mid-fight would have
        // them.
        pope->setPosition(VTLMap::centerOfPoint(kAltarCell));
        pope->setStunned(0.0f);
        // Registration comes last because the fight's music starts from it, and by then the saved
        // model must be in place.
        registerControllers(map);
    }
    // The move alone starts nothing. The player's row is checked when the Pope's action ends, so
    // both steps are needed, in this order.
    void trigger() {
        map->moveActorToPoint(player.get(), MapPoint(15, 23));
        endActionOf(pope);
    }
    Monster* standIn(const char* name, MapPoint cell) {
        Monster* monster = Monster::createMonsterWithName(name);
        // The cell is set before the spawn, so the monster enters the map where the test wants it.
        monster->setMapPoint(cell);
        map->spawnNewMonster(monster);
        registerFor(monster);
        return monster;
    }
    // An acolyte that walks from beside the tile onto it.
    Monster* channel(MapPoint from = kBesideTile, MapPoint tile = kTileCell) {
        Monster* acolyte = standIn("Acolyte", from);
        // The shield is charged by this arrival, which is why the acolyte is spawned beside the
        // tile and not on it.
        map->moveActorToPoint(acolyte, tile);
        return acolyte;
    }
    // The shield tile on the cell.
    TileAgent* tileAt(MapPoint cell) const {
        // Other agents may share the cell, so the type is checked along with the position. The
        // result is null when the cell has no shield tile.
        for (const auto& agent : map->getTileAgents()) {
            if (agent->getMapPoint() == cell && dynamic_cast<DarkPopeShieldTileAgent*>(agent.get())) {
                return agent.get();
            }
        }
        return nullptr;
    }
    std::vector<Monster*> spawners(const char* name) const {
        std::vector<Monster*> found;
        // Counts up until monsterNamed finds no further match. The order of the result matters, as
        // the difficulty test compares the spawners by index.
        for (int nth = 0; Monster* monster = monsterNamed(name, nth); ++nth) {
            found.push_back(monster);
        }
        return found;
    }
    // The animation an actor shows: a left-facing one is its right-facing twin mirrored.
    static std::string shown(Actor* actor) {
        std::string name = actor->getCurrentAnimationName();
        const std::string right = "right";
        // For a flipped sprite "cast-charge-bottom-right" becomes "cast-charge-bottom-left". A
        // name without that ending, or a sprite that is not flipped, is returned unchanged.
        if (actor->getSprite()->isFlipX() && name.ends_with(right)) {
            name.replace(name.size() - right.size(), right.size(), "left");
        }
        return name;
    }
    // The bonus is the whole amount above the values kept by noteArmour, not the change since the
    // last check. noteArmour must have run first, or the list of resistances is empty.
    void expectArmour(float bonus) const {
        EXPECT_FLOAT_EQ(pope->getArmor(), baseArmour + bonus);
        EXPECT_FLOAT_EQ(pope->getResistance(), baseResistances[0] + bonus);
        EXPECT_FLOAT_EQ(pope->getGodlyResistance(), baseResistances[1] + bonus);
        EXPECT_FLOAT_EQ(pope->getFireResistance(), baseResistances[2] + bonus);
    }
    // Has to run while no acolyte is channelling, or the bonus would become part of the base. The
    // order of the list matches the indices that expectArmour reads.
    void noteArmour() {
        baseArmour = pope->getArmor();
        baseResistances = {pope->getResistance(), pope->getGodlyResistance(), pope->getFireResistance()};
    }
    // Announces damage without taking any health, so a test can look at the reaction to a hit on
    // its own.
    void postDamageTo(Actor* defender) {
        VTLMessage* message = VTLMessage::create(MessageTypeDamageDealt);
        message->setObjectForArg(defender, MessageArgDefender);
        turn_test::post(message);
    }

    VTLMap* map = nullptr;
    Monster* pope = nullptr;
    DarkPopeModel* model = nullptr;
    float baseArmour = 0.0f;
    std::vector<float> baseResistances;
};

TEST_F(DarkPopeEncounterTest, BeforeTheFightThePopeWaitsAboveTheAltarWithEveryoneStunned) {
    open();
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"VTL-the calm before the pope.mp3"});
    EXPECT_TRUE(musicLoops("VTL-the calm before the pope.mp3"));
    EXPECT_FALSE(map->isClosedDoorAtLocation(kEntrance));
    EXPECT_EQ(pope->getPosition(), VTLMap::centerOfPoint(kAltarCell) + engine::Vec2(0.0f, 800.0f));
    EXPECT_EQ(pope->getStunned(), 1.0f);
    std::vector<Monster*> sleeping = spawners("Acolyte Spawner");
    const std::vector<Monster*> skeletonSpawners = spawners("Dark Pope Spawner");
    sleeping.insert(sleeping.end(), skeletonSpawners.begin(), skeletonSpawners.end());
    // Two acolyte spawners and four skeleton spawners. The exact count also keeps the loop below
    // from passing on an empty list.
    ASSERT_EQ(sleeping.size(), 6u);
    for (Monster* spawner : sleeping) {
        EXPECT_EQ(spawner->getStunned(), 1.0f) << spawner->getMapPoint().x;
    }
    ASSERT_NE(model->getProjector(), nullptr);
    EXPECT_FALSE(model->getProjector()->isVisible());
    // The projector belongs to the map and stays at the altar, while the shield is a child of the
    // Pope and moves with him.
    EXPECT_EQ(model->getProjector()->getParent(), map);
    EXPECT_EQ(model->getProjector()->getPosition(), VTLMap::centerOfPoint(kAltarCell));
    ASSERT_NE(model->getShield(), nullptr);
    EXPECT_EQ(model->getShield()->getParent(), pope);
    EXPECT_TRUE(model->getShield()->isArmorLevelSet());
    EXPECT_EQ(model->getShield()->getArmorLevel(), static_cast<int>(pope->getArmor()));
}

// A restored fight plays the fight's track with the projector on and leaves the stuns and doors as saved.
TEST_F(DarkPopeEncounterTest, ARestoredFightStunsNothingAndLeavesTheDoorsAlone) {
    openInFight();
    // Shut by hand after the fight was restored, so the later check shows that nothing in the
    // restore opens it again.
    map->closeDoorAtLocation(kEntrance);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{"VTL-pope fight!.mp3"});
    EXPECT_EQ(map->getLevelMusic(), "VTL-pope fight!.mp3");
    EXPECT_EQ(pope->getPosition(), VTLMap::centerOfPoint(kAltarCell));
    EXPECT_EQ(pope->getStunned(), 0.0f);
    EXPECT_TRUE(map->isClosedDoorAtLocation(kEntrance));
    EXPECT_TRUE(model->getProjector()->isVisible());
    EXPECT_EQ(model->getProjector()->numberOfRunningActions(), 1u);
}

TEST_F(DarkPopeEncounterTest, APlayerPastRowTwentyTwoStartsTheIntroAtThePopesNextActionEnd) {
    open();
    // Row 22 is not far enough even when the Pope's action ends. Row 23 is, but the fight still
    // waits for that action end.
    map->moveActorToPoint(player.get(), MapPoint(15, 22));
    endActionOf(pope);
    EXPECT_FALSE(model->getFightBegan());
    map->moveActorToPoint(player.get(), MapPoint(15, 23));
    EXPECT_FALSE(model->getFightBegan());
    endActionOf(pope);
    EXPECT_TRUE(model->getFightBegan());
    // The full list is compared, so a turn hold posted along with the scene would fail here.
    EXPECT_EQ(recorder->types(), std::vector<int>{MessageTypeCutsceneBegan});
    EXPECT_EQ(map->getRunningScenes(), 1);
    EXPECT_TRUE(map->isClosedDoorAtLocation(kEntrance));
    // A closed door must block its cell as well, or actors could still walk through it.
    EXPECT_FALSE(map->getTileAtPoint(kEntrance)->getTraversable());
    EXPECT_FALSE(map->getTileAtPoint(kBackDoor)->getTraversable());
    EXPECT_EQ(pope->getMapPoint(), kAltarCell);
    // The cell and the drawn position are checked apart, because before the fight the Pope is
    // drawn far above the altar.
    EXPECT_EQ(pope->getPosition(), VTLMap::centerOfPoint(kAltarCell));
    EXPECT_EQ(map->getFocusPoint(), pope->getPosition());
    EXPECT_FALSE(map->getTrackDefFocusPoint());
    for (Monster* spawner : spawners("Acolyte Spawner")) {
        EXPECT_EQ(spawner->getStunned(), 0.0f);
    }
    // The acolyte spawners wake when the intro starts, but the skeleton spawners and the Pope wait
    // until it ends.
    EXPECT_EQ(spawners("Dark Pope Spawner")[0]->getStunned(), 1.0f);
    EXPECT_TRUE(model->getProjector()->isVisible());
    // The intro holds nothing: the turns go on, and a later tick starts nothing again.
    endTurn();
    endActionOf(pope);
    EXPECT_EQ(recorder->count(MessageTypeCutsceneBegan), 1);
    EXPECT_EQ(recorder->count(MessageTypeHoldTurns), 0);
}

TEST_F(DarkPopeEncounterTest, TheIntroSpeaksThenWakesThePopeAndTheSkeletonSpawnersByDifficulty) {
    struct Case {
        int difficulty;
        std::vector<bool> awake;
    };
    // At difficulty 0 the first and third skeleton spawners wake; at 1 and 2 all four do.
    for (const Case& c : {Case{0, {true, false, true, false}}, Case{1, {true, true, true, true}},
                          Case{2, {true, true, true, true}}}) {
        SCOPED_TRACE(c.difficulty);
        getGameSettings()->difficulty = c.difficulty;
        open();
        trigger();
        // The scene is followed by its running time: the first line has been spoken by 2.0 s and
        // the second by 4.0 s. At 5.9 s the scene is still on, and at 6.0 s it is over.
        frames(2.0);
        EXPECT_EQ(recorder->texts(MessageTypeCutsceneTextRequested),
                  std::vector<std::string>{"I'm afraid I can't allow you to interfere with the prophecy."});
        frames(2.0);
        EXPECT_EQ(recorder->texts(MessageTypeCutsceneTextRequested).back(),
                  "Acolytes! Channel my unbreakable Pope Shield!");
        frames(1.9);
        EXPECT_EQ(recorder->count(MessageTypeCutsceneEnded), 0);
        frames(0.1);
        EXPECT_EQ(recorder->count(MessageTypeCutsceneEnded), 1);
        // The end falls on a frame boundary, so it may be off by up to one frame.
        EXPECT_NEAR(recorder->timeOf(MessageTypeCutsceneEnded), 6.0, kFrame + 1e-6);
        EXPECT_EQ(pope->getStunned(), 0.0f);
        std::vector<bool> awake;
        for (Monster* spawner : spawners("Dark Pope Spawner")) {
            awake.push_back(spawner->getStunned() == 0.0f);
        }
        EXPECT_EQ(awake, c.awake);
        EXPECT_EQ(musicPlayed().back(), "VTL-pope fight!.mp3");
        EXPECT_TRUE(map->getTrackDefFocusPoint());
        EXPECT_EQ(map->getRunningScenes(), 0);
        // Each difficulty gets a fresh arena and recorder. The last pass calls SetUp too, because
        // the framework runs TearDown once more after the test.
        TearDown();
        SetUp();
    }
}

// Each acolyte on a tile adds 25 to the Pope's armour and resistances and is held there; leaving, alive
// or dead, takes them off again.
TEST_F(DarkPopeEncounterTest, AcolytesOnTheTilesChannelTheShield) {
    openInFight();
    noteArmour();
    Monster* first = channel();
    expectArmour(25.0f);
    EXPECT_EQ(first->getImmobilized(), 1.0f);
    EXPECT_EQ(shown(first), "cast-charge-up");
    std::vector<Monster*> others;
    // With the first tile at (13, 24), these complete the four corners around the altar at (15,
    // 26), each two columns and two rows away from it.
    const MapPoint tiles[] = {MapPoint(13, 28), MapPoint(17, 24), MapPoint(17, 28)};
    const MapPoint besides[] = {MapPoint(14, 28), MapPoint(16, 24), MapPoint(16, 28)};
    for (int index = 0; index < 3; ++index) {
        others.push_back(channel(besides[index], tiles[index]));
    }
    // Four acolytes at 25 each.
    expectArmour(100.0f);
    EXPECT_EQ(shown(others[0]), "cast-charge-right");
    EXPECT_EQ(shown(others[1]), "cast-charge-bottom-left");
    EXPECT_EQ(shown(others[2]), "cast-charge-left");
    // After 0.7 s the charge animation gives way to the hold, which keeps the same direction.
    frames(0.7);
    EXPECT_EQ(shown(first), "cast-up");
    EXPECT_EQ(shown(others[0]), "cast-right");
    EXPECT_EQ(shown(others[1]), "cast-bottom-left");
    EXPECT_EQ(shown(others[2]), "cast-left");
    // The shield's own level is read after the Pope's action has ended, so that it has taken up
    // the new armour.
    endActionOf(pope);
    EXPECT_EQ(model->getShield()->getArmorLevel(), static_cast<int>(baseArmour) + 100);
    // Walking off takes 25 from the 100 and frees the acolyte; the death after it takes another 25
    // and leaves 50.
    map->moveActorToPoint(others[0], besides[0]);
    expectArmour(75.0f);
    EXPECT_EQ(others[0]->getImmobilized(), 0.0f);
    kill(first);
    expectArmour(50.0f);
    // Other actors charge nothing.
    Monster* skeleton = standIn("Skeleton", kBesideTile);
    // The first acolyte's tile is free again by now, so it is the kind of actor and not an
    // occupied tile that keeps the bonus at 50.
    map->moveActorToPoint(skeleton, kTileCell);
    expectArmour(50.0f);
}

TEST_F(DarkPopeEncounterTest, HitsOnThePopeAndDeathsInACastPulseTheShield) {
    openInFight();
    PopeShield* shield = model->getShield();
    Monster* skeleton = standIn("Skeleton", MapPoint(16, 20));
    // Neither a hit on another actor nor the death of one that is not casting may pulse the
    // shield.
    postDamageTo(skeleton);
    EXPECT_TRUE(shield->isPulseReady());
    kill(skeleton);
    EXPECT_TRUE(shield->isPulseReady());
    postDamageTo(pope);
    EXPECT_FALSE(shield->isPulseReady());
    EXPECT_EQ(shield->getShieldSprite()->getDisplayName(), "Pope_Shield_02.png");
    // The first pulse has to be over before the acolyte dies, or the last check would pass because
    // of the earlier hit.
    frames(0.3);
    ASSERT_TRUE(shield->isPulseReady());
    Monster* acolyte = channel();
    // Well inside the 0.7 s charge, so the acolyte dies while its cast animation is still playing.
    frames(0.1);
    kill(acolyte);
    EXPECT_FALSE(shield->isPulseReady());
}

// The hold comes 0.7 s after the charge; an acolyte dead by then, or freed, plays nothing.
TEST_F(DarkPopeEncounterTest, AnAcolyteDeadBeforeItsHoldPlaysNoHold) {
    // The first pass leaves the corpse in place; the second has the object destroyed before its
    // hold would come due.
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed ? "freed" : "dead");
        openInFight();
        noteArmour();
        Monster* acolyte = channel();
        // Watches the acolyte without keeping it alive, which a counted reference would do.
        engine::WeakRef<Monster> watch(acolyte);
        frames(0.3);
        kill(acolyte);
        expectArmour(0.0f);
        if (freed) {
            // Corpses decay only out of the players' sight.
            map->moveActorToPoint(player.get(), MapPoint(15, 14));
            postBuffApplied(acolyte, MonsterDeathController::createMonsterDeathController());
            endTurn();
            // Recorded messages can refer to the acolyte, and the autorelease pool can hold
            // references too. Both must let go before the object can be destroyed.
            recorder->clear();
            engine::AutoreleasePool::getInstance().drain();
            // If something still held the acolyte, the freed pass would merely repeat the dead
            // one.
            ASSERT_FALSE(watch);
        }
        // 0.3 s before the death and 0.5 s now make 0.8 s, past the moment of the hold. In the
        // freed pass the acolyte pointer no longer refers to an object, so getting through these
        // frames is the whole check.
        frames(0.5);
        if (!freed) {
            EXPECT_EQ(acolyte->getCurrentAnimationName().find("cast-"), std::string::npos)
                << acolyte->getCurrentAnimationName();
        }
        TearDown();
        SetUp();
    }
}

// A free tile draws every monster whose point of interest lies farther; a held one lets them go.
TEST_F(DarkPopeEncounterTest, FreeTilesDrawTheMonstersAndHeldTilesReleaseThem) {
    openInFight();
    Monster* skeleton = standIn("Skeleton", MapPoint(14, 22));
    skeleton->setPointOfInterest(MapPoint(-1, -1));
    endTurn();
    EXPECT_EQ(skeleton->getPointOfInterest(), kTileCell);
    // One row from the skeleton at (14, 22), while the tile at (13, 24) is two rows and a column
    // away, so the nearer point is kept.
    const MapPoint near(14, 23);
    skeleton->setPointOfInterest(near);
    endTurn();
    EXPECT_EQ(skeleton->getPointOfInterest(), near);
    // Pointed back at the tile first, so that the release by the channelling acolyte can be seen.
    skeleton->setPointOfInterest(kTileCell);
    Monster* acolyte = channel();
    endTurn();
    EXPECT_NE(skeleton->getPointOfInterest(), kTileCell);
    ASSERT_NE(tileAt(kTileCell), nullptr);
    EXPECT_EQ(tileAt(kTileCell)->getSprite()->getDisplayName(), "tile-popeshield_02.png");
    kill(acolyte);
    // A skeleton adds no armour, yet the tile it stands on still shows its second picture.
    map->moveActorToPoint(standIn("Skeleton", kBesideTile), kTileCell);
    endTurn();
    ASSERT_NE(tileAt(kTileCell), nullptr);
    EXPECT_EQ(tileAt(kTileCell)->getSprite()->getDisplayName(), "tile-popeshield_02.png");
}

TEST_F(DarkPopeEncounterTest, ThePopesDeathPlaysTheOutroAndEndsEveryMinion) {
    openInFight();
    Monster* summoned = standIn("Skeleton", MapPoint(16, 20));
    Monster* bystander = standIn("Golden Beetle", MapPoint(14, 20));
    map->closeDoorAtLocation(kEntrance);
    // Clears what the setup recorded, so that the exact order after the death can be compared:
    // first the death, then the hold on turns. The intro posts no such hold.
    recorder->clear();
    kill(pope);
    EXPECT_EQ(recorder->types(), (std::vector<int>{MessageTypeActorDied, MessageTypeHoldTurns}));
    EXPECT_EQ(model->getShield(), nullptr);
    EXPECT_EQ(audio.callNames().back(), "stopMusic");
    EXPECT_EQ(map->getRunningScenes(), 1);
    frames(1.0);
    EXPECT_EQ(recorder->texts(MessageTypeCutsceneTextRequested),
              std::vector<std::string>{"But what about The Prophecyyyyyyyyyyyy\?\?!?"});
    // By 5.6 s after the death all 16 explosions are there, each with its own sound.
    frames(4.6);
    EXPECT_EQ(model->getExplosions()->count(), 16u);
    EXPECT_EQ(timesPlayed("explode-large.wav"), 16);
    // Holds on to the last one, at index 15, so that its parent can still be checked once the
    // model has dropped it.
    engine::RefPtr<engine::Ref> lastExplosion = model->getExplosions()->objectAtIndex(15);
    frames(1.3);
    EXPECT_EQ(model->getExplosions()->count(), 0u);
    EXPECT_EQ(static_cast<engine::Node*>(lastExplosion.get())->getParent(), nullptr);
    // At 6.9 s the explosions are gone but the doors stay shut; they open by the end of the scene
    // at 9.0 s.
    EXPECT_TRUE(map->isClosedDoorAtLocation(kEntrance));
    frames(2.1);
    EXPECT_EQ(recorder->count(MessageTypeReleaseTurns), 1);
    EXPECT_NEAR(recorder->timeOf(MessageTypeReleaseTurns), 9.0, kFrame + 1e-6);
    EXPECT_EQ(map->getRunningScenes(), 0);
    std::vector<Monster*> minions = spawners("Acolyte Spawner");
    for (Monster* spawner : spawners("Dark Pope Spawner")) {
        minions.push_back(spawner);
    }
    minions.push_back(summoned);
    for (Monster* minion : minions) {
        EXPECT_EQ(minion->getHealth(), 0.0f) << minion->getName();
    }
    // One death for the Pope and seven for his minions: six spawners and the summoned skeleton.
    // The beetle is no part of the fight and lives.
    EXPECT_EQ(recorder->count(MessageTypeActorDied), 1 + 7);
    EXPECT_GT(bystander->getHealth(), 0.0f);
    EXPECT_FALSE(map->isClosedDoorAtLocation(kEntrance));
    EXPECT_TRUE(map->getTileAtPoint(kEntrance)->getTraversable());
    EXPECT_FALSE(map->isClosedDoorAtLocation(kBackDoor));
    EXPECT_TRUE(map->getTrackDefFocusPoint());
}

// A channelling acolyte comes back from a save on its tile without charging the shield again; its
// later death still takes the 25 off.
TEST_F(DarkPopeEncounterTest, ASavedFightRestoresTheShieldAsItWas) {
    openInFight();
    noteArmour();
    channel();
    map = saveAndRestore();
    ASSERT_NE(map, nullptr);
    // The saved arena's objects are replaced by the restore, so the pointers are taken anew. The
    // base values are plain numbers and stay valid.
    pope = monsterNamed("Dark Pope");
    model = modelOn<DarkPopeModel>(pope);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->getFightBegan());
    // A second charge on loading would give 50 here.
    expectArmour(25.0f);
    EXPECT_EQ(musicPlayed().back(), "VTL-pope fight!.mp3");
    Monster* acolyte = monsterNamed("Acolyte");
    ASSERT_NE(acolyte, nullptr);
    EXPECT_EQ(acolyte->getImmobilized(), 1.0f);
    kill(acolyte);
    expectArmour(0.0f);
}

TEST_F(DarkPopeEncounterTest, TheRecordKeepsItsKeysInOrderAndMendsDamagedCounters) {
    ArchiveWriter writer;
    const std::string text = writer.buildArchiveText(
        restoredModel<DarkPopeModel>("DarkPope", "#fightDuration:3\n#fightBegan:1\n"));
    ASSERT_NE(text.find("#fightBegan:1\n"), std::string::npos);
    // The base model's keys are written before the fight's own.
    EXPECT_LT(text.find("#iconName:"), text.find("#fightDuration:3\n"));
    EXPECT_LT(text.find("#fightDuration:3\n"), text.find("#fightBegan:1\n"));
    // One value below the range and one above it. Both must read back as 1 with a line in the log,
    // and the flag after the damaged counter must survive.
    for (const char* value : {"-1", "10000001"}) {
        // Created anew for each value, so that a line logged for the first cannot satisfy the
        // check for the second.
        engine::LogCapture log;
        DarkPopeModel* restored = restoredModel<DarkPopeModel>(
            "DarkPope", std::string("#fightDuration:") + value + "\n#fightBegan:1\n");
        ASSERT_NE(restored, nullptr) << value;
        EXPECT_EQ(restored->getFightDuration(), 1) << value;
        EXPECT_TRUE(restored->getFightBegan());
        EXPECT_FALSE(log.lines().empty()) << value;
    }
}

}  // namespace

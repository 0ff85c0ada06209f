/*
 * Plays the Dark Pope fight from the stairs to its aftermath and checks messages, sounds and level
 * state against exact frames. The fixture adds the fight and its checks to `BossScenario`, whose
 * tapped messages and recorded audio calls are the evidence. The start of the intro and the first
 * hold of turns are looked up among those messages, and later checks run to fixed distances from
 * them. The stages build on one another, so they have to follow a fresh `begin` in the order
 * `fight` gives them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossScenarioSupport.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/TitleScene.h"

namespace {

using namespace boss_scenario;

const MapPoint kPastTheEntrance(15, 23);
const MapPoint kTiles[] = {MapPoint(13, 24), MapPoint(13, 28), MapPoint(17, 24), MapPoint(17, 28)};

// The Dark Pope's chapel on Beginner from the stairs to the Pope's death by the Crusader's blow.
class DarkPopeScenarioTest : public BossScenario {
protected:
    void fight() {
        begin(2);
        EXPECT_EQ(musicPlayed().front(), "VTL-the calm before the pope.mp3");
        ASSERT_TRUE(walkTo(kPastTheEntrance));
        const int intro = frameOf(MessageTypeCutsceneBegan);
        ASSERT_GT(intro, 0);
        EXPECT_EQ(countOf(MessageTypeHoldTurns), 0) << "the Pope's intro holds no turns";
        // `frames` takes a count, not a target, so the current frame is subtracted: an intro at 40
        // with the count at 45 gives 40 + 180 - 45 = 175 frames and stops on 220.
        frames(intro + 6 * 30 - frame());
        expectIntro(intro);

        Monster* acolyte = announceAcolyteOn(kTiles[0]);
        ASSERT_EQ(channellingAcolyte(), acolyte) << "the acolyte channels the shield";
        hunt(acolyte);
        ASSERT_LE(acolyte->getHealth(), 0.0f);
        // The reference keeps the Pope readable after his death, whatever the level does with him.
        engine::RefPtr<Monster> pope(monsterNamed("Dark Pope"));
        ASSERT_TRUE(pope);
        hunt(pope.get());
        ASSERT_LE(pope->getHealth(), 0.0f) << "the Crusader's blows kill the Pope";
        expectOutro();
    }

    void expectIntro(int intro) {
        EXPECT_EQ(textsOf(MessageTypeCutsceneTextRequested),
                  (std::vector<std::string>{"I'm afraid I can't allow you to interfere with the prophecy.",
                                            "Acolytes! Channel my unbreakable Pope Shield!"}));
        EXPECT_EQ(frameOf(MessageTypeCutsceneTextRequested, 0), intro + 60);
        EXPECT_EQ(frameOf(MessageTypeCutsceneTextRequested, 1), intro + 120);
        EXPECT_EQ(frameOf(MessageTypeCutsceneEnded), intro + 180) << "at 6 s";
        // Counting starts with the first message of the intro's opening frame, so turns ended
        // earlier on the walk in are left out.
        EXPECT_GT(countOf(MessageTypeTurnEnded, firstIndexAt(intro)), 0) << "the turns go on meanwhile";
        int awake = 0;
        for (engine::Ref* entry : *level()->getMonsters()) {
            auto* monster = static_cast<Monster*>(entry);
            awake += monster->getName() == "Dark Pope Spawner" && monster->getStunned() == 0.0f ? 1 : 0;
        }
        EXPECT_EQ(awake, 2) << "two spawners wake on Beginner";
        EXPECT_EQ(musicPlayed().back(), "VTL-pope fight!.mp3");
    }

    // An acolyte the test announces beside the tile and moves onto it.
    Monster* announceAcolyteOn(MapPoint tile) {
        Monster* acolyte = Monster::createMonsterWithName("Acolyte");
        // One column right of the tile, such as (14, 24) for the tile (13, 24), so that the
        // acolyte enters the tile by a move instead of starting on it.
        acolyte->setMapPoint(MapPoint(tile.x + 1, tile.y));
        VTLMessage* spawned = VTLMessage::create(MessageTypeAgentSpawned);
        spawned->setObjectForArg(acolyte, MessageArgActor);
        VTLMessageRouter::sharedMessageController()->addMessage(spawned);
        level()->moveActorToPoint(acolyte, tile);
        frames(30);
        return acolyte;
    }

    void expectOutro() {
        // The intro was seen to hold no turns, so the first hold marks the Pope's death.
        const int death = frameOf(MessageTypeHoldTurns);
        ASSERT_GT(death, 0);
        EXPECT_NE(getGameSettings()->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>("Dark Pope"),
                  nullptr)
            << "the kill is credited";
        EXPECT_EQ(audio.callNames().back(), "stopMusic");
        frames(death + 30 + 2 - frame());
        EXPECT_EQ(textsOf(MessageTypeCutsceneTextRequested).back(),
                  "But what about The Prophecyyyyyyyyyyyy\?\?!?");
        // The index counts from 0 over the whole fight: 0 and 1 are the intro's lines, 2 is this
        // one.
        EXPECT_EQ(frameOf(MessageTypeCutsceneTextRequested, 2), death + 30);
        frames(death + 9 * 30 + 2 - frame());
        EXPECT_EQ(frameOf(MessageTypeReleaseTurns), death + 9 * 30) << "the turns go on at 9 s";
        EXPECT_EQ(countOf(MessageTypeHoldTurns), 1);
        EXPECT_EQ(countOf(MessageTypeReleaseTurns), 1);
        for (engine::Ref* entry : *level()->getMonsters()) {
            auto* monster = static_cast<Monster*>(entry);
            EXPECT_LE(monster->getHealth(), 0.0f) << monster->getName() << " ends with the Pope";
        }
    }

    // Frame numbers never fall along `tapped`, so a scan from the front finds the boundary. With
    // no message that late the result is the size, and `countOf` then counts nothing.
    std::size_t firstIndexAt(int frameNumber) const {
        std::size_t index = 0;
        while (index < tapped.size() && tapped[index].frame < frameNumber) {
            ++index;
        }
        return index;
    }
    // An acolyte held on a shield tile, or none.
    static Monster* channellingAcolyte() {
        for (engine::Ref* entry : *level()->getMonsters()) {
            auto* monster = static_cast<Monster*>(entry);
            for (MapPoint tile : kTiles) {
                if (monster->getName() == "Acolyte" && monster->getHealth() > 0.0f &&
                    monster->getMapPoint() == tile && monster->getImmobilized() == 1.0f) {
                    return monster;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(DarkPopeScenarioTest, OnBeginnerTheIntroTheShieldAndThePopesDeathByTheCrusadersBlow) {
    fight();
}

TEST_F(DarkPopeScenarioTest, OneSeedPlaysTheSameFightTwice) {
    fight();
    // Copied before the second fight, because `begin` clears `tapped`.
    const std::vector<Tapped> first = tapped;
    const std::vector<std::string> sounds = audio.effectsPlayed();
    TearDown();
    fight();
    EXPECT_EQ(tapped, first);
    EXPECT_EQ(audio.effectsPlayed(), sounds);
}

TEST_F(DarkPopeScenarioTest, ATitleRequestDuringTheIntroWaitsForItsEnd) {
    begin(2);
    ASSERT_TRUE(walkTo(kPastTheEntrance));
    const int intro = frameOf(MessageTypeCutsceneBegan);
    ASSERT_GT(intro, 0);
    pressHome();
    // Stops on intro + 179, one frame short of the expected end; the three frames below reach
    // intro + 182.
    frames(intro + 6 * 30 - 1 - frame());
    EXPECT_NE(running<GameScene>(), nullptr);
    EXPECT_FALSE(VTLMap::saveDataExists());
    frames(3);
    EXPECT_NE(running<TitleScene>(), nullptr) << "the title comes once the intro is over";
    EXPECT_TRUE(VTLMap::saveDataExists());
}

}  // namespace

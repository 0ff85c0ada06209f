/*
 * Plays Satan's hall from the walk in, through the intro and the fight, to the finale, and checks
 * it by the recorded messages and sounds. Intro times count from the first hold and the finale's
 * from the second, at 30 frames to the second. The fight waits for a bat's blow before Satan is
 * struck down, because the healing check needs that blow in the record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossScenarioSupport.h"
#include "svn/meta/FinaleCutscene.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/TitleScene.h"

namespace {

using namespace boss_scenario;

const MapPoint kAboveSatan(23, 33);
const MapPoint kDoor(23, 27);

// Satan's hall from the stairs to his death by the Crusader's blow.
class SatanScenarioTest : public BossScenario {
protected:
    // The walk in that starts the intro; the frame of its hold.
    int walkIn() {
        begin(3);
        EXPECT_EQ(musicPlayed().front(), "SatansHideout.mp3");
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The callers check the returned hold instead.
        EXPECT_TRUE(walkTo(kAboveSatan));
        return frameOf(MessageTypeHoldTurns);
    }
    // The frames of the blows Satan's bats dealt.
    std::vector<int> batHits() const {
        // Hits keep the order of the record, so the front is the earliest blow.
        std::vector<int> hits;
        for (const Tapped& entry : tapped) {
            if (entry.type == MessageTypeDamageDealt && entry.actor == "Satan Vampire Bat") {
                hits.push_back(entry.frame);
            }
        }
        return hits;
    }
    void fight() {
        const int hold = walkIn();
        ASSERT_GT(hold, 0);
        EXPECT_EQ(frameOf(MessageTypeCutsceneBegan), hold);
        // Stops one frame before the 2.4 s mark at 72 and then runs a single frame, which pins the
        // crash and the shut door to that very frame.
        frames(hold + 72 - 1 - frame());
        EXPECT_EQ(timesPlayed("BoulderCrash.wav"), 0);
        EXPECT_FALSE(level()->isClosedDoorAtLocation(kDoor));
        frames(1);
        EXPECT_EQ(timesPlayed("BoulderCrash.wav"), 1) << "at 2.4 s";
        EXPECT_EQ(textsOf(MessageTypeCutsceneTextRequested), std::vector<std::string>{"I'M SATAN!"});
        EXPECT_TRUE(level()->isClosedDoorAtLocation(kDoor));
        frames(hold + 132 - frame());
        EXPECT_EQ(frameOf(MessageTypeCutsceneEnded), hold + 132) << "at 4.4 s";
        EXPECT_EQ(frameOf(MessageTypeReleaseTurns), hold + 132);
        EXPECT_EQ(musicPlayed().back(), "SatanFight.mp3");

        Monster* satan = monsterNamed("Satan");
        ASSERT_NE(satan, nullptr);
        // The Crusader waits beside Satan until his bats have come and one has landed a blow.
        for (int turn = 0; turn < 40 && batHits().empty(); ++turn) {
            pressU();
            settle();
        }
        ASSERT_FALSE(batHits().empty());
        // A healing orb needs 24 frames to land. These 30 let it reach Satan while he still lives,
        // whatever the Crusader's blows do next.
        frames(30);
        strikeUntilDead(satan);
        ASSERT_LE(satan->getHealth(), 0.0f) << "the Crusader's blows kill Satan";
        // The second hold, index 1, is the one that his death sets.
        const int death = frameOf(MessageTypeHoldTurns, 1);
        EXPECT_GT(death, hold + 132);
        EXPECT_NE(getGameSettings()->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>("Satan"),
                  nullptr)
            << "the kill is credited";
        EXPECT_TRUE(getGameSettings()->killedSatan);
        EXPECT_TRUE(getGameSettings()->currentRun.killedSatan);
        EXPECT_EQ(audio.callNames().back(), "stopMusic");
        // One frame short of 4 s, 119 of 120, the finale must not be there yet; at 122 it must.
        frames(death + 119 - frame());
        EXPECT_EQ(running<FinaleCutscene>(), nullptr);
        frames(3);
        EXPECT_NE(running<FinaleCutscene>(), nullptr) << "the finale 4 s after the death";
        EXPECT_EQ(countOf(MessageTypeHoldTurns), 2);
        EXPECT_EQ(countOf(MessageTypeReleaseTurns), 1) << "the death's hold is never let go";
    }
};

TEST_F(SatanScenarioTest, TheIntroTheFightAndTheDeathLeadToTheFinale) {
    fight();
    // A bat's blow on the Crusader sends Satan a healing orb that lands 0.8 s later.
    const int hit = batHits().front();
    // Stays -1 when no heal is found, which fails the comparison below. Only the first buff on
    // Satan after the blow is kept: a hit at frame 500 must heal at 524.
    int heal = -1;
    for (const Tapped& entry : tapped) {
        if (entry.type == MessageTypeBuffModelApplied && entry.actor == "Satan" && entry.frame > hit &&
            heal < 0) {
            heal = entry.frame;
        }
    }
    EXPECT_EQ(heal, hit + 24);
}

TEST_F(SatanScenarioTest, OneSeedPlaysTheSameFightTwice) {
    fight();
    // Both recordings are copied while the first run still stands, since TearDown ends it before
    // the second fight begins.
    const std::vector<Tapped> first = tapped;
    const std::vector<std::string> sounds = audio.effectsPlayed();
    TearDown();
    fight();
    EXPECT_EQ(tapped, first);
    EXPECT_EQ(audio.effectsPlayed(), sounds);
}

TEST_F(SatanScenarioTest, ATitleRequestDuringTheIntroWaitsForItsEnd) {
    const int hold = walkIn();
    ASSERT_GT(hold, 0);
    pressHome();
    // Frame 131 is the last one of the intro, which ends at 132. The title request must still be
    // waiting there and be carried out, with the run saved, by frame 134.
    frames(hold + 131 - frame());
    EXPECT_NE(running<GameScene>(), nullptr);
    EXPECT_FALSE(VTLMap::saveDataExists());
    frames(3);
    EXPECT_NE(running<TitleScene>(), nullptr) << "the title comes once the intro is over";
    EXPECT_TRUE(VTLMap::saveDataExists());
}

}  // namespace

/*
 * Plays the Genie's hall through the real game loop and checks it against the messages, sounds and
 * music recorded on the way. The walk onto the lamp's tile starts the intro, whose hold frame
 * becomes the zero point for every intro time; the second hold marks the death and does the same
 * for the outro. Times are in frames at 30 to the second. The steps must run in order, because the
 * outro's checks need the beetle sent out during the fight and the lamp remembered from it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BossScenarioSupport.h"
#include "svn/effects/GenieModel.h"
#include "svn/meta/MonsterKillDictionaryEntry.h"
#include "svn/meta/TitleScene.h"

namespace {

using namespace boss_scenario;

const MapPoint kSpawnerCell(23, 19);

// The Genie's hall from the stairs to the Genie's death by the Crusader's blow, the lamp still whole.
class GenieScenarioTest : public BossScenario {
protected:
    void fight() {
        killTheGenie();
        // A failed ASSERT leaves only the helper it stands in, so without this check the outro
        // would be examined after a fight that never finished.
        if (!HasFatalFailure()) {
            expectOutro();
        }
    }

    void killTheGenie() {
        begin(1);
        EXPECT_EQ(musicPlayed().front(), "GenieZone.mp3");
        ASSERT_TRUE(walkTo(kSpawnerCell));
        const int hold = frameOf(MessageTypeHoldTurns);
        ASSERT_GT(hold, 0) << "the Crusader on the lamp's tile calls the Genie out";
        EXPECT_EQ(frameOf(MessageTypeCutsceneBegan), hold);
        EXPECT_EQ(player()->getMapPoint(), kSpawnerCell);
        // Runs only the frames still missing up to 19 s after the hold. With a hold at frame 100
        // and the clock at 103, that is 100 + 570 - 103 = 567 frames.
        frames(hold + 19 * 30 - frame());
        expectIntro(hold);

        // The counted reference keeps the Genie's object alive after its death, so its health can
        // still be read below.
        engine::RefPtr<Monster> genie(monsterNamed("Genie"));
        lamp = monsterNamed("Lamp");
        ASSERT_TRUE(genie && lamp);
        // The Crusader steps off the lamp's tile and waits until the Genie has sent out a beetle.
        ASSERT_TRUE(walkTo(MapPoint(22, 19)));
        // At least one beetle must be out before the Genie dies, as the outro's last checks look
        // for its death. Sixty turns is the limit, so a Genie that sends none fails the test
        // instead of hanging it.
        for (int turn = 0; turn < 60 && countOf(MessageTypeAgentSpawned) == 0; ++turn) {
            pressU();
            settle();
        }
        EXPECT_GT(countOf(MessageTypeAgentSpawned), 0);
        huntDown(genie.get());
        ASSERT_LE(genie->getHealth(), 0.0f) << "the Crusader's blows kill the Genie";
    }

    void expectIntro(int hold) {
        EXPECT_EQ(textsOf(MessageTypeCutsceneTextRequested),
                  (std::vector<std::string>{"I, the Golden Genie of the Bandit Hole, can grant you any wish.",
                                            "Peace...", "Love...", "......................"}));
        EXPECT_EQ(frameOf(MessageTypeCutsceneTextRequested, 0), hold + 30);
        // The last line comes at 324 / 30 = 10.8 s.
        EXPECT_EQ(frameOf(MessageTypeCutsceneTextRequested, 3), hold + 324);
        EXPECT_EQ(timesPlayed("genie-cast-2.wav"), 1);
        EXPECT_EQ(timesPlayed("explode-large.wav"), 1);
        EXPECT_EQ(frameOf(MessageTypeItemDropped, 0), hold + 465) << "the potions at 15.5 s";
        EXPECT_EQ(frameOf(MessageTypeItemDropped, 1), hold + 465);
        EXPECT_EQ(frameOf(MessageTypeCutsceneEnded), hold + 570) << "at 19.0 s";
        EXPECT_EQ(frameOf(MessageTypeReleaseTurns), hold + 570);
        EXPECT_EQ(musicPlayed().back(), "Genie.mp3");
        // Both bounds are strict: a turn may end in the very frame of the hold or of the release,
        // but not between them.
        for (const Tapped& entry : tapped) {
            EXPECT_FALSE(entry.type == MessageTypeTurnEnded && entry.frame > hold && entry.frame < hold + 570)
                << "no turn ends while the intro holds them";
        }
    }

    // Strikes the Genie whenever it is out and beside the Crusader, walks beside it when it is out
    // elsewhere, and passes while it hides in the lamp.
    void huntDown(Monster* genie, int turns = 120) {
        GenieModel* model = genieModel(genie);
        // After the last turn the loop simply stops; the caller's check of the Genie's health
        // reports a hunt that ran out of turns.
        for (int turn = 0; turn < turns && genie->getHealth() > 0.0f; ++turn) {
            // Read afresh each turn, since the Genie may have come out on another tile.
            const MapPoint at = genie->getMapPoint();
            if (model->getCurrentState() == GenieModel::kOut && player()->getMapPoint().isAdjacent(at)) {
                step(directionToPoint(player()->getMapPoint(), at));
            } else if (model->getCurrentState() != GenieModel::kOut || !stepBeside(at)) {
                pressU();
                settle();
            }
        }
    }

    void expectOutro() {
        // Index 1 is the second hold; the first, index 0, belonged to the intro.
        const int death = frameOf(MessageTypeHoldTurns, 1);
        ASSERT_GT(death, 0);
        std::vector<std::string> atTheDeath;
        for (const Tapped& entry : tapped) {
            // Keeps only the deaths and the hold of that one frame, in recorded order, so the
            // comparison below also proves that the Genie and the lamp die before the turns are
            // held. The hold has no actor, hence the space at the end of "53 ".
            if (entry.frame == death &&
                (entry.type == MessageTypeActorDied || entry.type == MessageTypeHoldTurns)) {
                atTheDeath.push_back(std::to_string(entry.type) + " " + entry.actor);
            }
        }
        EXPECT_EQ(atTheDeath, (std::vector<std::string>{"35 Genie", "35 Lamp", "53 "}));
        EXPECT_LE(lamp->getHealth(), 0.0f);
        EXPECT_NE(getGameSettings()->killDictionary->objectForKeyAs<MonsterKillDictionaryEntry>("Genie"),
                  nullptr)
            << "the kill is credited";
        EXPECT_EQ(audio.callNames().back(), "stopMusic");
        // Taken before the outro moves on, so that the 17 counts only the explosions that follow.
        const int explosions = timesPlayed("explode-large.wav");
        // Two frames past the 4 s mark, frame 122 after the death instead of 120, so the music has
        // surely been asked for.
        frames(death + 4 * 30 + 2 - frame());
        EXPECT_EQ(musicPlayed().back(), "BossBeaten.mp3") << "the outro's music at 4 s";
        frames(death + 6 * 30 + 2 - frame());
        EXPECT_EQ(timesPlayed("explode-large.wav"), explosions + 17);
        frames(death + 13 * 30 + 2 - frame());
        EXPECT_EQ(frameOf(MessageTypeReleaseTurns, 1), death + 13 * 30) << "the turns go on at 13 s";
        // The gold first, then the turns let go, then the beetles left over die.
        std::vector<std::string> atTheEnd;
        for (const Tapped& entry : tapped) {
            if (entry.frame == death + 13 * 30 &&
                (entry.type == MessageTypeItemDropped || entry.type == MessageTypeReleaseTurns ||
                 entry.type == MessageTypeActorDied)) {
                atTheEnd.push_back(std::to_string(entry.type) + " " + entry.actor);
            }
        }
        ASSERT_GE(atTheEnd.size(), 4u);
        EXPECT_EQ(atTheEnd.front(), "37 ");
        // Splits the list at the release. For "37 ", "37 ", "54 ", "35 Beetle" the gold is the two
        // entries before it and the beetles the one after.
        const auto release = std::find(atTheEnd.begin(), atTheEnd.end(), "54 ");
        ASSERT_NE(release, atTheEnd.end());
        EXPECT_TRUE(std::all_of(atTheEnd.begin(), release, [](const std::string& e) { return e == "37 "; }));
        // Every entry after the release must name a beetle: the number that do has to equal the
        // length of the tail.
        EXPECT_EQ(std::count_if(release + 1, atTheEnd.end(),
                                [](const std::string& e) { return e.find("Beetle") != std::string::npos; }),
                  atTheEnd.end() - release - 1);
        // An empty tail would pass the comparison above as 0 == 0, so at least one death is asked
        // for here.
        EXPECT_GT(atTheEnd.end() - release - 1, 0) << "the beetle sent out before dies";
        EXPECT_EQ(countOf(MessageTypeHoldTurns), 2);
        EXPECT_EQ(countOf(MessageTypeReleaseTurns), 2) << "one hold and one release per scene";
    }
    void TearDown() override {
        // Dropped before the base class tears down, so the fixture does not carry a monster of the
        // finished run into the next one.
        lamp = nullptr;
        BossScenario::TearDown();
    }

    // Set in killTheGenie and read in expectOutro, after the lamp has died.
    engine::RefPtr<Monster> lamp;

    // Finds the model by its type among the monster's buffs and gives the first match, or null
    // when there is none.
    static GenieModel* genieModel(Monster* genie) {
        for (engine::Ref* model : *genie->getBuffModels()) {
            if (auto* found = dynamic_cast<GenieModel*>(model)) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(GenieScenarioTest, TheLampsCallTheIntroTheFightAndTheGeniesDeathByTheCrusadersBlow) {
    fight();
}

TEST_F(GenieScenarioTest, OneSeedPlaysTheSameFightTwice) {
    fight();
    // Copied before the second run, whose own recording is then compared with it entry by entry.
    const std::vector<Tapped> first = tapped;
    const std::vector<std::string> sounds = audio.effectsPlayed();
    // Called by hand to end the first run; the framework calls it once more after the test.
    TearDown();
    fight();
    EXPECT_EQ(tapped, first);
    EXPECT_EQ(audio.effectsPlayed(), sounds);
}

// A Home pressed during the outro waits for its end: the run is saved once the turns go on.
TEST_F(GenieScenarioTest, ATitleRequestDuringTheOutroWaitsForItsEnd) {
    killTheGenie();
    const int death = frameOf(MessageTypeHoldTurns, 1);
    ASSERT_GT(death, 0);
    pressHome();
    // Stops at frame 389 after the death, one short of the release at 390. The three frames that
    // follow reach 392, so the save and the title must come within two frames of the release.
    frames(death + 13 * 30 - 1 - frame());
    EXPECT_NE(running<GameScene>(), nullptr);
    EXPECT_FALSE(VTLMap::saveDataExists());
    frames(3);
    EXPECT_NE(running<TitleScene>(), nullptr) << "the title comes once the outro is over";
    EXPECT_TRUE(VTLMap::saveDataExists());
}

}  // namespace

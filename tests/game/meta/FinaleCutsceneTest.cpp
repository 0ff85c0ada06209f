/*
 * Runs the finale on a test stage, from its first frame to the score scene that follows it. Time
 * passes only through frames(), at thirty steps to a second, and pictures arrive only when the
 * held loads are released, so each test decides which of the two the finale waits for. Typed text
 * is the one input that can end the finale early. The captured log shows which frame changes took
 * place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/SceneStage.h"
#include "svn/meta/FinaleCutscene.h"
#include "svn/meta/ScoreScene.h"

namespace {

class FinaleCutsceneTest : public SceneStage {
protected:
    FinaleCutscene* enter() {
        show(FinaleCutscene::create());
        return running<FinaleCutscene>();
    }
    // Frames until the score scene runs, every picture loading at once; how many, or -1.
    int framesUntilScores(int most) {
        // Loads are released before each step, so pictures asked for in one step are there for the
        // next and never hold up the count.
        for (int frame = 1; frame <= most; ++frame) {
            loads.releaseAll();
            frames(1);
            if (running<ScoreScene>() != nullptr) {
                return frame;
            }
        }
        return -1;
    }
    // Stops in the step that reaches the frame, leaving the pictures of the following frame held.
    // The bound of 4500 steps, or 150 seconds, ends the loop if the frame never comes, so callers
    // check the frame where it matters.
    void runUntilFrame(FinaleCutscene* finale, int frame) {
        for (int i = 0; i < 150 * 30 && finale->getCurrentFrame() < frame; ++i) {
            loads.releaseAll();
            frames(1);
        }
    }

    engine::LogCapture log;
};

TEST_F(FinaleCutsceneTest, HalfTheVisibleWindowAtTwiceTheScaleAndItsOwnMusicAtFullVolume) {
    // The volume is turned down first, so that full volume later can only come from the finale.
    // Taking the music record then clears this call out of it.
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(0.1f);
    takeMusic();
    FinaleCutscene* finale = enter();
    EXPECT_FLOAT_EQ(finale->getScale(), 2.0f);
    // 640 by 360 at scale 2 covers 1280 by 720.
    EXPECT_EQ(finale->getSceneSize(), engine::Size(640.0f, 360.0f));
    EXPECT_FLOAT_EQ(finale->wipeScale(), 640.0f);
    EXPECT_EQ(finale->getCurrentFrame(), 1) << "frame 1 has no pictures and starts at once";
    EXPECT_EQ(takeMusic(), (std::vector<std::string>{"volume 1.00", "play Grand Finale once"}));
    EXPECT_EQ(finale->getUpperLabel()->getString(), "As the Satan paused");
}

TEST_F(FinaleCutsceneTest, TheClassPicturesFollowTheFirstSlotsClass) {
    // Set before the finale is created, as the picture names are built from the class found there.
    getGameSettings()->pcMap[0] = PlayerClassScoundrel;
    enter();
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{"END 01 Satan.png"});
    loads.releaseNext();
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{"END 01 Scoundrel.png"});
}

TEST_F(FinaleCutsceneTest, HomeTypedInFrameThreeEndsTheFinaleWithThatFrame) {
    FinaleCutscene* finale = enter();
    runUntilFrame(finale, 3);
    int elapsed = 0;
    type("b");
    EXPECT_EQ(log.count("inserting text"), 1);
    elapsed = framesUntilScores(30 * 30);
    EXPECT_NE(running<ScoreScene>(), nullptr);
    // Frame 3 lasts 7.8 seconds, which is 234 steps. With three steps of slack the score scene
    // must run before step 237, so no later frame can have played.
    EXPECT_LT(elapsed, static_cast<int>(7.8 * 30) + 3);
    // Frame 3 itself did run, so the number in this log line is that of the frame being left. Its
    // absence means that frame 4 was never started.
    EXPECT_FALSE(log.contains("FinaleCutscene::Run next Frame: 3"));
}

TEST_F(FinaleCutsceneTest, HomeTypedWhileTheNextFramesPicturesAreHeldFinishesWhenTheyArrive) {
    FinaleCutscene* finale = enter();
    runUntilFrame(finale, 3);
    // 240 steps outlast the 234 of frame 3, and no load is released meanwhile.
    for (int i = 0; i < 8 * 30; ++i) {
        frames(1);
    }
    ASSERT_EQ(finale->getCurrentFrame(), 3) << "frame 3's timeline is over but frame 4's pictures are held";
    ASSERT_FALSE(loads.pendingNames().empty());
    type("b");
    frames(10);
    EXPECT_EQ(running<FinaleCutscene>(), finale);
    loads.releaseAll();
    frames(2);
    EXPECT_NE(running<ScoreScene>(), nullptr) << "the finale does not stall on a frame that is not there";
    EXPECT_FALSE(log.contains("FinaleCutscene::Run next Frame: 8"));
}

TEST_F(FinaleCutsceneTest, OnlyTypedCharactersReachItAndEachIsLogged) {
    FinaleCutscene* finale = enter();
    // Neither the home button nor the O button counts as text: the log later holds two entries,
    // one each for "v" and "q".
    Buttons home;
    home.home = true;
    report(1, home);
    pressO(1);
    frames(5);
    type("vq");
    EXPECT_EQ(log.count("inserting text"), 2);
    runUntilFrame(finale, 3);
    EXPECT_EQ(finale->getCurrentFrame(), 3) << "a controller cannot skip the finale";
}

TEST_F(FinaleCutsceneTest, SixteenCreditsRunOnceInTheLastFrameWhichStillLastsItsTime) {
    const std::vector<std::string> credits = FinaleCutscene::creditLines();
    ASSERT_EQ(credits.size(), 16u);
    for (int role : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(credits[static_cast<std::size_t>(role)].size(), FinaleCutscene::kRoleLineLength)
            << credits[static_cast<std::size_t>(role)];
    }
    EXPECT_EQ(credits[4], "");
    EXPECT_EQ(credits[7], "Special Thanks");

    FinaleCutscene* finale = enter();
    runUntilFrame(finale, 8);
    ASSERT_EQ(finale->getCurrentFrame(), 8);
    type("b");
    // Sixty seconds are enough for all credits to pass, yet the frame goes on without them. These
    // 1800 steps and the rest must come to 97 seconds, or 2910 steps, give or take three.
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
    }
    EXPECT_EQ(finale->getCreditsLeft(), 0u);
    ASSERT_NE(finale->getCreditLabel(), nullptr);
    EXPECT_FALSE(finale->getCreditLabel()->isVisible());
    EXPECT_EQ(running<FinaleCutscene>(), finale) << "'b' in frame 8 changes nothing";
    const int rest = framesUntilScores(40 * 30);
    EXPECT_NEAR(60 * 30 + rest, 97 * 30, 3);
}

}  // namespace

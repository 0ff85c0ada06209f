/*
 * Drives the title's intro cutscene by finishing picture loads and running frames by hand, and
 * checks when it moves on and what it then shows and plays. reachIntro() gives a title whose
 * cutscene runs but whose current frame is still 0, because its first picture has not been loaded.
 * From there a test either releases single loads, to see what the intro waits for, or lets
 * runUntilFrame() load everything until a later frame begins. The player's class reaches the intro
 * through the process-wide game settings, so a test sets it there before frame 2.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "TitleTestSupport.h"
#include "svn/meta/IntroCutscene.h"

namespace {

class IntroCutsceneTest : public TitleStage {
protected:
    std::vector<std::string> lines(const IntroCutscene* intro) const {
        return {intro->getTextLine(0)->getString(), intro->getTextLine(1)->getString(),
                intro->getTextLine(2)->getString()};
    }
    // Frames until the intro runs the given frame, loading every picture at once.
    void runUntilFrame(TitleScene* title, int frame) {
        // The limit keeps a stalled intro from hanging the test: 2100 frames are 70 s at 30 frames
        // a second, a little more than the whole intro takes. Running into it is silent, so the
        // caller's own checks have to show that the frame was reached.
        for (int i = 0; i < 2100 && title->getCurrentFrame() < frame; ++i) {
            loadEverything();
            frames(1);
        }
    }
};

TEST_F(IntroCutsceneTest, FrameOneWaitsForBothCopiesOfItsPictureAndStartsTheMusicOnce) {
    TitleScene* title = reachIntro();
    ASSERT_TRUE(title->isCutsceneRunning());
    // Throws away the music recorded on the way to the intro, so that the checks below see the
    // intro's alone.
    takeMusic();
    // The picture is listed once here, yet two releases are needed before frame 1 begins.
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{"intro-1.png"});
    const engine::Vec2 where = title->getTitlePicture()->getPosition();
    loads.releaseNext();
    // With just one of the two copies loaded, ten frames must change nothing: the frame number
    // stays 0, the picture stays put and no music starts.
    frames(10);
    EXPECT_EQ(title->getCurrentFrame(), 0);
    EXPECT_EQ(title->getTitlePicture()->getPosition(), where) << "it stays where class selection left it";
    EXPECT_TRUE(takeMusic().empty());
    loads.releaseNext();
    // The frame number changes inside the second release, before another frame has run, while the
    // music is checked one frame later.
    EXPECT_EQ(title->getCurrentFrame(), 1);
    frames(1);
    EXPECT_EQ(takeMusic(), std::vector<std::string>{"play Intro once"});
}

TEST_F(IntroCutsceneTest, WithoutASkipTheGameComesAfterSixtySevenSecondsAndTheTitleEndsDownAndClear) {
    TitleScene* title = reachIntro();
    loads.releaseAll();
    ASSERT_EQ(title->getCurrentFrame(), 1);
    int framesToGame = 0;
    // The bound of 600 frames is well above the 360 expected, so it ends the loop only when the
    // intro stalls.
    while (title->getCurrentFrame() < 2 && framesToGame < 20 * 30) {
        frames(1);
        ++framesToGame;
    }
    // Frame 1 lasts 12 s, which is 360 frames at 30 a second; one frame either way is allowed.
    EXPECT_NEAR(framesToGame, 12 * 30, 1);
    EXPECT_FLOAT_EQ(title->getTitlePicture()->getPositionY(), 0.0f);
    EXPECT_EQ(title->getTitlePicture()->getOpacity(), 0);
    // Adds the remaining frames to those of frame 1, so the sum covers the whole way from frame 1
    // to the game: 67.2 s are 2016 frames, and 2008 to 2024 pass.
    framesToGame += framesUntilGame(80 * 30);
    EXPECT_NEAR(framesToGame, 67.2 * 30, 8) << "frame 1 to the game, in frames";
    EXPECT_EQ(log.count("TitleScene: starting the game"), 1);
}

// What one class is expected to see. The name becomes the end of the test's name, so it must be
// unique and made of letters and digits.
struct ClassStory {
    const char* name;
    PlayerClass pc;
    // The picture still being loaded at the moment frame 2 begins.
    const char* frame3Picture;
    std::array<const char*, 3> frame2;
    const char* caption;
};

class IntroStoryTest : public IntroCutsceneTest, public ::testing::WithParamInterface<ClassStory> {};

TEST_P(IntroStoryTest, EachClassSeesItsOwnLinesPicturesAndCaption) {
    const ClassStory& story = GetParam();
    TitleScene* title = reachIntro();
    // The class is set after the intro has been reached, so the test also needs the intro to look
    // it up no earlier than this.
    getGameSettings()->pcMap[0] = story.pc;
    runUntilFrame(title, 2);
    ASSERT_NE(title->getIntro(), nullptr);
    EXPECT_EQ(lines(title->getIntro()),
              (std::vector<std::string>{story.frame2[0], story.frame2[1], story.frame2[2]}));
    // runUntilFrame() looks at the frame number before it loads again, so it stops with the next
    // picture still pending, and its name shows which class was chosen.
    EXPECT_EQ(loads.pendingNames(), std::vector<std::string>{story.frame3Picture});
    runUntilFrame(title, 7);
    EXPECT_EQ(title->getIntro()->getCaptionLabel()->getString(), story.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Classes, IntroStoryTest,
    ::testing::Values(ClassStory{"Bruiser",
                                 PlayerClassBruiser,
                                 "2 bruiserback.png",
                                 {"Rrrr...grarr.", "Rrar grrar grr", "hrarr grr grrrarrr..."},
                                 "ARRR GRAAAAAARHRHRRRRRH...!"},
                      ClassStory{"Crusader",
                                 PlayerClassCrusader,
                                 "2 crusaderback.png",
                                 {"You bow before the council", "and ask for a quest fit for the best",
                                  "Crusader in the whole world!"},
                                 "This Satan guy better say his prayers!"},
                      ClassStory{"Scoundrel",
                                 PlayerClassScoundrel,
                                 "2 scoundrelback.png",
                                 {"As you enter the court, you put your",
                                  "dagger away to help avoid the temptation", "of gutting these bloodbags."},
                                 "With the Dagger of Vengeance!"},
                      ClassStory{"Wizard",
                                 PlayerClassWizard,
                                 "2 wizardback.png",
                                 {"Tired of being seen as a villain",
                                  "you approach the council seeking a quest", "fit for a hero."},
                                 "... the power of Crystal Magic!"},
                      // A slot without a class is told as the Crusader, whom the first level then builds.
                      ClassStory{"NoClass",
                                 NoPlayerClass,
                                 "2 crusaderback.png",
                                 {"You bow before the council", "and ask for a quest fit for the best",
                                  "Crusader in the whole world!"},
                                 "This Satan guy better say his prayers!"}),
    [](const ::testing::TestParamInfo<ClassStory>& param) { return std::string(param.param.name); });

// EXPECT_STREQ compares the characters and not the pointers, so a lost or added space in a text
// fails here.
TEST(IntroTextsTest, TheWizardsFourthFrameKeepsItsTwoSpacesAndEmptyLinesStayEmpty) {
    EXPECT_STREQ(IntroCutscene::textsForClass(PlayerClassWizard).frame4[1],
                 "handed  down your quest with that");
    EXPECT_STREQ(IntroCutscene::textsForClass(PlayerClassScoundrel).frame6[1], "");
    EXPECT_STREQ(IntroCutscene::textsForClass(PlayerClassWizard).frame6[0], "Fine. This \"Satan\" will die.");
}

}  // namespace

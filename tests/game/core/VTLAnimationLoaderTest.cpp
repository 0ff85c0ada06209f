/*
 * Checks the loader that turns an animation file into a set and keeps the set under its file name.
 * The static call and the shared cache object reach the same stored sets. Because a set is kept, a
 * second request returns the same pointer without reading or logging again, and that holds for
 * missing files and refused names too. Log lines and the offsets of shared sprite frames serve as
 * evidence of how often a file was read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArtTestSupport.h"
#include "engine/base/Log.h"
#include "svn/core/VTLAnimationLoader.h"

// The loader lives for the whole process, so each test asks for file names no other test uses.
using VTLAnimationLoaderTest = ArtTest;

TEST_F(VTLAnimationLoaderTest, ParsesAFileOnceAndKeepsTheFirstPrefix) {
    engine::Vec2 before = offsetOf("coin_03.png");

    VTLAnimationSet* first = VTLAnimationLoader::animationSetWithName("coin", "coin-shifted");
    // Releases whatever only the pool was holding, so the set is still there afterwards only if
    // the cache has a reference of its own.
    engine::AutoreleasePool::getInstance().drain();
    // Only the file name is the key: the prefix "other" is ignored, and the frames remain those of
    // "coin".
    VTLAnimationSet* second =
        VTLAnimationLoader::getSharedAnimationCache()->animationSetWithName("other", "coin-shifted");

    EXPECT_EQ(first, second);
    ASSERT_NE(second->getAnimation("idle"), nullptr);
    EXPECT_EQ(second->getAnimation("idle")->getFrames().at(0).spriteFrame.get(), frame("coin_03.png"));
    // Asking again parsed nothing, so the shift was made once.
    EXPECT_FLOAT_EQ(offsetOf("coin_03.png").x, before.x + 1.0f);
    // The file shifts this frame by 1 on both axes, so a second parse would have moved it by 2.
    EXPECT_FLOAT_EQ(offsetOf("coin_03.png").y, before.y + 1.0f);
}

TEST_F(VTLAnimationLoaderTest, ReadsLineFeedFilesAndRunsCarriageReturnFilesTogether) {
    VTLAnimationSet* plain = VTLAnimationLoader::animationSetWithName("coin", "coin-spin");
    ASSERT_NE(plain->getAnimation("spin"), nullptr);
    EXPECT_EQ(plain->getAnimation("spin")->getFrames().size(), 2u);
    ASSERT_NE(plain->getAnimation("flip"), nullptr);

    // With a carriage return before each line feed no line is empty, so the blocks are not
    // separated and neither name can be found.
    VTLAnimationSet* crlf = VTLAnimationLoader::animationSetWithName("coin", "coin-spin-crlf");
    EXPECT_EQ(crlf->getAnimation("spin"), nullptr);
    EXPECT_EQ(crlf->getAnimation("flip"), nullptr);
}

TEST_F(VTLAnimationLoaderTest, FileNamesAreCaseSensitiveKeys) {
    // Loaded before the capture starts, so the log below holds only what the second name causes.
    VTLAnimationSet* exact = VTLAnimationLoader::animationSetWithName("coin", "coin-spin");
    engine::LogCapture log;
    VTLAnimationSet* otherCase = VTLAnimationLoader::animationSetWithName("coin", "Coin-Spin");

    EXPECT_NE(exact, otherCase);
    EXPECT_TRUE(otherCase->getAnimationNames().empty());
    // The message shows that the loader adds ".anim" to the name it is given.
    EXPECT_EQ(log.count("no file 'Coin-Spin.anim'"), 1);
}

TEST_F(VTLAnimationLoaderTest, NamesWithAFolderPartGiveAnEmptySetAndReadNothing) {
    const std::string outside = VTL_FIXTURES_DIR "/anim/outside";
    // Each of these would reach a readable set if it were taken as a path.
    ASSERT_TRUE(std::filesystem::exists(outside + ".anim"));
    ASSERT_TRUE(std::filesystem::exists(VTL_FIXTURES_DIR "/anim/root/a/b.anim"));

    // The names cover a step to the parent, an absolute path, a subfolder, a backslash and the
    // bare parent name. The backslash is refused as well, whether or not the platform treats it as
    // a separator.
    for (const std::string& name :
         {std::string("../outside"), outside, std::string("a/b"), std::string("a\\b"), std::string("..")}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        VTLAnimationSet* set = VTLAnimationLoader::animationSetWithName("coin", name);
        EXPECT_TRUE(set->getAnimationNames().empty());
        EXPECT_EQ(set->getAnimation("idle"), nullptr);
        EXPECT_EQ(log.count("refused: not a bare file name"), 1);

        log.clear();
        // The empty set is kept under the refused name, so asking again gives the same set and no
        // second log line.
        EXPECT_EQ(VTLAnimationLoader::animationSetWithName("coin", name), set);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(VTLAnimationLoaderTest, AMissingFileGivesAnEmptySetLoggedOnce) {
    engine::LogCapture log;
    VTLAnimationSet* set = VTLAnimationLoader::animationSetWithName("coin", "no-such-set");
    VTLAnimationSet* again = VTLAnimationLoader::animationSetWithName("coin", "no-such-set");

    EXPECT_EQ(set, again);
    EXPECT_TRUE(set->getAnimationNames().empty());
    // Two requests but one line: the empty set is cached like a parsed one.
    EXPECT_EQ(log.count("no-such-set"), 1);
}

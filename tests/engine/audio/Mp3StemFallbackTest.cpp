/*
 * Checks which file reaches the audio device when a track is asked for by an .mp3 name. The tests
 * put files into a temporary resource root, ask the AudioEngine singleton to play by bare name,
 * and read the calls kept by the recording device. Empty files are enough, because paths are
 * compared and not sound.
 */
#include <gtest/gtest.h>

#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingAudioDevice.h"

namespace engine {
namespace {

// Tracks are named as ".mp3" by the game and made as ".ogg" under the same stem.
class Mp3StemFallback : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::getInstance().setDevice(&device_); }
    // The engine outlives the fixture, so it must drop its pointer to device_ before that member
    // is destroyed.
    void TearDown() override { AudioEngine::getInstance().setDevice(nullptr); }

    audiotest::TemporaryResources resources_;
    RecordingAudioDevice device_;
};

TEST_F(Mp3StemFallback, AnAbsentMp3PlaysTheOggOfTheSameStem) {
    std::string ogg = resources_.add("VTL-pope fight!.ogg", "");
    // Starts the record afresh after SetUp, so that the exact call counts below cover just the two
    // play requests.
    device_.clearCalls();
    AudioEngine::getInstance().playBackgroundMusic("VTL-pope fight!.mp3", true);
    AudioEngine::getInstance().playEffect("VTL-pope fight!.mp3");

    ASSERT_EQ(device_.calls().size(), 2u);
    EXPECT_EQ(device_.calls()[0], AudioCall("playMusic", ogg, true));
    EXPECT_EQ(device_.calls()[1].file, ogg);
}

TEST_F(Mp3StemFallback, APresentMp3IsPlayedItself) {
    resources_.add("Title.ogg", "");
    std::string mp3 = resources_.add("Title.mp3", "");
    device_.clearCalls();
    AudioEngine::getInstance().playBackgroundMusic("Title.mp3", false);

    ASSERT_EQ(device_.calls().size(), 1u);
    EXPECT_EQ(device_.calls()[0], AudioCall("playMusic", mp3, false));
}

TEST_F(Mp3StemFallback, OnlyMp3NamesFallBackAndAMissingPairStillLogs) {
    resources_.add("hit.ogg", "");
    // Bait for the name ".mp3": its stem is empty, and swapping the extension would find this
    // file. The effect must still be refused with id 0.
    resources_.add(".ogg", "");
    device_.clearCalls();
    LogCapture capture;
    EXPECT_EQ(AudioEngine::getInstance().playEffect("hit.wav"), 0u);
    EXPECT_EQ(AudioEngine::getInstance().playEffect(".mp3"), 0u);
    AudioEngine::getInstance().playBackgroundMusic("Gone.mp3", true);

    EXPECT_TRUE(device_.effectsPlayed().empty());
    // The missing pair is logged under the name that was asked for, not under the .ogg name tried
    // in its place.
    EXPECT_EQ(capture.count("'Gone.mp3'"), 1);
    EXPECT_EQ(capture.count("'hit.wav'"), 1);
}

}  // namespace
}  // namespace engine

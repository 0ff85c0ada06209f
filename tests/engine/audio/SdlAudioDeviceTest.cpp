/*
 * Runs the SDL sound device on SDL's dummy driver, so no sound hardware is needed, and once on a
 * driver name that does not exist. The fixture sets SDL_AUDIODRIVER before a test opens its
 * device, because SDL reads the variable when audio starts. Tests reach the device through the
 * AudioEngine singleton, with names relative to the temporary resource root, or call it directly
 * with a full path.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr const char* kBlip = VTL_FIXTURES_DIR "/audio/blip.wav";

// Chooses SDL's audio driver for the test and puts the old choice back.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("SDL_AUDIODRIVER");
        if (old != nullptr) {
            // Copied at once, because the text getenv points to may change or vanish when setenv
            // replaces the variable.
            oldDriver_ = old;
        }
        useDriver("dummy");
    }
    void TearDown() override {
        AudioEngine::getInstance().setDevice(nullptr);
        if (oldDriver_) {
            useDriver(oldDriver_->c_str());
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }
    // The final 1 makes setenv overwrite a value that is already there; with 0 the earlier driver
    // would stay.
    static void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    audiotest::TemporaryResources resources_;

private:
    // No value means the variable was unset before the test, so TearDown unsets it again. A
    // variable that was set but empty is kept apart from that case.
    std::optional<std::string> oldDriver_;
};

TEST_F(SdlAudioDeviceTest, PlaysAWavFixtureThroughTheEngine) {
    resources_.addCopy("boss fight!.wav", kBlip);
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    EXPECT_TRUE(device.open()) << "opening again is harmless";
    audio().setDevice(&device);

    audio().playBackgroundMusic("boss fight!.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("boss fight!.wav", true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying()) << "the kept track plays again";
    audio().stopBackgroundMusic(true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());

    // A looping effect cannot run out by itself, so the isEffectPlaying check below does not
    // depend on the clip's length or on timing.
    unsigned looping = audio().playEffect("boss fight!.wav", true);
    unsigned once = audio().playEffect("boss fight!.wav");
    EXPECT_NE(looping, 0u);
    EXPECT_NE(once, 0u);
    // Two plays of one file get separate ids, which is what lets stopEffect end one without naming
    // the other.
    EXPECT_NE(looping, once);
    EXPECT_TRUE(device.isEffectPlaying(looping));
    audio().stopEffect(looping);
    EXPECT_FALSE(device.isEffectPlaying(looping));

    // The engine lets go of the device before it is closed, and the last check then calls the
    // device directly.
    audio().setDevice(nullptr);
    device.close();
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.playEffect(resources_.add("after.wav", ""), false), 0u);
}

TEST_F(SdlAudioDeviceTest, FilesThatAreNotSoundPlayNothingAndLogOnce) {
    std::string path = resources_.add("broken.wav", "plain text, not a sound");
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    LogCapture capture;

    // The second round must fail just like the first but add no line. Four failed calls therefore
    // leave two lines, one for music and one for effects, so a music failure does not silence the
    // effect message for the same file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_FALSE(device.playMusic(path, true));
        EXPECT_EQ(device.playEffect(path, false), 0u);
    }
    EXPECT_FALSE(device.isMusicPlaying());
    EXPECT_EQ(capture.count("music '" + path), 1);
    EXPECT_EQ(capture.count("effect '" + path), 1);
}

TEST_F(SdlAudioDeviceTest, WithoutAudioItLogsOnceAndBehavesAsSilence) {
    std::string path = resources_.addCopy("blip.wav", kBlip);
    // Replaces the dummy driver chosen in SetUp, and has to come before open(), which is where the
    // name is used.
    useDriver("no-such-driver");
    SdlAudioDevice device;
    LogCapture capture;

    EXPECT_FALSE(device.open());
    EXPECT_FALSE(device.open());
    EXPECT_EQ(capture.count("no sound device"), 1);
    EXPECT_FALSE(device.isOpen());

    // The copied clip is the same one that plays in the first test, so the silence checked from
    // here on comes from the device that failed to open, not from the file.
    audio().setDevice(&device);
    audio().setBackgroundMusicVolume(0.5f);
    audio().playBackgroundMusic("blip.wav", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().playEffect("blip.wav", true), 0u);
    audio().stopAllEffects();
    audio().stopBackgroundMusic(true);
    audio().setBackgroundMusicVolume(1.0f);
    // Still the one line from open(): none of the engine calls above may repeat the message,
    // however often a game makes them.
    EXPECT_EQ(capture.count("no sound device"), 1);
}

}  // namespace
}  // namespace engine

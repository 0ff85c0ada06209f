/*
 * Tests the AudioEngine singleton against a recording device that plays nothing but keeps a list
 * of the calls it gets. The fixture makes temporary resource files, installs the device and
 * empties its list, so a test sees just the calls it causes. Calls go in through the engine by
 * file name, and the tests compare what arrives at the device: resolved paths, loop flags, volumes
 * and effect ids. As the engine outlives every test, its volumes and device are put back
 * afterwards.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingAudioDevice.h"

namespace engine {
namespace {

using Names = std::vector<std::string>;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        themePath_ = resources_.add("theme.ogg", "not decoded by the recording device");
        hitPath_ = resources_.add("hit.wav", "");
        audio().setDevice(&device_);
        // Installing a device already makes calls on it, to open it and set its volumes; they
        // would otherwise head every expected list.
        device_.clearCalls();
    }
    void TearDown() override {
        audio().setBackgroundMusicVolume(1.0f);
        audio().setEffectsVolume(1.0f);
        // The device is a member of the fixture and dies with it, so the engine has to let go of
        // it first.
        audio().setDevice(nullptr);
    }
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    audiotest::TemporaryResources resources_;
    RecordingAudioDevice device_;
    std::string themePath_;
    std::string hitPath_;
};

using BackgroundMusic = AudioEngineTest;

TEST_F(BackgroundMusic, CallsReachTheDeviceInOrderAndPlayStateFollows) {
    std::vector<bool> playing;
    audio().playBackgroundMusic("theme.ogg", true);
    playing.push_back(audio().isBackgroundMusicPlaying());
    audio().pauseBackgroundMusic();
    playing.push_back(audio().isBackgroundMusicPlaying());
    audio().resumeBackgroundMusic();
    playing.push_back(audio().isBackgroundMusicPlaying());
    audio().stopBackgroundMusic();
    playing.push_back(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(device_.getMusicFile(), themePath_) << "a plain stop keeps the track loaded";
    // Resuming after a stop still reaches the device but starts nothing, although the track is
    // loaded: the fifth state is false.
    audio().resumeBackgroundMusic();
    playing.push_back(audio().isBackgroundMusicPlaying());
    audio().playBackgroundMusic("theme.ogg", false);
    // The true argument also releases the track, which shows as an extra releaseMusic call and an
    // empty music file at the end.
    audio().stopBackgroundMusic(true);

    EXPECT_EQ(playing, (std::vector<bool>{true, false, true, false, false}));
    const std::vector<AudioCall> expected = {
        {"playMusic", themePath_, true},  {"pauseMusic"}, {"resumeMusic"},  {"stopMusic"}, {"resumeMusic"},
        {"playMusic", themePath_, false}, {"stopMusic"},  {"releaseMusic"},
    };
    EXPECT_EQ(device_.calls(), expected);
    EXPECT_EQ(device_.getMusicFile(), "");
}

TEST_F(BackgroundMusic, NamesWithSpacesAndBangsResolve) {
    std::string path = resources_.add("boss fight!.mp3", "");
    audio().playBackgroundMusic("boss fight!.mp3", true);

    ASSERT_EQ(device_.calls().size(), 1u);
    EXPECT_EQ(device_.calls()[0], AudioCall("playMusic", path, true));
}

TEST_F(BackgroundMusic, AFileThatCannotBeFoundStopsTheOldTrack) {
    audio().playBackgroundMusic("theme.ogg", true);
    // The failed lookup must not leave the old track running. The device gets a stop for it, but
    // no second playMusic.
    audio().playBackgroundMusic("no-such-track.ogg", true);

    EXPECT_EQ(device_.callNames(), (Names{"playMusic", "stopMusic"}));
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

using SoundEffects = AudioEngineTest;

TEST_F(SoundEffects, IdsAreDistinctAndStopsReachTheirEffect) {
    unsigned once = audio().playEffect("hit.wav");
    unsigned looping = audio().playEffect("hit.wav", true);
    audio().stopEffect(looping);
    // Id 0 is what playEffect returns when nothing plays, so this call must not reach the device;
    // the expected list has a single stopEffect.
    audio().stopEffect(0);
    audio().stopAllEffects();

    EXPECT_NE(once, 0u);
    EXPECT_NE(looping, 0u);
    EXPECT_NE(once, looping);
    const std::vector<AudioCall> expected = {
        {"playEffect", hitPath_, false, 0.0f, once},
        {"playEffect", hitPath_, true, 0.0f, looping},
        {"stopEffect", "", false, 0.0f, looping},
        {"stopAllEffects"},
    };
    EXPECT_EQ(device_.calls(), expected);
    // The device lists effects by bare file name here, while its recorded calls hold the full
    // path.
    EXPECT_EQ(device_.effectsPlayed(), (Names{"hit.wav", "hit.wav"}));
}

TEST_F(SoundEffects, MissingOrRefusedFilesAreSilentAndLogOncePerName) {
    LogCapture capture;
    for (const char* name : {"missing-effect.wav", "../outside.wav", "sub/hit.wav", ""}) {
        SCOPED_TRACE(name);
        // Each name is asked for four times, twice as an effect and twice as music, yet may log
        // just one line. Sixteen requests thus give four lines, the fourth of them for the empty
        // name.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(audio().playEffect(name), 0u);
            audio().playBackgroundMusic(name, false);
        }
    }

    EXPECT_EQ(capture.count("missing-effect.wav"), 1);
    EXPECT_EQ(capture.count("outside.wav"), 1);
    EXPECT_EQ(capture.count("sub/hit.wav"), 1);
    EXPECT_EQ(capture.lines().size(), 4u);
    EXPECT_TRUE(device_.effectsPlayed().empty());
    EXPECT_EQ(device_.getMusicFile(), "");
}

// Names are resolved once per resource root: a root set later is looked up afresh, whether the name
// was found before or not.
TEST_F(SoundEffects, ANewResourceRootResolvesNamesAfresh) {
    audio().playEffect("hit.wav");
    {
        audiotest::TemporaryResources without;
        // Found under the first root a moment ago, but that result must not carry over to a root
        // without the file.
        EXPECT_EQ(audio().playEffect("hit.wav"), 0u);
        // This miss is remembered as well, and must not hide the drum.wav that the next root does
        // have.
        EXPECT_EQ(audio().playEffect("drum.wav"), 0u);
    }
    audiotest::TemporaryResources with;
    const std::string hit = with.add("hit.wav", "");
    const std::string drum = with.add("drum.wav", "");
    // The second drum.wav repeats a lookup under the same root and must give the same path.
    for (const char* name : {"hit.wav", "drum.wav", "drum.wav"}) {
        audio().playEffect(name);
    }

    Names played;
    for (const AudioCall& call : device_.calls()) {
        played.push_back(call.file);
    }
    // Four entries for six requests: the two misses made no call on the device.
    EXPECT_EQ(played, (Names{hitPath_, hit, drum, drum}));
}

using AudioVolumes = AudioEngineTest;

TEST_F(AudioVolumes, AreClampedAndHandedToTheDevice) {
    struct Case {
        float asked;
        float kept;
    };
    // Values outside 0 to 1 go to the nearer limit. NaN needs its own row because comparisons with
    // it are false, so a plain range check would let it through; it has to become 0.
    const Case cases[] = {
        {0.25f, 0.25f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.5f, 0.0f},
        {3.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        audio().setBackgroundMusicVolume(c.asked);
        audio().setEffectsVolume(c.asked);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(audio().getEffectsVolume(), c.kept);
        // The device must get the clamped value too, not the one asked for.
        EXPECT_EQ(device_.getMusicVolume(), c.kept);
        EXPECT_EQ(device_.getEffectsVolume(), c.kept);
    }
}

using AudioDevices = AudioEngineTest;

TEST_F(AudioDevices, ANewDeviceIsOpenedWithTheVolumesAndTheOldOneFallsSilent) {
    audio().setBackgroundMusicVolume(0.5f);
    audio().setEffectsVolume(0.75f);
    audio().playBackgroundMusic("theme.ogg", true);
    unsigned looping = audio().playEffect("hit.wav", true);
    RecordingAudioDevice next;
    device_.clearCalls();

    audio().setDevice(&next);

    // The old device is silenced before it is dropped, as the engine would have no way to reach
    // its sounds later.
    EXPECT_EQ(device_.callNames(), (Names{"stopMusic", "stopAllEffects"}));
    EXPECT_FALSE(device_.isMusicPlaying());
    EXPECT_FALSE(device_.isEffectPlaying(looping));
    // The new device gets the volumes the engine kept, but no playMusic: a running track doesn't
    // move over to it.
    const std::vector<AudioCall> opened = {
        {"open"}, {"setMusicVolume", "", false, 0.5f}, {"setEffectsVolume", "", false, 0.75f}};
    EXPECT_EQ(next.calls(), opened);
    // The local device is destroyed at the end of this test, before TearDown runs, so the engine
    // must not still point to it.
    audio().setDevice(&device_);
}

TEST_F(AudioDevices, WithoutADeviceNothingPlays) {
    audio().setDevice(nullptr);
    // Cleared after the switch, so that calls made by the switch itself don't count below.
    device_.clearCalls();

    audio().playBackgroundMusic("theme.ogg", true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // Without a device even an existing file gives id 0, the same answer as for a missing one.
    EXPECT_EQ(audio().playEffect("hit.wav", true), 0u);
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopAllEffects();
    audio().stopBackgroundMusic(true);
    EXPECT_TRUE(device_.calls().empty());
}

}  // namespace
}  // namespace engine

#include "jni/Host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/TextInput.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/time/Director.h"
#include "jni/ControllerReports.h"
#include "support/EnvironmentGuard.h"
#include "support/VirtualPad.h"
#include "svn/core/SaveDirectory.h"

namespace {

const std::string kFixtures = std::string(VTL_FIXTURES_DIR) + "/sdl/";
constexpr std::size_t kFaceDown = 1;
constexpr std::size_t kFaceRight = 2;
constexpr std::size_t kDPadUp = 5;

HostOptions optionsFor(bool headless) {
    HostOptions options;
    options.headless = headless;
    options.seed = 1;
    options.saveDirectory = std::string(VTL_BINARY_DIR) + "/host-test-save";
    options.resourceDirectory = kFixtures;
    return options;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { ControllerReports::clearAll(); }
    void TearDown() override {
        if (host) {
            engine::AudioEngine::getInstance().setDevice(nullptr);
            host.reset();
        }
    }

    void startHost(bool headless) {
        host = std::make_unique<Host>(optionsFor(headless));
        ASSERT_TRUE(host->start());
    }
    // Music that the recording device can be seen pausing.
    void playMusicOnRecorder() {
        engine::AudioEngine::getInstance().setDevice(&audio);
        engine::AudioEngine::getInstance().playBackgroundMusic("theme.wav", true);
        ASSERT_TRUE(audio.isMusicPlaying());
        audio.clearCalls();
    }
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return event;
    }
    static SDL_Event keyEvent(SDL_Keycode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        return event;
    }

    std::unique_ptr<Host> host;
    engine::RecordingAudioDevice audio;
};

TEST_F(HostTest, HeadlessRunStopsAfterItsFramesAndSetsUpTheEngine) {
    HostOptions options = optionsFor(true);
    options.frames = 5;
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    unsigned before = engine::Director::getInstance().getFrameCount();
    EXPECT_EQ(host->run(), 0);
    EXPECT_EQ(host->getFramesRun(), 5u);
    EXPECT_EQ(engine::Director::getInstance().getFrameCount() - before, 5u);
    EXPECT_NE(engine::Director::getInstance().getRunningScene(), nullptr);
    EXPECT_DOUBLE_EQ(engine::Director::getInstance().getAnimationInterval(), 1.0 / 30.0);
    EXPECT_EQ(engine::Director::getInstance().getWinSize(), engine::Size(1280, 720));
    EXPECT_EQ(engine::FileUtils::getInstance().getWritablePath(), options.saveDirectory + "/");
    EXPECT_EQ(getSerializationFileDir(), options.saveDirectory) << "handed over by the save-directory entry";
    EXPECT_FALSE(host->runFrame()) << "no frame past the limit";
}

TEST_F(HostTest, HeadlessRunEndsWithItsFramesSeedAndSaveFolder) {
    HostOptions options = optionsFor(true);
    options.frames = 3;
    options.seed = -42;
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    host->run();
    EXPECT_EQ(host->describeRun(), "3 frames run with seed -42; save folder " + options.saveDirectory + "/");

    // Without --seed the clock chooses, and the seed told is the one that replays the run.
    options.seed.reset();
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    long first = lrand48();
    srand48(host->getSeed());
    EXPECT_EQ(lrand48(), first);
}

TEST_F(HostTest, WithoutADisplayOnlyAHeadlessRunStarts) {
    EnvironmentGuard display("DISPLAY");
    EnvironmentGuard wayland("WAYLAND_DISPLAY");
    EnvironmentGuard driver("SDL_VIDEODRIVER");
    display.set(nullptr);
    wayland.set("");
    driver.set(nullptr);

    host = std::make_unique<Host>(optionsFor(false));
    EXPECT_FALSE(host->start());
    EXPECT_NE(host->getStartProblem().find("no display found"), std::string::npos) << host->getStartProblem();
    EXPECT_NE(host->getStartProblem().find("--headless"), std::string::npos) << host->getStartProblem();
    EXPECT_EQ(host->getWindow(), nullptr);

    startHost(true);
    EXPECT_TRUE(host->getStartProblem().empty());
}

TEST_F(HostTest, AResourceFolderThatIsNoFolderIsRefusedByName) {
    const std::string missing = std::string(VTL_BINARY_DIR) + "/no-such-resources";
    const std::string file = std::string(VTL_BINARY_DIR) + "/host-test-resources-file";
    std::ofstream(file) << "not a folder";
    const struct {
        std::string folder;
        std::string problem;
    } cases[] = {
        {missing, "resource folder '" + missing + "' does not exist"},
        {file, "resource folder '" + file + "' is not a folder"},
    };
    for (const auto& refused : cases) {
        HostOptions options = optionsFor(true);
        options.resourceDirectory = refused.folder;
        host = std::make_unique<Host>(options);
        EXPECT_FALSE(host->start());
        EXPECT_EQ(host->getStartProblem().rfind(refused.problem, 0), 0u) << host->getStartProblem();
        EXPECT_NE(host->getStartProblem().find("--resources DIR"), std::string::npos);
    }
    std::filesystem::remove(file);
}

TEST_F(HostTest, TerminationSignalEndsTheRunAndStopsTheMusic) {
    startHost(true);
    playMusicOnRecorder();
    Host::installSignalHandlers();
    std::raise(SIGTERM);
    EXPECT_FALSE(host->runFrame());
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.callNames(), (std::vector<std::string>{"stopMusic", "releaseMusic"}));
}

TEST_F(HostTest, FocusLossPausesTheDirectorAndTheMusic) {
    startHost(false);
    playMusicOnRecorder();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(host->runFrame());
    EXPECT_TRUE(host->isInBackground());
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(audio.isMusicPaused());

    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(host->runFrame());
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_EQ(audio.callNames(), (std::vector<std::string>{"pauseMusic", "resumeMusic"}));
}

TEST_F(HostTest, ClosingTheWindowEndsWithTheExitCall) {
    startHost(false);
    playMusicOnRecorder();
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(host->run(), 0);
    EXPECT_EQ(host->getFramesRun(), 0u);
    EXPECT_EQ(audio.callNames(), (std::vector<std::string>{"stopMusic", "releaseMusic"}));
}

TEST_F(HostTest, SouthButtonOfAPadReachesTheControllerEntryAsO) {
    // The dummy video driver never gives its window the focus, without which SDL holds pad events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    startHost(false);
    engine::VirtualPad pad;
    ASSERT_TRUE(host->runFrame());
    EXPECT_EQ(host->getInput()->connectedCount(), 1);

    pad.setButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    ASSERT_TRUE(host->runFrame());
    const ControllerReport& report = ControllerReports::latest(1);
    EXPECT_TRUE(report.buttons[kFaceDown]);
    EXPECT_EQ(report.buttonReports, 1);
    EXPECT_FLOAT_EQ(report.axes[1], 1.0f) << "stick up reads positive";
}

TEST_F(HostTest, KeyboardDrivesPlayerOneAndTypesIntoTheTextHook) {
    struct Typist : engine::TextInputDelegate {
        void insertText(const char* text, int length) override {
            typed.append(text, static_cast<std::size_t>(length));
        }
        void deleteBackward() override { typed += "<"; }
        std::string typed;
    } typist;
    engine::TextInputHook::getInstance().attach(&typist);
    startHost(false);

    push(keyEvent(SDLK_RETURN, true));
    push(keyEvent(SDLK_UP, true));
    ASSERT_TRUE(host->runFrame());
    EXPECT_TRUE(ControllerReports::latest(1).buttons[kFaceDown]);
    EXPECT_TRUE(ControllerReports::latest(1).buttons[kDPadUp]);

    push(keyEvent(SDLK_RETURN, false));
    push(keyEvent(SDLK_UP, false));
    push(keyEvent(SDLK_ESCAPE, true));
    ASSERT_TRUE(host->runFrame());
    const ControllerReport& report = ControllerReports::latest(1);
    EXPECT_FALSE(report.buttons[kFaceDown]);
    EXPECT_FALSE(report.buttons[kDPadUp]);
    EXPECT_TRUE(report.buttons[kFaceRight]) << "Escape is A";
    EXPECT_EQ(report.buttonReports, 5);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ok", sizeof(text.text.text));
    push(text);
    push(keyEvent(SDLK_BACKSPACE, true));
    ASSERT_TRUE(host->runFrame());
    EXPECT_EQ(typist.typed, "ok<");
    engine::TextInputHook::getInstance().detach(&typist);
}

TEST_F(HostTest, ResizingTheWindowRescalesTheView) {
    startHost(false);
    SDL_SetWindowSize(host->getWindow()->getSdlWindow(), 1920, 1080);
    ASSERT_TRUE(host->runFrame());
    engine::Director& director = engine::Director::getInstance();
    EXPECT_EQ(director.getWinSizeInPixels(), engine::Size(1920, 1080));
    EXPECT_EQ(director.getWinSize(), engine::Size(1280, 720));
    EXPECT_FLOAT_EQ(director.getViewTransform().a, 1.5f);
}

TEST_F(HostTest, ScreenshotIsWrittenAfterTheLastFrame) {
    HostOptions options = optionsFor(false);
    options.frames = 2;
    options.screenshotPath = std::string(VTL_BINARY_DIR) + "/host-test-shot.png";
    std::remove(options.screenshotPath.c_str());
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    EXPECT_EQ(host->run(), 0);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(options.screenshotPath));
}

}  // namespace

/*
 * Drives a complete Host, headless or with a window, from its start through single frames or a
 * full run to its end. The fixture builds it from a fixed set of options; tests then queue SDL
 * events or hand them over directly, run frames, and read the results from the director, the
 * controller records and a recording audio device. Director, audio engine, text hook and records
 * are process-wide, so tests measure differences or reset them, and take back what they lent
 * before it is destroyed.
 */
#include "jni/Host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/actions/MoveBy.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/Log.h"
#include "engine/headless/RecordingAudioDevice.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextInput.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/time/Director.h"
#include "jni/NativeEntries.h"
#include "support/ControllerRecords.h"
#include "support/EnvironmentGuard.h"
#include "support/ScratchFolder.h"
#include "support/VirtualPad.h"
#include "svn/core/SaveDirectory.h"
#include "svn/loop/GameInputLayer.h"
#include "svn/meta/GameSettings.h"
#include "svn/meta/SplashScene.h"
#include "svn/world/Player.h"

namespace {

const std::string kFixtures = std::string(VTL_FIXTURES_DIR) + "/sdl/";

HostOptions optionsFor(bool headless) {
    HostOptions options;
    options.headless = headless;
    options.seed = 1;
    options.saveDirectory = scratchFolder("host-test-save");
    options.resourceDirectory = kFixtures;
    return options;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { resetControllerRecords(); }
    // The audio engine outlives the test, so it must let go of the recorder first. The host is
    // then destroyed by hand: audio is declared after it, so the recorder would otherwise be gone
    // before the host is.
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
        // Needs a host first, as TearDown takes the recorder out only when there is one. Clearing
        // the calls makes callNames() list just what the test brings about.
        engine::AudioEngine::getInstance().setDevice(&audio);
        engine::AudioEngine::getInstance().playBackgroundMusic("theme.wav", true);
        ASSERT_TRUE(audio.isMusicPlaying());
        audio.clearCalls();
    }
    // SDL copies the event into its queue, where it waits for the host's next frame. The result is
    // 1 when queued, 0 when filtered out and negative on an error, so only 1 passes.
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
    // The director's count carries on across hosts in one process, so the test takes the
    // difference: five frames added, whatever stood there before.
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

    // Without --seed the clock chooses, and the seed told is the one that replays the run. (The
    // settings, made once per process, are made first so that both launches draw alike.)
    getGameSettings();
    options.seed.reset();
    // The new Host is constructed while the old one still exists; the assignment destroys the old
    // one, and only then does start() run.
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    // lrand48 keeps one state for the process, so this is the next number after all that start()
    // drew. A second start with the reported seed must arrive at the same one.
    long first = lrand48();
    options.seed = host->getSeed();
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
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

    // The guards are still in force, so this start has no display either and succeeds by being
    // headless.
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
    // raise() returns only after the handler has run, so the request is already there when the
    // next frame is asked for. That call runs no frame, and the music is stopped, then released.
    std::raise(SIGTERM);
    EXPECT_FALSE(host->runFrame());
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.callNames(), (std::vector<std::string>{"stopMusic", "releaseMusic"}));
    std::error_code ignored;
    // A folder that does not exist counts as well as an empty one. The error_code overloads report
    // a failure without throwing.
    EXPECT_TRUE(!std::filesystem::exists(optionsFor(true).saveDirectory, ignored) ||
                std::filesystem::is_empty(optionsFor(true).saveDirectory, ignored))
        << "nothing is saved on the way out";
}

TEST_F(HostTest, StartSeedsLogsAndRunsTheSplashOnceOnly) {
    // Capturing must begin before the start, which logs the seed. The filter keeps two kinds of
    // lines, so the comparison pins their order and that each came once.
    engine::LogCapture log;
    startHost(true);
    std::vector<std::string> lines;
    for (const engine::LogLine& line : log.lines()) {
        if (line.text.rfind("SEED: ", 0) == 0 || line.text == "setting 2d projection") {
            lines.push_back(line.text);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"SEED: 1.000000, RANDOM INT: 1", "setting 2d projection"}));
    ASSERT_TRUE(host->runFrame());
    engine::Scene* splash = engine::Director::getInstance().getRunningScene();
    EXPECT_NE(dynamic_cast<SplashScene*>(splash), nullptr);

    // A surface made again later restores the drawing state and launches nothing.
    log.clear();
    JNIEnv env;
    VtlJavaObject surface;
    Java_com_cindral_VTL_VantrelsRenderer_nativeInit(&env, &surface, 1280, 720);
    // A relaunch would log a seed and put up another splash; a silent log and the same scene
    // pointer rule out both.
    ASSERT_TRUE(host->runFrame());
    EXPECT_FALSE(log.contains("SEED: "));
    EXPECT_EQ(engine::Director::getInstance().getRunningScene(), splash);
}

TEST_F(HostTest, WithoutASeedTheLaunchSeedsWithTheWholeSecondsOfItsTime) {
    HostOptions options = optionsFor(true);
    options.seed.reset();
    engine::LogCapture log;
    // The clock is read on both sides of the start because a second may tick over in between: with
    // 100 before and 101 after, either seed is right.
    const long before = static_cast<long>(std::time(nullptr));
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    const long after = static_cast<long>(std::time(nullptr));
    EXPECT_GE(host->getSeed(), before);
    EXPECT_LE(host->getSeed(), after);
    char expected[64];
    std::snprintf(expected, sizeof expected, "SEED: %ld.000000, RANDOM INT: ", host->getSeed());
    EXPECT_TRUE(log.contains(expected)) << expected;
}

TEST_F(HostTest, FocusLossPausesTheGameWithoutCountingThePause) {
    startHost(true);
    playMusicOnRecorder();
    ASSERT_TRUE(host->runFrame());
    engine::Node* mover = engine::Node::create();
    engine::Director::getInstance().getRunningScene()->addChild(mover);
    // Twelve frames of 1/30 s.
    mover->runAction(engine::MoveBy::create(0.4f, engine::Vec2(30.0f, 0.0f)));
    auto runFrames = [this](int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(host->runFrame());
        }
    };
    runFrames(5);
    const float beforePause = mover->getPositionX();
    EXPECT_GT(beforePause, 0.0f);

    host->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(audio.isMusicPaused());
    // Sixty frames are 2 s at this rate, five times the 0.4 s move, so time leaking through the
    // pause would have finished it.
    runFrames(60);
    EXPECT_FLOAT_EQ(mover->getPositionX(), beforePause);

    host->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(audio.isMusicPlaying());
    // 5 + 6 = 11 frames of moving time, one short of twelve, so the mover has not arrived. Two
    // more make 13, and the extra one must not carry it past 30.
    runFrames(6);
    EXPECT_LT(mover->getPositionX(), 30.0f) << "eleven frames of twelve";
    runFrames(2);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 30.0f);
}

TEST_F(HostTest, FocusLossPausesTheDirectorAndTheMusic) {
    startHost(false);
    playMusicOnRecorder();
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_TRUE(host->runFrame());
    EXPECT_TRUE(host->isInBackground());
    EXPECT_TRUE(engine::Director::getInstance().isPaused());
    EXPECT_TRUE(audio.isMusicPaused());

    // The second loss arrives while the game is already paused, and the gain follows in the same
    // frame. One pause and one resume in the call list show that losses do not add up and a single
    // gain is enough.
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
    // These options set no frame limit, so the close event is what ends run(). It takes effect
    // before a frame is counted, hence 0 frames.
    push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_EQ(host->run(), 0);
    EXPECT_EQ(host->getFramesRun(), 0u);
    EXPECT_EQ(audio.callNames(), (std::vector<std::string>{"stopMusic", "releaseMusic"}));
}

// Asks a record for one button without leaving a lock behind.
bool isDown(int controller, _controllerButton button) {
    ConsoleController* record = getController(controller);
    // Zeroed before asking, so that a lock from an earlier press cannot sway the answer, and again
    // afterwards for the next question.
    record->setLockTimer(0.0f);
    bool down = record->isKeyDown(button);
    record->setLockTimer(0.0f);
    return down;
}

TEST_F(HostTest, EachPadReportsToTheRecordOfItsConnectionOrderAndAFifthToNone) {
    // The dummy video driver never gives its window the focus, without which SDL holds pad events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    startHost(false);
    std::array<engine::VirtualPad, 5> pads;
    ASSERT_TRUE(host->runFrame());
    ASSERT_EQ(host->getInput()->connectedCount(), 4);

    pads[0].setButton(SDL_CONTROLLER_BUTTON_A, true);
    // SDL's lowest axis value, -32768, means up. The record must read 1 with the sign turned;
    // dividing by 32767 alone would give about 1.00003, which EXPECT_FLOAT_EQ refuses.
    pads[0].setAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pads[1].setButton(SDL_CONTROLLER_BUTTON_A, true);
    // Index 4 is the fifth pad. No other pad here presses Y, so the loop below would find it on
    // whichever record it reached.
    pads[4].setButton(SDL_CONTROLLER_BUTTON_Y, true);
    ASSERT_TRUE(host->runFrame());
    EXPECT_TRUE(isDown(1, ControllerButtonFaceDown)) << "south is O";
    EXPECT_FALSE(isDown(1, ControllerButtonFaceUp));
    EXPECT_TRUE(isDown(2, ControllerButtonFaceDown));
    for (int controller = 1; controller <= 4; ++controller) {
        EXPECT_FALSE(isDown(controller, ControllerButtonFaceUp)) << "the fifth pad plays for no one";
    }
    float leftX = 0.0f, leftY = 0.0f;
    getController(1)->getJoystickValues(&leftX, &leftY, nullptr, nullptr);
    EXPECT_FLOAT_EQ(leftY, 1.0f) << "stick up reads positive";
}

TEST_F(HostTest, KeysPressPlayerOnesButtonsBesideItsPadAndTypeOnlyIntoTheTextHook) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    struct Typist : engine::TextInputDelegate {
        void insertText(const char* text, int length) override {
            typed.append(text, static_cast<std::size_t>(length));
        }
        void deleteBackward() override { typed += "<"; }
        std::string typed;
    } typist;
    engine::TextInputHook::getInstance().attach(&typist);
    startHost(false);
    // A bare scene in place of the splash: no game scene polls and clears the records, or takes the
    // keyboard, while the reports are looked at.
    engine::Director::getInstance().replaceScene(engine::Scene::create());
    engine::VirtualPad pad;
    ASSERT_TRUE(host->runFrame());

    // The shoulder goes down a frame before the keys. Their report must carry the pad's state
    // along, or R1 would be lost.
    pad.setButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    ASSERT_TRUE(host->runFrame());
    push(keyEvent(SDLK_RETURN, true));
    push(keyEvent(SDLK_UP, true));
    ASSERT_TRUE(host->runFrame());
    EXPECT_TRUE(isDown(1, ControllerButtonFaceDown)) << "Enter is O";
    EXPECT_TRUE(isDown(1, ControllerButtonDPadUp));
    EXPECT_TRUE(isDown(1, ControllerButtonR1)) << "a key report keeps the pad's held shoulder";

    // Wiping the records shows what the next reports bring by themselves: R1 is down again
    // although the pad has not changed, so a report covers all that is held.
    resetControllerRecords();
    push(keyEvent(SDLK_RETURN, false));
    push(keyEvent(SDLK_UP, false));
    push(keyEvent(SDLK_ESCAPE, true));
    push(keyEvent(SDLK_LEFT, true));
    ASSERT_TRUE(host->runFrame());
    EXPECT_FALSE(isDown(1, ControllerButtonFaceDown));
    EXPECT_TRUE(isDown(1, ControllerButtonFaceRight)) << "Escape is A";
    EXPECT_TRUE(isDown(1, ControllerButtonDPadLeft));
    EXPECT_TRUE(isDown(1, ControllerButtonR1));

    resetControllerRecords();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "b", sizeof(text.text.text));
    // The key press and the text event stand for one typed b, and only the text event may type it:
    // if both did, the result would be bb<.
    push(keyEvent(SDLK_b, true));
    push(text);
    push(keyEvent(SDLK_BACKSPACE, true));
    ASSERT_TRUE(host->runFrame());
    EXPECT_EQ(typist.typed, "b<");
    EXPECT_FALSE(isDown(1, ControllerButtonHome)) << "no key is home";
    // The hook points to a local object, so it must be taken back before the test returns.
    engine::TextInputHook::getInstance().detach(&typist);
}

TEST_F(HostTest, ATypedCharacterReachesTheInputLayerOnceAndNoRecord) {
    startHost(false);
    ASSERT_TRUE(host->runFrame());
    engine::RefPtr<Player> player(Player::create());
    player->setMaxHealth(10.0f);
    player->setHealth(10.0f);
    GameInputLayer* layer = GameInputLayer::create();
    layer->mapPlayerToController(player, 1);
    std::string heard;
    struct Listener : VTLInputResponder {
        Listener(Player* listening, std::string* journal)
            : VTLInputResponder(KeyMapping{}, listening), heard(journal) {}
        void buttonPressed(char c) override { heard->push_back(c); }
        void buttonReleased(char) override {}
        std::string* heard;
    };
    auto* listener = new Listener(player, &heard);
    listener->autorelease();
    layer->pushResponder(0, listener);
    engine::Director::getInstance().getRunningScene()->addChild(layer);
    ASSERT_EQ(engine::TextInputHook::getInstance().getCurrentDelegate(), layer);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "w", sizeof(text.text.text));
    // Three events make up one stroke of w. The listener must hear it once, and neither the
    // buttons checked nor the left stick may show it on the record.
    push(keyEvent(SDLK_w, true));
    push(text);
    push(keyEvent(SDLK_w, false));
    ASSERT_TRUE(host->runFrame());
    EXPECT_EQ(heard, "w");
    for (_controllerButton button :
         {ControllerButtonFaceUp, ControllerButtonFaceDown, ControllerButtonDPadUp, ControllerButtonHome}) {
        EXPECT_FALSE(isDown(1, button)) << button;
    }
    float leftY = 0.0f;
    getController(1)->getJoystickValues(nullptr, &leftY, nullptr, nullptr);
    EXPECT_EQ(leftY, 0.0f);
    // Takes the layer out of the scene while heard, which its listener writes to, still exists.
    layer->removeFromParentAndCleanup(true);
}

TEST_F(HostTest, ResizingTheWindowRescalesTheView) {
    startHost(false);
    // 1920 / 1280 and 1080 / 720 are both 1.5, so the view scales by that factor while the logical
    // size stays 1280 by 720.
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
    options.screenshotPath = scratchFolder("host-test") + "/shot.png";
    // A picture left by an earlier run would satisfy the check below, so it goes first; having
    // none to remove is fine.
    std::remove(options.screenshotPath.c_str());
    host = std::make_unique<Host>(options);
    ASSERT_TRUE(host->start());
    EXPECT_EQ(host->run(), 0);
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(options.screenshotPath));
}

}  // namespace

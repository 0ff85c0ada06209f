/*
 * Runs the game on a desktop by playing the part of the Android activity and its render surface.
 * start() opens SDL, or null devices when headless, checks the resource folder, and then calls the
 * native entries in the order the activity would. After that runFrame() handles events, checks for
 * an exit and steps the director once, while pads reach the game through the same entries.
 * shutDown() undoes this in an order that keeps the devices alive until the game has let go of
 * them.
 */
#include "jni/Host.h"

#include <SDL_image.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/backend/View.h"
#include "engine/base/Log.h"
#include "engine/headless/NullAudioDevice.h"
#include "engine/headless/NullRenderer.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Font.h"
#include "engine/scene/TextureCache.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/time/Director.h"
#include "jni/ApplicationLaunch.h"
#include "jni/NativeEntries.h"

namespace {

constexpr const char* kWindowTitle = "Vantrels";
constexpr const char* kControllerMappingsFile = "gamecontrollerdb.txt";

// A signal handler may do very little, so it just sets this flag; runFrame() turns it into an
// ordinary exit request between two frames.
volatile std::sig_atomic_t exitSignal = 0;

void onExitSignal(int) {
    exitSignal = 1;
}

constexpr const char* kHowToRunHeadless =
    "run with --headless to play without a window or sound (add --frames N to stop after N frames)";

// A variable that is set but empty counts as not set.
bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// Without a display SDL falls back to a video driver that draws nowhere, and the game would run
// unseen. Such a driver is only taken when SDL_VIDEODRIVER names it (as the tests do).
bool drawsNowhere(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

std::string noDisplayFound(const std::string& detail) {
    return "no display found (" + detail + "); " + kHowToRunHeadless;
}

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) {}

Host::~Host() {
    shutDown();
}

void Host::installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Keeps the reason for the caller to show and returns false, so that a failed step of the start
// can end with one return.
bool Host::refuse(std::string problem) {
    startProblem_ = std::move(problem);
    return false;
}

bool Host::useResourceFolder() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options_.resourceDirectory.empty()) {
        files.setResourceRoot(options_.resourceDirectory);
    }
    // Named as given, or as the default was worked out.
    const std::string& named =
        options_.resourceDirectory.empty() ? files.getResourceRoot() : options_.resourceDirectory;
    // The root ends with '/', under which a plain file would read as absent.
    const std::string& root = files.getResourceRoot();
    // "/data/" is checked as "/data". A root of just "/" is left alone, as cutting it would leave
    // an empty path.
    const std::filesystem::path folder = root.size() > 1 ? root.substr(0, root.size() - 1) : root;
    // The error_code overloads do not throw; a folder that cannot be examined is refused like one
    // that is missing.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    const bool exists = std::filesystem::exists(folder, error);
    return refuse("resource folder '" + named + (exists ? "' is not a folder" : "' does not exist") +
                  "; name the game's resource folder with --resources DIR");
}

// Returns false with the problem stored when the game cannot start. What was already opened by
// then stays open until shutDown(), which the destructor also calls.
bool Host::start() {
    startProblem_.clear();
    // Without a display nothing else matters, so that is told first.
    if (!options_.headless && !startSdl()) {
        return false;
    }
    if (!useResourceFolder()) {
        return false;
    }
    // Needed before the controller mappings are loaded, since they are added through it.
    input_ = std::make_unique<engine::SdlInput>(*this);

    if (options_.headless) {
        if (!options_.screenshotPath.empty()) {
            engine::log("no screenshot without a window: --screenshot is ignored with --headless");
        }
        nullRenderer_ = std::make_unique<engine::NullRenderer>();
        audioDevice_ = std::make_unique<engine::NullAudioDevice>();
    } else {
        addControllerMappings();
    }
    // Set before the launch below, so the game finds its audio device from its first sound on.
    // With a window, startSdl() has already made the device.
    engine::AudioEngine::getInstance().setDevice(audioDevice_.get());

    // The activity's own order: the library loads, the activity is created and
    // names the save directory, then the render surface appears.
    JNI_OnLoad(&javaVm_, nullptr);
    VtlJavaString saveDirectory;
    saveDirectory.utf8 = options_.saveDirectory;
    Java_com_cindral_VTL_VantrelsOuya_setFileDirectory(&env_, &activity_, &saveDirectory);
    // The stored directory is kept for the game to read; the files themselves go to the writable path.
    engine::FileUtils::getInstance().setWritablePath(options_.saveDirectory);

    engine::Director& director = engine::Director::getInstance();
    // Just one of the two renderers exists, depending on the mode; the cast gives both branches a
    // common type.
    director.setRenderer(sdlRenderer_ ? static_cast<engine::Renderer*>(sdlRenderer_.get())
                                      : nullRenderer_.get());
    // The drawable size is in pixels, which on a high-density display can be more than the
    // window's own size.
    engine::Size frame = window_ ? window_->getDrawableSize() : engine::View::kDefaultDesignSize;
    // The launch seeds the random numbers, from --seed or else from the clock.
    ApplicationLaunch::setSeed(options_.seed);
    Java_com_cindral_VTL_VantrelsRenderer_nativeInit(&env_, &surfaceRenderer_, static_cast<jint>(frame.width),
                                                     static_cast<jint>(frame.height));
    // Read back after the launch, because without --seed the delegate chose the number itself and
    // describeRun() has to report it.
    seed_ = ApplicationLaunch::getSeed();
    started_ = true;
    // The frame clock starts after the launch, so the time spent loading does not count as being
    // late.
    nextFrameAt_ = std::chrono::steady_clock::now();
    return true;
}

bool Host::startSdl() {
    // Termination signals are ours to handle, also without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
        return refuse(noDisplayFound(std::string("SDL did not start: ") + SDL_GetError()));
    }
    // Noted right after SDL_Init succeeds, so that shutDown() also closes SDL when one of the
    // later steps refuses.
    sdlStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (drawsNowhere(driver) && !isSet("SDL_VIDEODRIVER")) {
        return refuse(noDisplayFound(isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")
                                         ? std::string("SDL reached none, only its '") + driver + "' driver"
                                         : std::string("DISPLAY and WAYLAND_DISPLAY are not set")));
    }
    // A failure here is logged and the start goes on, unlike a missing display or window.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        engine::log("PNG support did not start: %s", IMG_GetError());
    }
    window_ = engine::SdlWindow::open(kWindowTitle, options_.fullscreen, engine::View::getInstance());
    if (!window_) {
        return refuse(std::string("no window could be opened (") + SDL_GetError() + "); " +
                      kHowToRunHeadless);
    }
    sdlRenderer_ = std::make_unique<engine::SdlRenderer>(window_->getSdlRenderer());
    // Pixels are wanted only when something is drawn; shutDown() switches this off again.
    engine::TextureCache::getInstance().setDecodePixels(true);
    audioDevice_ = std::make_unique<engine::SdlAudioDevice>();
    // SDL sends typed characters as text events only while text input is on.
    SDL_StartTextInput();
    return true;
}

void Host::addControllerMappings() {
    // Pads that SDL's own database does not know can be described in a database file shipped beside the game.
    std::string mappings = engine::FileUtils::getInstance().findFilename(kControllerMappingsFile);
    if (!mappings.empty()) {
        input_->addMappingsFromFile(mappings);
    }
}

// Returns whether another frame should follow. With a limit of 1 the first call runs its frame and
// returns false; with a limit of 0 it returns false without running one.
bool Host::runFrame() {
    if (!started_) {
        return false;
    }
    drainEvents();
    if (exitSignal != 0) {
        exitSignal = 0;
        requestExit();
    }
    // The game is told about the exit before the loop ends, and no further frame is run.
    if (exitRequested_) {
        prepareForExit();
        return false;
    }
    if (options_.frames && framesRun_ >= *options_.frames) {
        return false;
    }
    bool lastFrame = options_.frames && framesRun_ + 1 == *options_.frames;
    if (lastFrame && sdlRenderer_ && !options_.screenshotPath.empty()) {
        // Asked for before the frame is run, so that the last frame is the one captured.
        sdlRenderer_->requestScreenshot(options_.screenshotPath);
    }
    // The game advances by the same step however long the frame really took, so its course does
    // not depend on the speed of the machine.
    engine::Director::getInstance().mainLoop(static_cast<float>(kFrameStep));
    ++framesRun_;
    if (!options_.headless) {
        paceToRealTime();
    }
    return !lastFrame;
}

std::string Host::describeRun() {
    return std::to_string(framesRun_) + " frames run with seed " + std::to_string(seed_) + "; save folder " +
           engine::FileUtils::getInstance().getWritablePath();
}

int Host::run() {
    while (runFrame()) {
    }
    // Covers the end by frame limit. After a requested exit this was already done, and the second
    // call does nothing.
    prepareForExit();
    return 0;
}

void Host::drainEvents() {
    if (!sdlStarted_) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handleEvent(event);
    }
}

void Host::handleEvent(const SDL_Event& event) {
    // The window sees each event first and does not consume it. An event taken by the input goes
    // no further, so quitting and focus changes are handled just for what is left.
    if (window_) {
        window_->handleEvent(event);
    }
    if (input_ && input_->handleEvent(event)) {
        return;
    }
    if (event.type == SDL_QUIT) {
        requestExit();
    } else if (event.type == SDL_WINDOWEVENT) {
        handleWindowEvent(event.window);
    }
}

void Host::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            returnToForeground();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            requestExit();
            break;
        default:
            break;
    }
}

// The flag makes repeated focus events harmless. The delegate goes to the background before the
// activity pauses, and returnToForeground() mirrors this by resuming the activity first.
void Host::enterBackground() {
    if (inBackground_) {
        return;
    }
    inBackground_ = true;
    ApplicationLaunch::enterBackground();
    Java_com_cindral_VTL_VantrelsOuya_pause(&env_, &activity_);
}

void Host::returnToForeground() {
    if (!inBackground_) {
        return;
    }
    inBackground_ = false;
    Java_com_cindral_VTL_VantrelsOuya_resume(&env_, &activity_);
    ApplicationLaunch::returnToForeground();
}

// Several paths lead here: a requested exit, the end of run() and shutDown(). The flag lets the
// game's exit step run once, and not at all if the start failed.
void Host::prepareForExit() {
    if (!started_ || exitPrepared_) {
        return;
    }
    exitPrepared_ = true;
    Java_com_cindral_VTL_VantrelsBroadcastReceiver_prepareForExit(&env_, &activity_);
}

void Host::paceToRealTime() {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameStep));
    // The deadline moves on from the previous deadline, not from now, so the part of a millisecond
    // cut off below does not add up to drift. With a step of 33 ms and 10 ms of work, the wait is
    // about 23 ms. A frame late by less than a step is followed by a shorter wait, which makes up
    // for it.
    nextFrameAt_ += step;
    Clock::time_point now = Clock::now();
    if (now < nextFrameAt_) {
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextFrameAt_ - now);
        SDL_Delay(static_cast<Uint32>(wait.count()));
    } else if (now - nextFrameAt_ > step) {
        // Far behind (a stall, a debugger): start counting afresh rather than rush to catch up.
        nextFrameAt_ = now;
    }
}

// Passes the pad's state on as the activity would. The entry takes its buttons by position, so
// this order has to match its parameters.
void Host::buttonsChanged(int player, const engine::ConsoleButtons& buttons, int keyCode) {
    using engine::ConsoleButton;
    auto flag = [&buttons](ConsoleButton button) -> jboolean {
        return buttons[engine::index(button)] ? JNI_TRUE : JNI_FALSE;
    };
    Java_com_cindral_VTL_VantrelsOuya_updateController(
        &env_, &activity_, player, flag(ConsoleButton::FaceUp), flag(ConsoleButton::FaceDown),
        flag(ConsoleButton::FaceRight), flag(ConsoleButton::FaceLeft), flag(ConsoleButton::DPadDown),
        flag(ConsoleButton::DPadUp), flag(ConsoleButton::DPadRight), flag(ConsoleButton::DPadLeft),
        flag(ConsoleButton::L1), flag(ConsoleButton::L2), flag(ConsoleButton::R1), flag(ConsoleButton::R2),
        flag(ConsoleButton::Home), keyCode);
}

void Host::axesChanged(int player, const engine::ConsoleAxes& axes) {
    using engine::ConsoleAxis;
    Java_com_cindral_VTL_VantrelsOuya_updateControllerJoysticks(
        &env_, &activity_, player, axes[engine::index(ConsoleAxis::LeftX)],
        axes[engine::index(ConsoleAxis::LeftY)], axes[engine::index(ConsoleAxis::RightX)],
        axes[engine::index(ConsoleAxis::RightY)], axes[engine::index(ConsoleAxis::L2)],
        axes[engine::index(ConsoleAxis::R2)]);
}

// Can be called again or after a failed start, since each step checks or resets what it closes.
void Host::shutDown() {
    prepareForExit();
    if (started_) {
        // The scene exits while the renderer and the audio device still exist, as its cleanup may
        // use them.
        ApplicationLaunch::finish();
    }
    // The singletons hold plain pointers to the devices, so these are cleared before the devices
    // are destroyed.
    engine::Director::getInstance().setRenderer(nullptr);
    engine::AudioEngine::getInstance().setDevice(nullptr);
    audioDevice_.reset();
    input_.reset();
    // The renderer draws through the window's SDL renderer, so it goes before the window, and both
    // go before SDL_Quit().
    sdlRenderer_.reset();
    nullRenderer_.reset();
    window_.reset();
    if (sdlStarted_) {
        engine::TextureCache::getInstance().setDecodePixels(false);
        // Cached fonts are let go while SDL is still running.
        engine::Font::purgeCache();
        IMG_Quit();
        SDL_Quit();
        sdlStarted_ = false;
    }
    started_ = false;
}

#pragma once

#include <SDL.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/sdl/GamepadReport.h"
#include "jni/HostOptions.h"
#include "jni/JniTypes.h"

namespace engine {
class AudioDevice;
class Renderer;
class SdlInput;
class SdlRenderer;
class SdlWindow;
}  // namespace engine

// Stands in for the activity on Linux: opens the window, the sound and the
// controllers, makes the calls that the activity makes on the device (library
// load, save directory, surface creation, pause and resume, exit) and runs
// the frames at a fixed step of 1/30 s. Input is read at the start of each
// frame and reaches the game through the native controller entries and the
// text-input hook.
class Host : public engine::GamepadListener {
public:
    static constexpr double kFrameStep = 1.0 / 30.0;

    explicit Host(HostOptions options);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Makes the start-up calls. False, with the reason in getStartProblem(), when no display is found
    // (unless headless), the resource folder does not exist, or the window or SDL cannot start.
    bool start();
    // Says why start() failed, in a line for the person who started the program; empty otherwise.
    const std::string& getStartProblem() const { return startProblem_; }
    // Drains the pending events, then runs one frame; false once the program should end.
    bool runFrame();
    // Frames until the frame limit, a window close or a termination signal, then
    // the exit call; answers the exit status.
    int run();

    // One SDL event as the frame start would handle it.
    void handleEvent(const SDL_Event& event);
    // As closing the window: the next frame makes the exit call instead of running.
    void requestExit() { exitRequested_ = true; }

    bool isInBackground() const { return inBackground_; }
    unsigned getFramesRun() const { return framesRun_; }
    // The seed the random numbers started from, also when the clock chose it.
    long getSeed() const { return seed_; }
    bool isHeadless() const { return options_.headless; }
    // One line for the end of a run: the frames run, the seed and the save folder.
    std::string describeRun();
    // None when headless.
    engine::SdlWindow* getWindow() const { return window_.get(); }
    engine::SdlRenderer* getSdlRenderer() const { return sdlRenderer_.get(); }
    engine::SdlInput* getInput() const { return input_.get(); }

    // SIGTERM and SIGINT end the program at the next frame.
    static void installSignalHandlers();

    void buttonsChanged(int player, const engine::ConsoleButtons& buttons, int keyCode) override;
    void axesChanged(int player, const engine::ConsoleAxes& axes) override;

private:
    bool refuse(std::string problem);
    bool useResourceFolder();
    bool startSdl();
    void addControllerMappings();
    void drainEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void enterBackground();
    void returnToForeground();
    void prepareForExit();
    void paceToRealTime();
    void shutDown();

    HostOptions options_;
    std::string startProblem_;
    long seed_ = 0;
    JavaVM javaVm_;
    JNIEnv env_;
    VtlJavaObject activity_;
    VtlJavaObject surfaceRenderer_;

    bool sdlStarted_ = false;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::SdlRenderer> sdlRenderer_;
    std::unique_ptr<engine::Renderer> nullRenderer_;
    std::unique_ptr<engine::AudioDevice> audioDevice_;
    std::unique_ptr<engine::SdlInput> input_;

    bool started_ = false;
    bool inBackground_ = false;
    bool exitRequested_ = false;
    bool exitPrepared_ = false;
    unsigned framesRun_ = 0;
    std::chrono::steady_clock::time_point nextFrameAt_;
};

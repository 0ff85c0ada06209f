#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/time/ActionManager.h"
#include "engine/time/Scheduler.h"

namespace engine {

class Renderer;
class Scene;

// The process-wide frame loop: owns the running scene, the scheduler and the
// action manager. `mainLoop(dt)` runs one frame: a pending scene swap, then
// actions, then scheduled updates, then the autorelease pool is drained,
// then the scene is drawn.
class Director {
public:
    static Director& getInstance();

    // The first scene; like a replacement it takes effect at the next frame.
    void runWithScene(Scene* scene);
    // At the next frame boundary the old scene exits and is cleaned up, then the new one enters.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // Ends the running scene (exit and clean-up) and forgets every action and schedule, the pending
    // scene, the renderer and the view transform; it also resumes and counts frames from zero again.
    // Called from a callback, the scene is destroyed only when the pool drains at the end of the frame.
    void end();

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // Frames count from one; during a frame's callbacks the count is that frame's number.
    void mainLoop(float dt);
    // One frame at the animation interval.
    void mainLoop() { mainLoop(static_cast<float>(animationInterval_)); }
    unsigned getFrameCount() const { return frameCount_; }

    // The design size in points, and the window's size in pixels.
    Size getWinSize() const { return winSize_; }
    void setWinSize(const Size& points) { winSize_ = points; }
    Size getWinSizeInPixels() const { return winSizeInPixels_; }
    void setWinSizeInPixels(const Size& pixels) { winSizeInPixels_ = pixels; }

    // Maps scene points to window points (the view's design-resolution scale).
    void setViewTransform(const AffineTransform& transform) { viewTransform_ = transform; }
    const AffineTransform& getViewTransform() const { return viewTransform_; }
    // Draws each frame through this renderer; none draws nothing. Not owned.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }

private:
    Director() = default;
    void swapScene();
    void drawScene();

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    Scheduler scheduler_;
    ActionManager actionManager_;
    Renderer* renderer_ = nullptr;
    AffineTransform viewTransform_;
    bool paused_ = false;
    double animationInterval_ = 1.0 / 60.0;
    unsigned frameCount_ = 0;
    Size winSize_{1280.0f, 720.0f};
    Size winSizeInPixels_{1280.0f, 720.0f};
};

}  // namespace engine

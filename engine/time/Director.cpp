/*
 * Runs frames and changes scenes between them. A requested scene waits in `nextScene_` until
 * `mainLoop` begins the next frame, so a callback may replace the very scene it belongs to. `end`
 * does not wait: it takes the running scene down at once.
 */
#include "engine/time/Director.h"

#include "engine/backend/Renderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"

namespace engine {

Director& Director::getInstance() {
    // Never destroyed: nodes that die during exit must still find their director.
    static Director* instance = new Director();
    return *instance;
}

void Director::runWithScene(Scene* scene) {
    nextScene_ = scene;
}

// A null scene only cancels a pending change; the running scene stays.
void Director::replaceScene(Scene* scene) {
    nextScene_ = scene;
}

void Director::end() {
    nextScene_ = nullptr;
    RefPtr<Scene> ending = std::move(runningScene_);
    if (ending) {
        ending->onExit();
        ending->cleanup();
        // A callback of this scene may be what called us: let it die with the frame's pool.
        ending->retain();
        ending->autorelease();
    }
    // Comes after the scene's exit, so that actions and schedules added by its callbacks are
    // dropped too.
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    renderer_ = nullptr;
    viewTransform_ = AffineTransform::identity();
    paused_ = false;
    frameCount_ = 0;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::mainLoop(float dt) {
    ++frameCount_;
    swapScene();
    // A paused director still swaps scenes, drains the pool and draws.
    if (!paused_) {
        actionManager_.update(dt);
        scheduler_.update(dt);
    }
    AutoreleasePool::getInstance().drain();
    drawScene();
}

void Director::swapScene() {
    if (!nextScene_) {
        return;
    }
    // Emptied before the scenes are called: a replacement they ask for stays pending for the next
    // frame.
    RefPtr<Scene> incoming = std::move(nextScene_);
    if (incoming == runningScene_) {
        return;
    }
    RefPtr<Scene> outgoing = std::move(runningScene_);
    if (outgoing) {
        outgoing->onExit();
        outgoing->cleanup();
    }
    runningScene_ = incoming;
    runningScene_->onEnter();
}

void Director::drawScene() {
    if (renderer_ == nullptr || !runningScene_) {
        return;
    }
    renderer_->beginFrame();
    runningScene_->visit(*renderer_, viewTransform_);
    renderer_->endFrame();
}

}  // namespace engine

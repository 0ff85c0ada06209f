#include "jni/ApplicationLaunch.h"

#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"

void ApplicationLaunch::launch() {
    if (launched_) {
        return;
    }
    launched_ = true;
    // Until the game's delegate takes over here, an empty scene runs at the game's frame rate.
    engine::View& view = engine::View::getInstance();
    view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
    engine::Director& director = engine::Director::getInstance();
    view.applyTo(director);
    director.setAnimationInterval(1.0 / 30.0);
    director.runWithScene(engine::Scene::create());
}

void ApplicationLaunch::finish() {
    if (!launched_) {
        return;
    }
    launched_ = false;
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().drain();
}

#include "svn/loop/AppDelegate.h"

#include <stdlib.h>

#include <ctime>

#include "engine/backend/View.h"
#include "engine/base/Log.h"
#include "engine/time/Director.h"
#include "svn/core/Random.h"
#include "svn/meta/SplashScene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    // Whole seconds: launches a few seconds apart must not share a dungeon.
    seed_ = requestedSeed_ ? *requestedSeed_ : static_cast<long>(std::time(nullptr));
    srand48(seed_);
    int drawn = randomInt(1, 2);
    engine::log("SEED: %f, RANDOM INT: %i", static_cast<double>(seed_), drawn);

    engine::Director& director = engine::Director::getInstance();
    engine::View& view = engine::View::getInstance();
    // The view scales the design area to fill the window, cropping what overflows: no borders.
    view.setDesignResolutionSize(engine::View::kDefaultDesignSize);
    view.applyTo(director);
    // The engine draws only in 2D; the projection needs no switch of its own.
    engine::log("setting 2d projection");
    director.runWithScene(SplashScene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().pause();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().resume();
}

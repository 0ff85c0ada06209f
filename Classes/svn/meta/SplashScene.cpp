#include "svn/meta/SplashScene.h"

#include "svn/meta/GameSettings.h"

SplashScene::SplashScene() {
    getGameSettings();
}

SplashScene* SplashScene::create() {
    auto* scene = new SplashScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

#include "svn/meta/ScoreScene.h"

ScoreScene* ScoreScene::create() {
    auto* scene = new ScoreScene();
    scene->autorelease();
    return scene;
}

ScoreScene::ScoreScene() {
    init();
}

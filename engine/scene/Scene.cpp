/*
 * Creates autoreleased scenes, or returns null when init fails; the window size is read from the
 * director once, during init.
 */
#include "engine/scene/Scene.h"

#include "engine/time/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.0f, 0.0f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace engine

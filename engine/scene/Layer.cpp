/*
 * Makes a node as large as the window size the Director reports during `init`; `create` returns
 * null when `init` fails.
 */
#include "engine/scene/Layer.h"

#include "engine/time/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace engine

#include "jni/ApplicationLaunch.h"

#include "engine/backend/View.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/MetaSerializeableTypes.h"
#include "svn/world/WorldSerializeableTypes.h"

namespace {

// Every subsystem's saved types, known to the object factory before anything is read, and the
// passive skills a new player can be given by name.
void registerSavedTypes() {
    registerCoreSerializeableTypes();
    registerLoopSerializeableTypes();
    registerItemsSerializeableTypes();
    registerEffectsSerializeableTypes();
    registerMetaSerializeableTypes();
    registerWorldSerializeableTypes();
    registerPassiveStatSkills();
}

// Every subsystem's rows of the buff-name and action-name registries.
void registerNamedFactories() {
    registerEffectsFactories();
    registerActionsFactories();
}

}  // namespace

void ApplicationLaunch::launch() {
    if (launched_) {
        return;
    }
    launched_ = true;
    registerSavedTypes();
    registerNamedFactories();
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

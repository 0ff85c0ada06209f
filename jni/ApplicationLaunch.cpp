#include "jni/ApplicationLaunch.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/time/Director.h"
#include "svn/actions/ActionsFactories.h"
#include "svn/core/CoreSerializeableTypes.h"
#include "svn/effects/EffectsFactories.h"
#include "svn/effects/EffectsSerializeableTypes.h"
#include "svn/effects/PassiveSkillEffects.h"
#include "svn/effects/PassiveStatSkills.h"
#include "svn/items/ItemsSerializeableTypes.h"
#include "svn/loop/LoopFactories.h"
#include "svn/loop/LoopSerializeableTypes.h"
#include "svn/meta/MetaFactories.h"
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
    registerPassiveSkillEffects();
}

// Every subsystem's rows of the buff-name and action-name registries.
void registerNamedFactories() {
    registerEffectsFactories();
    registerActionsFactories();
    registerLoopFactories();
    registerMetaFactories();
}

}  // namespace

void ApplicationLaunch::setSeed(std::optional<long> seed) {
    requestedSeed_ = seed;
}

void ApplicationLaunch::launch() {
    if (delegate_) {
        return;
    }
    registerSavedTypes();
    registerNamedFactories();
    // The host steps every frame at the game's rate.
    engine::Director::getInstance().setAnimationInterval(1.0 / 30.0);
    delegate_ = std::make_unique<AppDelegate>(requestedSeed_);
    delegate_->applicationDidFinishLaunching();
}

void ApplicationLaunch::enterBackground() {
    if (delegate_) {
        delegate_->applicationDidEnterBackground();
    }
}

void ApplicationLaunch::returnToForeground() {
    if (delegate_) {
        delegate_->applicationWillEnterForeground();
    }
}

long ApplicationLaunch::getSeed() {
    return delegate_ ? delegate_->getSeed() : 0;
}

void ApplicationLaunch::finish() {
    if (!delegate_) {
        return;
    }
    delegate_.reset();
    engine::Director::getInstance().end();
    engine::AutoreleasePool::getInstance().drain();
}

/*
 * Registers a lambda under the name "Tutorial"; the controller itself is built only when that
 * lambda is called with an actor and models.
 */
#include "svn/meta/MetaFactories.h"

#include "svn/loop/BuffNameRegistry.h"
#include "svn/meta/TutorialBuffController.h"

void registerMetaFactories() {
    BuffNameRegistry::getInstance().registerFactory(
        "Tutorial", [](Actor* actor, engine::Array* models) -> BuffController* {
            return TutorialBuffController::createTutorialBuffController(actor, models);
        });
}

/*
 * Registers by name the functions that build two of the game loop's buff controllers.
 */
#include "svn/loop/LoopFactories.h"

#include "svn/loop/AggroController.h"
#include "svn/loop/BuffNameRegistry.h"
#include "svn/loop/FamiliarBehaviourController.h"

void registerLoopFactories() {
    BuffNameRegistry& registry = BuffNameRegistry::getInstance();
    registry.registerFactory("aggro", [](Actor* actor, engine::Array* models) -> BuffController* {
        // This creator takes the models before the actor, the reverse of the lambda's own order
        // and of the creator below.
        return AggroController::createAggroController(models, actor);
    });
    registry.registerFactory("FamiliarBehaviour", [](Actor* actor, engine::Array* models) -> BuffController* {
        return FamiliarBehaviourController::createFamiliarBehaviourController(actor, models);
    });
}

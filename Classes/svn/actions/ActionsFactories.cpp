#include "svn/actions/ActionsFactories.h"

#include "svn/actions/Attack.h"
#include "svn/loop/TurnActionNameRegistry.h"

void registerActionsFactories() {
    TurnActionNameRegistry& registry = TurnActionNameRegistry::getInstance();
    registry.registerFactory("Attack", [](Actor* actor, TurnActionModel* model) -> TurnAction* {
        return Attack::create(actor, model);
    });
}

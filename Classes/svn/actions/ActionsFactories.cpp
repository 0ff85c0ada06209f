#include "svn/actions/ActionsFactories.h"

#include "svn/actions/Attack.h"
#include "svn/actions/RangedAttack.h"
#include "svn/loop/TurnActionNameRegistry.h"

void registerActionsFactories() {
    TurnActionNameRegistry& registry = TurnActionNameRegistry::getInstance();
    registry.registerFactory("Attack", [](Actor* actor, TurnActionModel* model) -> TurnAction* {
        return Attack::create(actor, model);
    });
    const TurnActionNameRegistry::Factory ranged = [](Actor* actor, TurnActionModel* model) -> TurnAction* {
        return RangedAttack::create(actor, model);
    };
    registry.registerFactory("RangedAttack", ranged);
    registry.registerFactory("Smoke Bomb", ranged);
}

/*
 * Turns dealt-damage messages into leeching. The registry adds that message type to what the base
 * already hears, and a message about the controller's own actor is unpacked into attack, attacker
 * and defender and offered to each StatLeechModel it holds. Other message types go on to the base.
 */
#include "svn/effects/StatLeechController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/world/Actor.h"

StatLeechController* StatLeechController::createStatLeechController(const char* stat, int percent,
                                                                    bool appliesToWeapon) {
    auto* controller = new StatLeechController();
    controller->initWithInitialModel(StatLeechModel::createStatLeechModel(stat, percent, appliesToWeapon));
    controller->autorelease();
    return controller;
}

StatLeechController* StatLeechController::createStatLeechController(Actor* actor, engine::Array* models) {
    auto* controller = new StatLeechController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

void StatLeechController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeDamageDealt);
}

void StatLeechController::updateWithMessage(VTLMessage* message) {
    if (message->getType() != MessageTypeDamageDealt) {
        BuffController::updateWithMessage(message);
        return;
    }
    Actor* actor = getActor();
    // Without this test the models would also leech from damage dealt by other actors.
    if (actor == nullptr || message->objectForArg(MessageArgActor) != actor) {
        return;
    }
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    auto* defender = dynamic_cast<Actor*>(message->objectForArg(MessageArgDefender));
    engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* model : *models) {
        // Models of another kind are passed over. The attack info and the defender may still be
        // null here; attackSucceeded checks them itself.
        if (auto* leech = dynamic_cast<StatLeechModel*>(model)) {
            leech->attackSucceeded(info, actor, defender);
        }
    }
}

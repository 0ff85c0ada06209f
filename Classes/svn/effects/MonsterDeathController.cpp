/*
 * Drives a corpse's decay from turn ends. The registry adds the turn end message to the base's
 * types, and `updateWithMessage` turns each one into an action end for its own actor, so the
 * base's countdown is reused unchanged.
 */
#include "svn/effects/MonsterDeathController.h"

#include "svn/core/VTLMessage.h"
#include "svn/world/Actor.h"

MonsterDeathController* MonsterDeathController::createMonsterDeathController() {
    auto* controller = new MonsterDeathController();
    controller->initWithInitialModel(MonsterDeathModel::createMonsterDeathModel());
    controller->autorelease();
    return controller;
}

MonsterDeathController* MonsterDeathController::createMonsterDeathController(engine::Array* models,
                                                                             Actor* actor) {
    auto* controller = new MonsterDeathController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

void MonsterDeathController::initializeDefaultRegistry() {
    // The base's types must stay registered, since other messages are still passed on to it.
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeTurnEnded);
}

void MonsterDeathController::updateWithMessage(VTLMessage* message) {
    if (message->getType() != MessageTypeTurnEnded) {
        BuffController::updateWithMessage(message);
        return;
    }
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    // The base's countdown for this actor, as its own action end would run it.
    VTLMessage* turnOfTheCorpse = VTLMessage::create(MessageTypeActorActionEnded);
    turnOfTheCorpse->setObjectForArg(actor, MessageArgActor);
    // Handed straight to the base instead of the router, so no other listener takes it for a real
    // action end.
    BuffController::updateWithMessage(turnOfTheCorpse);
}

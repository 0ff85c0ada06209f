#include "svn/loop/TurnAction.h"

#include "svn/core/VTLDirection.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"

TurnAction::~TurnAction() = default;

void TurnAction::initWithActor(Actor* actor, TurnActionModel* model) {
    actor_ = actor;
    model_ = model;
}

bool TurnAction::canExecuteTurnAction() {
    Actor* actor = getActor();
    return actor != nullptr && actor->getEnergy() >= static_cast<float>(getEnergyCost());
}

float TurnAction::utilityOfExecution() {
    return 1.0f;
}

bool TurnAction::takesTurnForPlayer() {
    return model_ ? model_->takesTurnForPlayer : true;
}

int TurnAction::getEnergyCost() const {
    return model_ ? model_->energyCost : 0;
}

void TurnAction::resetTargeting() {
    targetLocation_ = MapPointMake(-1, -1);
    target2Location_ = MapPointMake(-1, -1);
}

void TurnAction::announceActorTurnEnded() {
    VTLMessage* message = VTLMessage::create(MessageTypeActorActionEnded);
    message->setObjectForArg(getActor(), MessageArgActor);
    message->setObjectForArg(this, MessageArgTurnAction);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

engine::Node* TurnAction::castNode(Actor* caster) {
    return caster;
}

float TurnAction::castDuration(Actor* caster) {
    return caster != nullptr
               ? caster->playAnimation(appendDirectionToString("cast-", caster->getDirection()), false)
               : 0.0f;
}

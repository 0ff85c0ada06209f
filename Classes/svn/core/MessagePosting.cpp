/*
 * Builds messages of fixed types, fills their argument slots and hands them to the one shared
 * router. The attack and buff messages are put together by separate create functions, so a caller
 * can obtain the same message without posting it; their post forms add nothing but the hand-over.
 */
#include "svn/core/MessagePosting.h"

#include "engine/data/String.h"
#include "svn/core/VTLMessageRouter.h"

namespace {

void post(VTLMessage* message) {
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

}  // namespace

void postActorDied(engine::Ref* actor) {
    VTLMessage* message = VTLMessage::create(MessageTypeActorDied);
    message->setObjectForArg(actor, MessageArgActor);
    post(message);
}

void postActionStepFinished() {
    post(VTLMessage::create(MessageTypeActionStepFinished));
}

void postLogText(const char* text) {
    // Tested before a message exists, so a null text logs an assertion and posts nothing.
    if (text == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    VTLMessage* message = VTLMessage::create(MessageTypeLogRequested);
    // Argument slots take engine objects, hence the string wrapper around the plain characters.
    message->setObjectForArg(engine::String::create(text), MessageArgText);
    post(message);
}

VTLMessage* createAttackConnectedMessage(engine::Ref* target, engine::Ref* attackInfo, engine::Ref* action) {
    VTLMessage* message = VTLMessage::create(MessageTypeAttackConnected);
    message->setObjectForArg(target, MessageArgActor);
    message->setObjectForArg(attackInfo, MessageArgAttackInfo);
    // The target and the attack record are set without a test; the action's slot is touched only
    // when there is an action.
    if (action != nullptr) {
        message->setObjectForArg(action, MessageArgTurnAction);
    }
    return message;
}

void postAttackConnected(engine::Ref* target, engine::Ref* attackInfo, engine::Ref* action) {
    post(createAttackConnectedMessage(target, attackInfo, action));
}

VTLMessage* createBuffAppliedMessage(engine::Ref* actor, engine::Ref* buff) {
    VTLMessage* message = VTLMessage::create(MessageTypeBuffApplied);
    message->setObjectForArg(actor, MessageArgActor);
    message->setObjectForArg(buff, MessageArgBuff);
    return message;
}

void postBuffApplied(engine::Ref* actor, engine::Ref* buff) {
    post(createBuffAppliedMessage(actor, buff));
}

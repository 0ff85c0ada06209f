#pragma once

#include "engine/base/Log.h"
#include "svn/core/VTLMessage.h"

// Shorthands for the most frequent messages. The posting forms hand the message to the router, which
// delivers it at once, or after the current message when called from inside a delivery. The carried
// objects are held by the message; any of them may be null, leaving its slot empty.

// Posts the death message (35) for the actor.
void postActorDied(engine::Ref* actor);

// Posts the death message when the actor's health is at most 0. Exactly 0 is dead; NaN is not.
template <typename ActorType>
void postActorDiedIfDead(ActorType* actor) {
    if (actor == nullptr) {
        VTL_ASSERT(false);
        return;
    }
    if (actor->getHealth() <= 0.0f) {
        postActorDied(actor);
    }
}

// One impact or step of a running action is finished (17).
void postActionStepFinished();
// A line for the message log (39); the text is copied at once.
void postLogText(const char* text);

// A blow reached its target (25): the target in slot 1, the attack record in 5, the delivering action in 3
// only when one is given. Not posted.
VTLMessage* createAttackConnectedMessage(engine::Ref* target, engine::Ref* attackInfo, engine::Ref* action);
void postAttackConnected(engine::Ref* target, engine::Ref* attackInfo, engine::Ref* action);

// The actor's controller is to take over a buff controller (21): the actor in slot 1, the buff in 4.
// Not posted.
VTLMessage* createBuffAppliedMessage(engine::Ref* actor, engine::Ref* buff);
void postBuffApplied(engine::Ref* actor, engine::Ref* buff);

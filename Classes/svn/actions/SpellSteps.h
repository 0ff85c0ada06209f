#pragma once

#include <string>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"
#include "svn/core/VTLMessageTypes.h"
#include "svn/world/Actor.h"

class TurnAction;
class VTLAnimationSet;

// Steps that the spells, the moves and the summons share.

// 1.0 when the action's actor can pay the model's energy cost, else 0.
float energyUtility(TurnAction* action);
// Takes the model's energy cost off the action's actor, without a test.
void payEnergyCost(TurnAction* action);
// A hidden sprite of the picture file.
engine::Sprite* createHiddenSpellSprite(const std::string& file);
// Shows the sprite, plays the named animation of the set once and hides it again. A set without the
// animation logs once and leaves the sprite as it is.
void flashSpellEffect(engine::Sprite* sprite, VTLAnimationSet* animations, const std::string& name);
// The length of one pass of the named animation of the set; 0 without it.
float spellAnimationLength(VTLAnimationSet* animations, const std::string& name);
// Posts a message of the type carrying the actor, or nothing, in its actor slot.
void postActorMessage(_messageType type, Actor* actor);
// Runs `callback` on `object` after `seconds`, as a timed action on the actor's node, so that it
// waits while the actor is off the running scene and goes with it.
template <typename T, typename Owner>
void afterOnActor(Actor* actor, float seconds, T* object, void (Owner::*callback)());

template <typename T, typename Owner>
void afterOnActor(Actor* actor, float seconds, T* object, void (Owner::*callback)()) {
    if (actor != nullptr && object != nullptr) {
        actor->runAction(engine::Sequence::createWithTwoActions(engine::DelayTime::create(seconds),
                                                                engine::CallFunc::create(object, callback)));
    }
}

/*
 * Helpers without state of their own for paying energy, playing effects on a sprite and posting an
 * actor's message. Paying is separate from testing, so a caller has to settle whether the actor
 * can afford the action before it calls payEnergyCost.
 */
#include "svn/actions/SpellSteps.h"

#include "engine/actions/Animate.h"
#include "engine/actions/Hide.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/base/Log.h"
#include "svn/core/VTLAnimationSet.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/TurnAction.h"
#include "svn/world/Actor.h"

float energyUtility(TurnAction* action) {
    return action != nullptr && action->canExecuteTurnAction() ? 1.0f : 0.0f;
}

void payEnergyCost(TurnAction* action) {
    Actor* actor = action != nullptr ? action->getActor() : nullptr;
    if (actor != nullptr) {
        // The difference isn't held at 0 here: 5 energy and a cost of 8 would pass -3 to
        // setEnergy.
        actor->setEnergy(actor->getEnergy() - static_cast<float>(action->getEnergyCost()));
    }
}

engine::Sprite* createHiddenSpellSprite(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setVisible(false);
    return sprite;
}

void flashSpellEffect(engine::Sprite* sprite, VTLAnimationSet* animations, const std::string& name) {
    engine::Animation* animation = animations != nullptr ? animations->getAnimation(name) : nullptr;
    if (sprite == nullptr || animation == nullptr) {
        // The key contains the name, so each missing animation is logged once; a null sprite takes
        // this way out too.
        engine::logOnce("spell-effect:" + name, "No spell effect animation %s", name.c_str());
        return;
    }
    // Run as one sequence, so the sprite is hidden only after the animation's last frame.
    sprite->runAction(engine::Sequence::create(engine::Show::create(), engine::Animate::create(animation),
                                               engine::Hide::create()));
}

float spellAnimationLength(VTLAnimationSet* animations, const std::string& name) {
    engine::Animation* animation = animations != nullptr ? animations->getAnimation(name) : nullptr;
    return animation != nullptr ? animation->getDuration() : 0.0f;
}

void postActorMessage(_messageType type, Actor* actor) {
    VTLMessage* message = VTLMessage::create(type);
    message->setObjectForArg(actor, MessageArgActor);
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

/*
 * Sends some of the ranged shots that hit an actor back to where they came from and keeps a
 * shimmering sprite over that actor. When an attack-connected message arrives, `attackConnected`
 * checks it, rolls, reflects the shot and empties the message before the base class sees it. That
 * depends on hearing the message ahead of other receivers, so priority is asked for on
 * registering. The sprite is made once in the constructor, then attached and taken off by the two
 * graphics methods.
 */
#include "svn/effects/ProjectileReflectorController.h"

#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/scene/Texture.h"
#include "svn/actions/AttackInfo.h"
#include "svn/actions/RangedAttack.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLAnimationLoader.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EffectSprites.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"

namespace {

constexpr int kReflectRoll = 50;
constexpr int kShieldZ = 1;
constexpr engine::Vec2 kShieldPosition(0.0f, 8.0f);
constexpr float kShieldPauseSeconds = 1.0f;

}  // namespace

ProjectileReflectorController* ProjectileReflectorController::createProjectileReflectorController(int turns) {
    auto* controller = new ProjectileReflectorController();
    controller->initWithInitialModel(ProjectileReflectorModel::createProjectileReflectorModel(turns, true));
    controller->autorelease();
    return controller;
}

ProjectileReflectorController::ProjectileReflectorController()
    : animations_(VTLAnimationLoader::animationSetWithName("effects-crusader", "effects-crusader")),
      shieldSprite_(engine::Sprite::create("effects-crusader.png")) {
    if (engine::Texture* texture = shieldSprite_->getTexture()) {
        texture->setAliasTexParameters();
    }
    shieldSprite_->setVisible(false);
}

ProjectileReflectorController* ProjectileReflectorController::createProjectileReflectorController(
    engine::Array* models, Actor* actor) {
    auto* controller = new ProjectileReflectorController();
    controller->initWithActor(actor, models);
    controller->autorelease();
    return controller;
}

void ProjectileReflectorController::initializeGraphicsOnActor() {
    BuffController::initializeGraphicsOnActor();
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    // Taken off any earlier parent first, so that a repeated call does not add a sprite that
    // already has one. The RefPtr member keeps it alive in between.
    shieldSprite_->removeFromParent();
    actor->addChild(shieldSprite_.get(), kShieldZ);
    shieldSprite_->setVisible(true);
    shieldSprite_->setPosition(kShieldPosition);
    engine::FiniteTimeAction* shimmer = animateOnce(animations_.get(), "shield");
    shieldSprite_->stopAllActions();
    // Each round shows the sprite, plays "shield" once, hides it and waits 1 second. Without that
    // animation a delay of 0 seconds fills its place, so the sequence never receives a null
    // action.
    shieldSprite_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Show::create(), shimmer != nullptr ? shimmer : engine::DelayTime::create(0.0f),
        engine::Hide::create(), engine::DelayTime::create(kShieldPauseSeconds))));
}

void ProjectileReflectorController::uninitializeGraphicsOnActor() {
    BuffController::uninitializeGraphicsOnActor();
    shieldSprite_->stopAllActions();
    shieldSprite_->removeFromParent();
}

void ProjectileReflectorController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeAttackConnected);
}

void ProjectileReflectorController::registerForMessages() {
    // Read before the base call, so that priority is asked for only when this very call did the
    // registering, not on a repeated call or when the base left the controller unregistered.
    const bool wasRegistered = isRegistered();
    BuffController::registerForMessages();
    if (!wasRegistered && isRegistered()) {
        VTLMessageRouter::sharedMessageController()->prioritizeController(this, MessageTypeAttackConnected);
    }
}

void ProjectileReflectorController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeAttackConnected) {
        attackConnected(message);
    }
    BuffController::updateWithMessage(message);
}

// Only the shots of the ranged attack's own model are sent back: not the smoke bomb, melee blows, other
// skills or blows without an action. However many shield models the actor has, a shot goes back once.
void ProjectileReflectorController::attackConnected(VTLMessage* message) {
    Actor* actor = getActor();
    // `dynamic_cast` gives null both for an absent argument and for an object of another class, so
    // the one test below turns away blows without an action as well as other kinds of action.
    auto* shot = dynamic_cast<RangedAttack*>(message->objectForArg(MessageArgTurnAction));
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    if (actor == nullptr || message->objectForArg(MessageArgActor) != actor || shot == nullptr ||
        info == nullptr || shot->getModel() == nullptr || shot->getModel()->getName() != "RangedAttack") {
        return;
    }
    // The roll comes after all the checks, so it is made only for a shot that can be sent back.
    // When it fails, the message stays whole and the blow goes on as usual.
    if (!d100Check(kReflectRoll)) {
        return;
    }
    playSoundEffect("skill-hymnal-reflect.wav");
    // Holds the attack info until the method ends, even if `reflect` or the clearing of the
    // message below lets go of the last other reference.
    const engine::RefPtr<AttackInfo> keep(info);
    shot->reflect(info);
    // The same message object goes on to the base class and later receivers, so both arguments are
    // emptied: they find neither an actor nor an attack to resolve.
    message->setObjectForArg(nullptr, MessageArgAttackInfo);
    message->setObjectForArg(nullptr, MessageArgActor);
    // The shot has already gone back once; the loop merely tells each shield model. The RefPtr
    // keeps the array alive while the loop runs.
    engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* model : *models) {
        if (auto* shield = dynamic_cast<ProjectileReflectorModel*>(model)) {
            shield->projectileImpacted();
        }
    }
}

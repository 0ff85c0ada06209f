#include "svn/effects/ProjectileReflectorController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/actions/RangedAttack.h"
#include "svn/core/Random.h"
#include "svn/core/SoundEffects.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/loop/TurnActionModel.h"

namespace {

constexpr int kReflectRoll = 50;

}  // namespace

ProjectileReflectorController* ProjectileReflectorController::createProjectileReflectorController(int turns) {
    auto* controller = new ProjectileReflectorController();
    controller->initWithInitialModel(ProjectileReflectorModel::createProjectileReflectorModel(turns, true));
    controller->autorelease();
    return controller;
}

void ProjectileReflectorController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeAttackConnected);
}

void ProjectileReflectorController::registerForMessages() {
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
    auto* shot = dynamic_cast<RangedAttack*>(message->objectForArg(MessageArgTurnAction));
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    if (actor == nullptr || message->objectForArg(MessageArgActor) != actor || shot == nullptr ||
        info == nullptr || shot->getModel() == nullptr || shot->getModel()->getName() != "RangedAttack") {
        return;
    }
    if (!d100Check(kReflectRoll)) {
        return;
    }
    playSoundEffect("skill-hymnal-reflect.wav");
    const engine::RefPtr<AttackInfo> keep(info);
    shot->reflect(info);
    message->setObjectForArg(nullptr, MessageArgAttackInfo);
    message->setObjectForArg(nullptr, MessageArgActor);
    engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* model : *models) {
        if (auto* shield = dynamic_cast<ProjectileReflectorModel*>(model)) {
            shield->projectileImpacted();
        }
    }
}

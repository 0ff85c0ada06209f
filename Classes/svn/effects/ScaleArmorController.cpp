/*
 * Passes attack-connected messages about its own actor to the scale armour models, which change
 * the AttackInfo carried by the message in place. Whoever handles the message later therefore
 * reads the lowered damage, which is why registration also asks the router for priority.
 * Everything else, such as ticking and ending the buff, stays with the base controller.
 */
#include "svn/effects/ScaleArmorController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/world/Actor.h"

ScaleArmorController* ScaleArmorController::createScaleArmorController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<ScaleArmorController>(actor, models,
                                                                 &ScaleArmorModel::createScaleArmorModel);
}

void ScaleArmorController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeAttackConnected);
}

void ScaleArmorController::registerForMessages() {
    const bool wasRegistered = isRegistered();
    BuffController::registerForMessages();
    // Priority is asked for only by the call that turns registration on, so repeated calls leave
    // the router's order alone.
    if (!wasRegistered && isRegistered()) {
        VTLMessageRouter::sharedMessageController()->prioritizeController(this, MessageTypeAttackConnected);
    }
}

void ScaleArmorController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeAttackConnected) {
        attackConnected(message);
    }
    BuffController::updateWithMessage(message);
}

void ScaleArmorController::attackConnected(VTLMessage* message) {
    Actor* actor = getActor();
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    // A blow on another actor, or a message without an AttackInfo, must leave the armour unworn.
    if (actor == nullptr || info == nullptr || message->objectForArg(MessageArgActor) != actor) {
        return;
    }
    forEachBuffModel<ScaleArmorModel>(*this,
                                      [info](ScaleArmorModel* model) { model->attackConnected(info); });
}

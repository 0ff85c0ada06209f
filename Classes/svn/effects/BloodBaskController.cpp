/*
 * Listens for bleeding and tells the Blood Bask models when their own actor caused it, along with
 * whether the blow was critical. The amount healed, the log text and the display are the model's
 * work.
 */
#include "svn/effects/BloodBaskController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/world/Actor.h"

BloodBaskController* BloodBaskController::createBloodBaskController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<BloodBaskController>(actor, models,
                                                                &BloodBaskModel::createBloodBaskModel);
}

void BloodBaskController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeActorBled);
}

// The heal comes before the base call, since the base removes the controller once it holds no
// models.
void BloodBaskController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeActorBled) {
        actorBled(message);
    }
    BuffController::updateWithMessage(message);
}

void BloodBaskController::actorBled(VTLMessage* message) {
    Actor* actor = getActor();
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    if (actor == nullptr || message->objectForArg(MessageArgActor) != actor) {
        return;
    }
    // The attack info is optional here: a bleed without it still heals, but counts as an ordinary
    // hit.
    const bool critical = info != nullptr && info->critical;
    forEachBuffModel<BloodBaskModel>(
        *this, [actor, critical](BloodBaskModel* model) { model->actorBled(actor, critical); });
}

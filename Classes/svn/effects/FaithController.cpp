/*
 * Keeps the Faith models ready while their owner fights. It listens for connected attacks on top
 * of what the base controller hears, refills the models' counters when a blow involves him, and
 * then passes every message on to the base, which hears the action ends.
 */
#include "svn/effects/FaithController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/world/Actor.h"

FaithController* FaithController::createFaithController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<FaithController>(actor, models, &FaithModel::createFaithModel);
}

void FaithController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeAttackConnected);
}

void FaithController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeAttackConnected) {
        attackConnected(message);
    }
    BuffController::updateWithMessage(message);
}

void FaithController::attackConnected(VTLMessage* message) {
    Actor* crusader = getActor();
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    if (crusader == nullptr || info == nullptr) {
        return;
    }
    // The attacker is known here by his cell, which is compared with where the Crusader stands
    // now; the one struck is compared as an actor. The smite of FaithModel has the source (-1, -1)
    // and is aimed at a foe, so it does not refill the counter itself.
    if (info->source == crusader->getMapPoint() || message->objectForArg(MessageArgActor) == crusader) {
        forEachBuffModel<FaithModel>(*this, [](FaithModel* model) { model->resetCombatCounter(); });
    }
}

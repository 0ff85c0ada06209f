/*
 * Passes two bus messages on to the Quick Step models its actor carries: a decided action may arm
 * a grant in them, and the end of the turn lets them pay it out. The models keep the state between
 * the two, so the decision has to arrive before the turn's end to count for that turn.
 */
#include "svn/effects/QuickStepController.h"

#include "svn/core/VTLMessage.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/loop/TurnAction.h"
#include "svn/loop/TurnActionModel.h"
#include "svn/world/Actor.h"

QuickStepController* QuickStepController::createQuickStepController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<QuickStepController>(actor, models,
                                                                &QuickStepModel::createQuickStepModel);
}

void QuickStepController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypePlayerTurnDecided);
    addMessageTypeToRegistry(MessageTypeTurnEnded);
}

void QuickStepController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypePlayerTurnDecided) {
        playerTurnDecided(message);
    } else if (message->getType() == MessageTypeTurnEnded) {
        turnEnded();
    }
    // Reached for both types handled above as well, so the base sees each message after the models
    // have acted on it.
    BuffController::updateWithMessage(message);
}

void QuickStepController::playerTurnDecided(VTLMessage* message) {
    auto* action = dynamic_cast<TurnAction*>(message->objectForArg(MessageArgTurnAction));
    // The actor test keeps another actor's decision from arming these models. The action and its
    // model are tested because the name is read through both.
    if (getActor() == nullptr || message->objectForArg(MessageArgActor) != getActor() || action == nullptr ||
        action->getModel() == nullptr) {
        return;
    }
    const std::string name = action->getModel()->getName();
    forEachBuffModel<QuickStepModel>(*this,
                                     [&name](QuickStepModel* model) { model->playerTurnDecided(name); });
}

void QuickStepController::turnEnded() {
    Actor* actor = getActor();
    if (actor == nullptr) {
        return;
    }
    forEachBuffModel<QuickStepModel>(*this, [actor](QuickStepModel* model) { model->turnEnded(actor); });
}

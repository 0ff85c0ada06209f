/*
 * Turns death messages into kills for the Adrenaline models it holds, and leaves action ends to
 * the base. Kills are only counted here as they are heard; the healing waits for the action end,
 * when the base has each model finish its turn.
 */
#include "svn/effects/AdrenalineController.h"

#include "svn/core/VTLMessage.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/world/Actor.h"

AdrenalineController* AdrenalineController::createAdrenalineController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<AdrenalineController>(actor, models,
                                                                 &AdrenalineModel::createAdrenalineModel);
}

void AdrenalineController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeActorDied);
}

void AdrenalineController::updateWithMessage(VTLMessage* message) {
    // The kill is credited before the base runs, because the base takes a controller without
    // models off its actor.
    if (message->getType() == MessageTypeActorDied) {
        actorDied(message);
    }
    BuffController::updateWithMessage(message);
}

void AdrenalineController::actorDied(VTLMessage* message) {
    auto* dead = dynamic_cast<Actor*>(message->objectForArg(MessageArgActor));
    Actor* actor = getActor();
    if (dead == nullptr || actor == nullptr || dead->getLastAttacker() != actor) {
        return;
    }
    forEachBuffModel<AdrenalineModel>(*this, [](AdrenalineModel* model) { model->actorKilled(); });
}

/*
 * Connects the message bus to the Satan models. The death of its own actor starts their ending,
 * and damage to a defender on the players' team becomes an orb that flies from the defender to
 * Satan. The base handles each message last, after the models.
 */
#include "svn/effects/SatanController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/SatanModel.h"
#include "svn/world/Actor.h"

namespace {

constexpr float kPlayersTeam = 1.0f;

}  // namespace

SatanController* SatanController::createSatanController(Actor* actor, engine::Array* models) {
    auto* controller = new SatanController();
    if (actor != nullptr) {
        controller->initWithActor(actor, models);
    } else {
        controller->initWithInitialModel(SatanModel::createSatanModel());
    }
    controller->autorelease();
    return controller;
}

void SatanController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeActorDied);
    addMessageTypeToRegistry(MessageTypeDamageDealt);
}

template <typename Step>
void SatanController::forEachModel(Step step) {
    // The counted reference keeps the array alive for the whole walk, whatever a step sets off.
    const engine::RefPtr<engine::Array> models = getBuffModels();
    for (engine::Ref* entry : *models) {
        if (auto* model = dynamic_cast<SatanModel*>(entry)) {
            step(model);
        }
    }
}

void SatanController::updateWithMessage(VTLMessage* message) {
    // Holds the controller until the base call below returns, in case handling the message drops
    // the last other reference to it.
    const engine::RefPtr<SatanController> keep(this);
    if (message->getType() == MessageTypeActorDied && getActor() != nullptr &&
        message->objectForArg(MessageArgActor) == getActor()) {
        forEachModel([](SatanModel* model) { model->satanDied(); });
    } else if (message->getType() == MessageTypeDamageDealt) {
        damageDealt(message);
    }
    BuffController::updateWithMessage(message);
}

void SatanController::damageDealt(VTLMessage* message) {
    Actor* satan = getActor();
    auto* defender = dynamic_cast<Actor*>(message->objectForArg(MessageArgDefender));
    auto* record = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    // Damage that Satan deals himself is left out, so his own blows do not heal him.
    if (satan == nullptr || defender == nullptr || record == nullptr || defender->getTeam() != kPlayersTeam ||
        message->objectForArg(MessageArgActor) == satan) {
        return;
    }
    // The fraction is cut off: 11 damage gives 2. Damage below 4 gives 0, yet the orb still flies.
    const int amount = static_cast<int>(record->damage / 4.0f);
    const engine::Vec2 from = defender->getPosition();
    // Taken once at the hit, so the orb heads for where Satan stood then, even if he moves during
    // its flight.
    const engine::Vec2 to = satan->getPosition();
    forEachModel([&](SatanModel* model) { model->sapHealthToSatan(from, amount, to); });
}

void SatanController::initializeGraphicsOnActor() {
    BuffController::initializeGraphicsOnActor();
    forEachModel([](SatanModel* model) { model->initialize(); });
}

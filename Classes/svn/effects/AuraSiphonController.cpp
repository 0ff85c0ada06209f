/*
 * Picks the killing blows out of all damage messages and passes them, with their attack info, to
 * the Aura Siphon models. The tests for attacker, weapon and defender are made here; the model
 * decides how much energy the blow is worth.
 */
#include "svn/effects/AuraSiphonController.h"

#include "svn/actions/AttackInfo.h"
#include "svn/core/VTLMessage.h"
#include "svn/effects/EachBuffModel.h"
#include "svn/effects/PassiveControllerFactory.h"
#include "svn/items/SuperItem.h"
#include "svn/world/Actor.h"

AuraSiphonController* AuraSiphonController::createAuraSiphonController(Actor* actor, engine::Array* models) {
    return createRestoredOrFreshController<AuraSiphonController>(actor, models,
                                                                 &AuraSiphonModel::createAuraSiphonModel);
}

void AuraSiphonController::initializeDefaultRegistry() {
    BuffController::initializeDefaultRegistry();
    addMessageTypeToRegistry(MessageTypeDamageDealt);
}

void AuraSiphonController::updateWithMessage(VTLMessage* message) {
    if (message->getType() == MessageTypeDamageDealt) {
        damageDealt(message);
    }
    BuffController::updateWithMessage(message);
}

void AuraSiphonController::damageDealt(VTLMessage* message) {
    Actor* actor = getActor();
    auto* info = dynamic_cast<AttackInfo*>(message->objectForArg(MessageArgAttackInfo));
    auto* defender = dynamic_cast<Actor*>(message->objectForArg(MessageArgDefender));
    // The message goes out for other attackers too, so the actor is compared by identity. The
    // casts give null for an argument of another type, which ends the handling as well.
    if (actor == nullptr || message->objectForArg(MessageArgActor) != actor || info == nullptr ||
        defender == nullptr) {
        return;
    }
    SuperItem* weapon = info->weapon.get();
    // A defender at 0 health with 1 life passes; one at 0 health with 2 lives does not, nor does
    // one still above 0 health.
    if (weapon == nullptr || weapon->getWeaponAttackRange() != AttackRangeMelee ||
        defender->getHealth() > 0.0f || defender->getLives() > 1.0f) {
        return;
    }
    forEachBuffModel<AuraSiphonModel>(
        *this, [actor, info](AuraSiphonModel* model) { model->attackSucceeded(actor, info); });
}

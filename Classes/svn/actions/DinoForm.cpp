#include "svn/actions/DinoForm.h"

#include "svn/actions/SpellSteps.h"
#include "svn/core/MessagePosting.h"
#include "svn/effects/DinoFormController.h"

DinoForm* DinoForm::create(Actor* actor, TurnActionModel* model) {
    return createAction<DinoForm>(actor, model);
}

float DinoForm::utilityOfExecution() {
    return energyUtility(this);
}

void DinoForm::commonSetup() {
    payEnergyCost(this);
}

void DinoForm::beginExecution() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    cast(getActor(), this, &DinoForm::transform, 0.5f);
}

void DinoForm::beginExecutionNoAnimation() {
    if (getActor() == nullptr) {
        return;
    }
    commonSetup();
    transform();
}

void DinoForm::transform() {
    postBuffApplied(getActor(), DinoFormController::createDinoFormController());
    announceActorTurnEnded();
}

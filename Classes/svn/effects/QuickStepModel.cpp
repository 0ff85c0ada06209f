/*
 * Remembers in one flag that an action other than "Move" was decided, and turns that flag into a
 * single posted message when the turn ends.
 */
#include "svn/effects/QuickStepModel.h"

#include "svn/core/RecordArchive.h"
#include "svn/core/VTLMessage.h"
#include "svn/core/VTLMessageRouter.h"
#include "svn/world/Actor.h"

QuickStepModel* QuickStepModel::createQuickStepModel() {
    auto* model = new QuickStepModel();
    model->initBuffModel("Quick Step", StackTypeStack, -1, 1, "");
    model->autorelease();
    return model;
}

void QuickStepModel::describe(RecordArchive& archive) {
    BuffModel::describe(archive);
    archive.field("grantShift", grantShift_);
}

void QuickStepModel::playerTurnDecided(const std::string& actionName) {
    if (actionName != "Move") {
        grantShift_ = true;
    }
}

void QuickStepModel::turnEnded(Actor* actor) {
    // Returning here leaves the flag set, so a grant armed at level 0 waits and is paid at the
    // first turn end after the level rises.
    if (!grantShift_ || getLevel() == 0) {
        return;
    }
    VTLMessage* message = VTLMessage::create(MessageTypeGrantShiftAction);
    message->setObjectForArg(actor, MessageArgActor);
    grantShift_ = false;
    VTLMessageRouter::sharedMessageController()->addMessage(message);
}

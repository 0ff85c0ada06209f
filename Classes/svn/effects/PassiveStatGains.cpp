/*
 * Gives passive models one shared way to take effect, split by level.
 */
#include "svn/effects/PassiveStatGains.h"

#include "svn/core/MessagePosting.h"
#include "svn/effects/BuffModel.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Actor.h"

void applyPassiveStatGains(BuffModel* model, Actor* actor, std::initializer_list<PassiveStatGain> gains) {
    if (model == nullptr || actor == nullptr) {
        return;
    }
    if (model->getLevel() == 0) {
        // The qualified call skips the virtual override, which itself calls this function and
        // would recurse without end.
        model->BuffModel::applyToActor(actor);
        return;
    }
    for (const PassiveStatGain& gain : gains) {
        // Duration 0 makes each gain instant, and every call posts the whole list again.
        postBuffApplied(actor, StatBuffController::createNewStatBuffController(gain.stat, gain.amount, 0,
                                                                               StackTypeStack, false));
    }
}

/*
 * Turns a slowing fraction into a tick period, and at each tick posts a short "immobilized" stat
 * buff on the actor instead of touching the stat itself.
 */
#include "svn/effects/SlowBuffModel.h"

#include "svn/core/MessagePosting.h"
#include "svn/effects/StatBuffController.h"
#include "svn/world/Actor.h"

SlowBuffModel* SlowBuffModel::createSlowBuffModel(float fraction, int dur, _stackType stackType) {
    auto* model = new SlowBuffModel();
    model->initBuffModel("Slow", stackType, dur, periodForFraction(fraction), "");
    model->autorelease();
    return model;
}

int SlowBuffModel::periodForFraction(float fraction) {
    if (fraction > 0.0f && fraction < 1.0f) {
        const float period = 1.0f / fraction;
        // A fraction of 0.5 gives 2, and 0.3 gives 3.33, cut to 3. The limit is tested before the
        // cast because a tiny fraction gives a float too large for an int.
        return period < static_cast<float>(kNeverPeriod) ? static_cast<int>(period) : kNeverPeriod;
    }
    return kNeverPeriod;
}

// Held in place until the next action end, without an event or an icon.
void SlowBuffModel::tickForActor(Actor* actor) {
    StatBuffController* hold =
        StatBuffController::createNewStatBuffController("immobilized", 1, 1, StackTypeStack, false);
    engine::RefPtr<engine::Array> models = hold->getBuffModels();
    // The flag must be set before posting, since the model reads it when it shows its event on
    // being applied.
    for (engine::Ref* model : *models) {
        static_cast<StatBuffModel*>(model)->setHideEventsAndIcons(true);
    }
    postBuffApplied(actor, hold);
}

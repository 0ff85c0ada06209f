/*
 * Provides the Marksman passive, which feeds its gain through `applyPassiveStatGains`.
 */
#include "svn/effects/MarksmanshipModel.h"

#include "svn/effects/PassiveStatGains.h"

MarksmanshipModel* MarksmanshipModel::createMarksmanshipModel() {
    auto* model = new MarksmanshipModel();
    model->initBuffModel("Marksman", StackTypeStack, -1, 100, "");
    model->autorelease();
    return model;
}

// The level must be stored before applying, because the helper reads it to choose between
// recording and posting.
void MarksmanshipModel::setLevel(int level, Actor* actor) {
    BuffModel::setLevel(level, actor);
    applyToActor(actor);
}

void MarksmanshipModel::applyToActor(Actor* actor) {
    applyPassiveStatGains(this, actor, {{"marksman", 1.0f}});
}
